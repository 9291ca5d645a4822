#!/usr/bin/env bash
# e2e architectures: win32 win64
# The demo product's setup under Wine, driven the way a user drives it, in one prefix of its own:
#   1. cancel on the welcome page: No keeps the wizard, Yes ends the program (exit code 1, cancelled);
#      nothing is installed;
#   2. the Custom edition: the account page (Next enabled only with both boxes filled), the Browse
#      dialog's Cancel and OK, then cancel;
#   3. the full walk: welcome, destination, the create-directory question, the backup question (No), the
#      progress dialog, the shortcut question (Yes), the finish page with both boxes checked (Norvane and
#      the readme in Notepad start); every text exactly; then the files, the uninstaller in the Windows
#      directory, the registry values, the three .lnk files (lnkinfo) and install.log line for line;
#      the backdrop's pixels against the band arithmetic, the side panel's gradient row by row;
#   4. a second installation over the first: backups (Yes), the user's sites.ini kept, no shortcuts.
# Screenshots of the backdrop and of each page go to the work directory (backdrop.png: the backdrop with
# only the backup question on it).
#
# The setup programs are built here with `setuppack build` (the Windows setuppack.exe, under Wine) from
# examples/norvane/product.ini and the stub setup.exe; the Custom edition from a copy whose [Setup] says
# Custom=True. Every program is of one architecture, ARCH: win32 (the programs that ship, under the
# 32-bit Wine) or win64. E2E_BIN names the folder with its setup.exe, setuppack.exe, Norvane.exe,
# unnorv.exe and e2e_driver.exe (run.sh builds them with the ARCH preset).
# Usage: setup_walk.sh [WORKDIR [ARCH]]   (ARCH win32 or win64, default win64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
arch=${2:-win64}
e2e_init "${1:-$root/build/$arch/e2e-work/setup_walk}" "$arch"
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the $arch preset)"
  e2e_expect_arch "$E2E_BIN/$program"
done
command -v lnkinfo >/dev/null || e2e_fail "lnkinfo (liblnk-utils) is missing"
command -v python3 >/dev/null || e2e_fail "python3 is missing"

caption="Norvane 2.70 Setup"
dest='C:\Program Files\Norvane'
payload=$root/examples/norvane/payload
CR=$'\r'

# --- helpers -------------------------------------------------------------------------------------------

# A Windows path for a Unix one (Wine's drive Z: is the Unix root).
z_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

# The driver's answer with nothing taken away but the console's line end: for texts with carriage returns.
driver_raw() {
  local out=$E2E_WORK/driver.out
  e2e_wine_to "$out" "$E2E_WORK/driver.err" 60 "$E2E_BIN/e2e_driver.exe" "$@" ||
    { cat "$E2E_WORK/driver.err" >&2; e2e_fail "driver: $*"; }
  local text
  text=$(cat "$out")
  printf '%s' "${text%$CR}"
}

# Waits for a message box of that caption and checks its message exactly (carriage returns included).
expect_message() {  # expect_message CAPTION TEXT
  e2e_driver --class '#32770' wait "$1" 30 >/dev/null
  local shown
  shown=$(driver_raw --class '#32770' msgtext "$1")
  [ "$shown" = "$2" ] || e2e_fail "message box \"$1\" says $(printf '%q' "$shown"), not $(printf '%q' "$2")"
  e2e_log "message box \"$1\": $(printf '%q' "$shown")"
}

answer() {  # answer CAPTION BUTTON: presses the button and waits for the box to go
  e2e_driver answer "$1" "$2" >/dev/null
  e2e_driver --class '#32770' gone "$1" 20
}

wizard_dump() { e2e_driver --class TfrmSetup dump "$caption"; }

# Polls the dump of a window until every given text is on a visible control: wait_shown CLASS TEXT...
wait_shown() {
  local class=$1 deadline=$(($(date +%s) + 30)) dump missing text
  shift
  while :; do
    missing=""
    dump=$(e2e_bounded 60 "$E2E_WINE" "$E2E_BIN/e2e_driver.exe" --class "$class" dump "" 2>/dev/null | tr -d '\r') || true
    for text in "$@"; do
      grep -Fq "visible=1 enabled=" <<<"$(grep -F "text=\"$text\"" <<<"$dump")" || { missing=$text; break; }
    done
    [ -z "$missing" ] && break
    [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "no visible control \"$missing\" in $class; dump: $dump"
    sleep 0.2
  done
  LAST_DUMP=$dump
}

# The dump line of the visible control with exactly this text (after wait_shown).
control_line() { grep -F "text=\"$1\"" <<<"$LAST_DUMP" | grep -F 'visible=1' | head -n 1; }

expect_control() {  # expect_control TEXT PATTERN: its dump line matches the extended regular expression
  local line
  line=$(control_line "$1")
  grep -Eq -- "$2" <<<"$line" || e2e_fail "control \"$1\": $line (expected $2)"
}

# No control of the page with this text is visible.
expect_hidden() {
  local line
  for text in "$@"; do
    line=$(grep -F "text=\"$text\"" <<<"$LAST_DUMP" | grep -F 'visible=1' || true)
    [ -z "$line" ] || e2e_fail "\"$text\" is visible: $line"
  done
}

wait_exit_ok() {  # wait_exit_ok PID [STATUS]: the setup ends with STATUS (default 0; 1 when cancelled)
  e2e_wait_exit "$1" 30
  [ "$E2E_EXIT_STATUS" = "${2:-0}" ] || e2e_fail "setup ended with status $E2E_EXIT_STATUS, not ${2:-0}"
}

unix_of() { e2e_unix_path "$1"; }

expect_absent() {
  for path in "$@"; do [ ! -e "$(unix_of "$path")" ] || e2e_fail "$path exists"; done
}

# The whole page texts of the wizard.
welcome="Welcome to the Norvane Setup program.  This program will install Norvane on your computer."
recommend="It is recommended that you close all other Windows programs before proceeding.  Select Cancel to exit and close any programs that are running."
account="Enter your username and password for the Kelmar FTP server"
select="Select a directory for the program to be installed in.  It is recommended that you use the default path."
change="To change the directory, click on Browse and select a new directory."
finish="Norvane has been successfully installed on your computer.  You can run it by double-clicking on its icon."
cancelQuestion="Are you sure you want to cancel Setup?"
backupQuestion="Do you want to backup replaced files ?  "
shortcutQuestion="Create shortcuts on the Desktop and Programs menu ?"
createQuestion() { printf 'The directory: \r\r%s\r\r does not exist.  Do you want to create it ? ' "$1"; }

# Checks a screenshot pixel by pixel: check_pixels NAME "LIST LINE OF A WINDOW ON TOP" [side]
#   the backdrop (every pixel outside the title and the window on top) against the band arithmetic of
#   gsVertical with Steps 100, blue to black, at 768 rows; the title's white letters and their shadow;
#   with "side", also the wizard's side panel (Steps 255, black to blue, 255 rows: row r is blue r + 1).
check_pixels() {
  local name=$1 onTop=$2 side=${3:-}
  convert "$E2E_WORK/$name.png" -depth 8 "rgb:$E2E_WORK/$name.rgb" || e2e_fail "convert $name.png"
  python3 - "$E2E_WORK/$name.rgb" "$onTop" "$side" <<'PY' || e2e_fail "pixel checks of $name.png"
import re, sys

W, H = 1024, 768
data = open(sys.argv[1], "rb").read()
assert len(data) == W * H * 3, f"screenshot of {len(data)} bytes"
px = lambda x, y: tuple(data[(y * W + x) * 3:(y * W + x) * 3 + 3])
wx, wy, ww, wh = map(int, re.search(r"pos=(-?\d+),(-?\d+) size=(\d+)x(\d+)", sys.argv[2]).groups())

def q(a, b, c):  # a * b / c, the product in full, the quotient truncated toward zero
    p = a * b
    return abs(p) // c * (1 if p >= 0 else -1)

# Band i of 101 covers the rows q(i, 768, 101) to q(i + 1, 768, 101) - 1 in blue 255 + q(i, -255, 100).
blue = [None] * H
for i in range(101):
    for y in range(q(i, H, 101), q(i + 1, H, 101)):
        blue[y] = 255 + q(i, -255, 100)
assert None not in blue
for band, first, last, value in [(0, 0, 6, 255), (1, 7, 14, 253), (50, 380, 386, 128), (99, 752, 759, 3), (100, 760, 767, 0)]:
    assert all(blue[y] == value for y in range(first, last + 1)), f"band {band}"
title = lambda x, y: x < 400 and y < 112
covered = lambda x, y: wx <= x < wx + ww and wy <= y < wy + wh
checked = bad = 0
rows = set()
for y in range(H):
    want = (0, 0, blue[y])
    for x in range(W):
        if title(x, y) or covered(x, y):
            continue
        checked += 1
        rows.add(y)
        if px(x, y) != want:
            bad += 1
            if bad <= 5:
                print(f"backdrop pixel {x},{y} is {px(x, y)}, expected {want}")
assert bad == 0, f"{bad} of {checked} backdrop pixels differ"
assert len(rows) == H, f"only {len(rows)} rows checked"
print(f"backdrop: {checked} pixels in all {H} rows match the bands")

# The title: white letters over a black shadow 4 pixels to the left and below.
white = [(x, y) for y in range(112) for x in range(400) if px(x, y) == (255, 255, 255)]
assert len(white) > 500, f"only {len(white)} white title pixels"
grey = lambda p: p[0] == p[1] == p[2]
share = sum(1 for x, y in white if grey(px(x - 4, y + 4))) / len(white)
assert share > 0.9, f"only {share:.0%} of the white pixels have black or white 4 left, 4 down"
print(f"title: {len(white)} white pixels, {share:.0%} with the shadow at (-4, +4)")

if sys.argv[3] == "side":
    found = next(((x, y) for y in range(H - 255) for x in range(W - 118)
                  if px(x, y) == (0, 0, 1) and px(x, y + 254) == (0, 0, 255) and px(x + 117, y) == (0, 0, 1)), None)
    assert found, "no side gradient found"
    gx, gy = found
    for r in range(255):
        for c in range(118):
            assert px(gx + c, gy + r) == (0, 0, r + 1), f"side gradient {c},{r} is {px(gx + c, gy + r)}"
    print(f"side gradient at {gx},{gy}: 118 by 255 pixels, row r blue r + 1")
PY
}

start_setup() {  # start_setup EXE: starts it and waits for the wizard's welcome page
  e2e_start "$1"
  SETUP_PID=$E2E_LAST_PID
  e2e_driver --class TfrmSetup wait "$caption" 60 >/dev/null
  wait_shown TfrmSetup "$welcome" "&Next >>" "&Cancel"
}

# --- the programs ----------------------------------------------------------------------------------------

e2e_start_xvfb
e2e_new_prefix

e2e_step "build the setup programs with setuppack build"
product=$E2E_WORK/product
rm -rf "$product"
cp -r "$root/examples/norvane" "$product"
sed 's/^Custom=False/Custom=True/' "$product/product.ini" >"$product/custom.ini"
grep -qx 'Custom=True' "$product/custom.ini" || e2e_fail "no Custom=True in the custom product file"
for edition in product custom; do
  output=NorvaneSetup.exe
  [ $edition = custom ] && output=NorvaneCustomSetup.exe
  e2e_wine 120 "$E2E_BIN/setuppack.exe" build --arch "$E2E_ARCH" --stub "$(z_path "$E2E_BIN/setup.exe")" \
    --bin "$(z_path "$E2E_BIN")" -o "$(z_path "$E2E_WORK/$output")" "$(z_path "$product/$edition.ini")" \
    >"$E2E_WORK/build-$edition.log" 2>&1 || { cat "$E2E_WORK/build-$edition.log"; e2e_fail "setuppack build $edition"; }
  [ -f "$E2E_WORK/$output" ] || e2e_fail "no $output"
done
setupExe=$E2E_WORK/NorvaneSetup.exe
customExe=$E2E_WORK/NorvaneCustomSetup.exe
e2e_expect_arch "$setupExe" "$customExe"

e2e_step "the prefix before any setup"
ftpIconKey='HKCR\ftp\DefaultIcon'
ftpCommandKey='HKCR\ftp\shell\open\command'
hadFtpIcon=0
hadFtpCommand=0
e2e_reg_exists "$ftpIconKey" && hadFtpIcon=1
e2e_reg_exists "$ftpCommandKey" && hadFtpCommand=1
e2e_log "Wine's prefix: ftp DefaultIcon $hadFtpIcon, ftp open command $hadFtpCommand"
winDir=$(e2e_reg_query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' SystemRoot) || e2e_fail "no SystemRoot"
shellFolders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
programsDir=$(e2e_reg_query "$shellFolders" Programs) || e2e_fail "no Programs shell folder"
sendToDir=$(e2e_reg_query "$shellFolders" SendTo) || e2e_fail "no SendTo shell folder"
desktopDir=$(e2e_reg_query "$shellFolders" Desktop) || e2e_fail "no Desktop shell folder"
links=("$programsDir\\Norvane.lnk" "$sendToDir\\Norvane.lnk" "$desktopDir\\Norvane.lnk")
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane'
appPathKey='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Norvane.exe'
nothing_installed() {
  expect_absent "$dest" "$winDir\\unnorv.exe" "${links[@]}"
  ! e2e_reg_exists "$uninstallKey" || e2e_fail "the uninstall key exists"
  ! e2e_reg_exists "$appPathKey" || e2e_fail "the application-path key exists"
}
nothing_installed

# --- 1. cancel -----------------------------------------------------------------------------------------

e2e_step "cancel: No keeps the wizard on its page"
start_setup "$setupExe"
e2e_driver --class TfrmSetup click "$caption" "&Cancel" >/dev/null
expect_message Confirm "$cancelQuestion"
answer Confirm "&No"
wait_shown TfrmSetup "$welcome" "&Next >>"
e2e_driver --class TfrmMain wait "$caption" 5 >/dev/null

e2e_step "cancel: Yes ends the setup"
e2e_driver --class TfrmSetup click "$caption" "&Cancel" >/dev/null
expect_message Confirm "$cancelQuestion"
answer Confirm "&Yes"
wait_exit_ok "$SETUP_PID" 1
nothing_installed

# --- 2. the Custom edition -------------------------------------------------------------------------------

e2e_step "custom: the account page"
start_setup "$customExe"
e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
wait_shown TfrmSetup "$account" "Username:" "Password:" "Click Next to continue"
e2e_screenshot account >/dev/null
expect_hidden "$welcome" "$select"
expect_control "&Next >>" 'enabled=0'
user=$(grep -E 'class=Edit .*pos=32,128 size=217x21 visible=1' <<<"$LAST_DUMP" | sed 's/^\(#[0-9]*\).*/\1/')
pass=$(grep -E 'class=Edit .*pos=32,184 size=217x21 visible=1' <<<"$LAST_DUMP" | sed 's/^\(#[0-9]*\).*/\1/')
[ -n "$user" ] && [ -n "$pass" ] || e2e_fail "no user name and password boxes: $LAST_DUMP"
next_enabled() {  # next_enabled 0|1
  local deadline=$(($(date +%s) + 10))
  until wait_shown TfrmSetup "&Next >>" && grep -q "enabled=$1" <<<"$(control_line "&Next >>")"; do
    [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "Next is not enabled=$1: $(control_line "&Next >>")"
    sleep 0.2
  done
}
e2e_driver --class TfrmSetup settext "$caption" "$user" "guest" >/dev/null
next_enabled 0
e2e_driver --class TfrmSetup settext "$caption" "$pass" "secret" >/dev/null
next_enabled 1
e2e_driver --class TfrmSetup settext "$caption" "$user" "" >/dev/null
next_enabled 0
e2e_driver --class TfrmSetup settext "$caption" "$user" "guest" >/dev/null
next_enabled 1
e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
wait_shown TfrmSetup "$select" "$change" " Destination Pathname " "$dest" "&Browse"
expect_hidden "$account"

e2e_step "custom: Browse, then Cancel"
e2e_driver --class TfrmSetup click "$caption" "&Browse" >/dev/null
e2e_driver --class TfrmBrowse wait Browse 20 >/dev/null
wait_shown TfrmBrowse "Select Destination Directory" "&Path:" "&Directories:" "Dri&ves:" "&OK" "Ca&ncel" "$dest"
e2e_screenshot browse >/dev/null
e2e_driver --class TfrmBrowse click Browse "Ca&ncel" >/dev/null
e2e_driver --class TfrmBrowse gone Browse 20
wait_shown TfrmSetup "$dest"

e2e_step "custom: Browse, open a directory with the keyboard, OK"
e2e_driver --class TfrmSetup click "$caption" "&Browse" >/dev/null
e2e_driver --class TfrmBrowse wait Browse 20 >/dev/null
wait_shown TfrmBrowse "$dest"
# The keys go to the window under the pointer (no window manager): the pointer rests on the dialog.
browseLine=$(e2e_driver --class TfrmBrowse list | grep 'class=TfrmBrowse' | head -n 1)
read -r bx by bw bh < <(sed 's/.* pos=\(-\?[0-9]*\),\(-\?[0-9]*\) size=\([0-9]*\)x\([0-9]*\) .*/\1 \2 \3 \4/' <<<"$browseLine")
xdotool mousemove $((bx + bw - 20)) $((by + bh - 20))
# Tab from the path box to the directory list; Down to the first directory below C:\Program Files; Enter.
xdotool key Tab Down Return
picked=""
deadline=$(($(date +%s) + 20))
while [ -z "$picked" ]; do
  text=$(e2e_driver --class TfrmBrowse text Browse class=Edit)
  case "$text" in 'C:\Program Files\'*'\Norvane') [ "$text" != "$dest" ] && picked=$text ;; esac
  [ -n "$picked" ] || [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "the path box still shows $text"
  sleep 0.2
done
e2e_log "picked $picked"
e2e_driver --class TfrmBrowse click Browse "&OK" >/dev/null
e2e_driver --class TfrmBrowse gone Browse 20
wait_shown TfrmSetup "$picked"

e2e_step "custom: cancel with Yes"
e2e_driver --class TfrmSetup click "$caption" "&Cancel" >/dev/null
expect_message Confirm "$cancelQuestion"
answer Confirm "&Yes"
wait_exit_ok "$SETUP_PID" 1
nothing_installed
expect_absent "$picked"

# --- 3. the full walk ----------------------------------------------------------------------------------

e2e_step "walk: backdrop and welcome page"
walkDay=$(date +%-m/%-d/%Y)
start_setup "$setupExe"
backdrop=$(e2e_driver --class TfrmMain list | grep 'class=TfrmMain' | head -n 1)
grep -q 'pos=0,0 size=1024x768 visible=1' <<<"$backdrop" || e2e_fail "the backdrop does not cover the screen: $backdrop"
grep -q "text=\"$caption\"" <<<"$backdrop" || e2e_fail "backdrop caption: $backdrop"
expect_control "$welcome" 'pos=16,16 size=281x33'
expect_control "$recommend" 'pos=16,72 size=305x41'
expect_control "Click Next to continue" 'pos=16,144 '
expect_control "&Next >>" 'class=Button .*pos=304,8 size=73x25 visible=1 enabled=1'
expect_control "&Cancel" 'class=Button .*pos=385,8 size=73x25 visible=1 enabled=1'
grep -Eq 'class=TPanel .*pos=0,289 size=471x41 visible=1' <<<"$LAST_DUMP" || e2e_fail "no button panel at the foot of a 471x330 client area"
grep -Eq 'class=TGlimGradient .*pos=1,1 size=118x255 visible=1' <<<"$LAST_DUMP" || e2e_fail "no side gradient 118x255"
expect_hidden "$account" "$select" "$finish"
sleep 1
e2e_screenshot welcome >/dev/null
wizardLine=$(e2e_driver --class TfrmSetup list | grep 'class=TfrmSetup' | head -n 1)

e2e_step "walk: the backdrop's rows and the side panel's gradient, pixel by pixel"
check_pixels welcome "$wizardLine" side

e2e_step "walk: Enter presses Next, the default button; the destination page"
# The keys go to the window under the pointer (no window manager): the pointer rests on the side panel.
read -r wx wy < <(sed 's/.* pos=\(-\?[0-9]*\),\(-\?[0-9]*\) size=.*/\1 \2/' <<<"$wizardLine")
xdotool mousemove $((wx + 60)) $((wy + 150))
xdotool key Return
wait_shown TfrmSetup "$select" "$change" "Click Next to continue" " Destination Pathname " "$dest" "&Browse"
expect_control "$select" 'pos=16,16 size=313x33'
expect_control "$change" 'pos=15,64 size=313x33'
expect_control " Destination Pathname " 'pos=16,224 size=297x49'
expect_control "$dest" 'class=TDirLabel .*pos=12,21 size=195x13'
expect_control "&Browse" 'pos=224,16 size=59x23'
expect_hidden "$welcome" "$account" "$finish"
e2e_screenshot destination >/dev/null

e2e_step "walk: the create-directory question"
e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
expect_message Confirm "$(createQuestion "$dest")"
e2e_screenshot create-question >/dev/null
answer Confirm "&Yes"

e2e_step "walk: the backup question, with the wizard hidden"
expect_message Confirm "$backupQuestion"
[ -d "$(unix_of "$dest")" ] || e2e_fail "the destination was not created"
e2e_driver --class TfrmSetup gone "$caption" 10
sleep 0.5
e2e_screenshot backdrop >/dev/null
check_pixels backdrop "$(e2e_driver --class '#32770' list | grep 'class=#32770' | head -n 1)"
answer Confirm "&No"

e2e_step "walk: the progress dialog and the shortcut question"
expect_message Confirm "$shortcutQuestion"
wait_shown TfrmCopy "Creating Registry Entries..." "&Cancel"
expect_control "Creating Registry Entries..." 'pos=8,8 '
expect_control "&Cancel" 'pos=96,77 size=76x23'
grep -Eq 'class=TGauge .*pos=9,51 size=231x17 visible=1 .*text="[0-9]+%"' <<<"$LAST_DUMP" || e2e_fail "no gauge: $LAST_DUMP"
sleep 0.5
e2e_screenshot progress >/dev/null
answer Confirm "&Yes"

e2e_step "walk: the finish page"
wait_shown TfrmSetup "$finish" "View the README file now" "Run Norvane now" "Click Finish to complete Setup." "Finish"
# The box keeps its place and height; it is at least its design width of 153 and grows to the right when
# the system's font is wider than the layout's (text_fit.sh measures that every text fits).
expect_control "View the README file now" 'pos=16,160 size=(15[3-9]|1[6-9][0-9]|[23][0-9][0-9])x13 .*checked=0'
expect_control "Run Norvane now" 'pos=16,192 size=161x13 .*checked=0'
expect_hidden "$welcome" "$select" "$account"
e2e_driver --class TfrmCopy gone Setup 10
sleep 0.5
e2e_screenshot finish >/dev/null

e2e_step "walk: what the installation left"
destUnix=$(unix_of "$dest")
for name in Norvane.hlp README.TXT SITES.INI whatsnew.txt; do
  cmp -s "$payload/$name" "$destUnix/$name" || e2e_fail "$dest\\$name differs from the payload"
done
cmp -s "$E2E_BIN/Norvane.exe" "$destUnix/Norvane.exe" || e2e_fail "Norvane.exe differs"
cmp -s "$E2E_BIN/unnorv.exe" "$(unix_of "$winDir\\unnorv.exe")" || e2e_fail "no uninstaller in $winDir"
[ ! -e "$destUnix/unnorv.exe" ] || e2e_fail "the uninstaller went into the destination"
[ ! -e "$destUnix/Backup" ] || e2e_fail "a Backup directory without backups"
expect_value() {  # expect_value KEY NAME DATA
  local value
  value=$(e2e_reg_query "$1" "$2") || e2e_fail "no value \"$2\" in $1"
  [ "$value" = "$3" ] || e2e_fail "$1 \"$2\" is \"$value\", not \"$3\""
}
expect_value "$uninstallKey" DisplayName Norvane
# The uninstaller's path in quotes (a Windows directory with blanks would otherwise name another
# program), then the log's full path as the rest of the command line.
expect_value "$uninstallKey" UninstallString "\"$winDir\\unnorv.exe\" $dest\\install.log"
# A setup built with setuppack also has the quiet command: the same with /S before the log's path.
expect_value "$uninstallKey" QuietUninstallString "\"$winDir\\unnorv.exe\" /S $dest\\install.log"
expect_value "$appPathKey" "" "$dest\\Norvane.exe"
expect_value "$appPathKey" Path "$dest"
if [ $hadFtpIcon = 1 ]; then expect_value "$ftpIconKey" "" "$dest\\Norvane.exe,0"
else ! e2e_reg_exists "$ftpIconKey" || e2e_fail "the ftp icon key was created"; fi
if [ $hadFtpCommand = 1 ]; then expect_value "$ftpCommandKey" "" "\"$dest\\Norvane.exe\" \"%1\""
else ! e2e_reg_exists "$ftpCommandKey" || e2e_fail "the ftp command key was created"; fi

for link in "${links[@]}"; do
  info=$E2E_WORK/lnkinfo.txt
  lnkinfo "$(unix_of "$link")" 2>&1 | tr -d '\r' >"$info" || e2e_fail "lnkinfo $link"
  for pattern in 'Local path[[:space:]]*:[[:space:]]*C:\\Program Files\\Norvane\\Norvane\.exe$' \
                 'Description[[:space:]]*:[[:space:]]*Norvane$' \
                 'Working directory[[:space:]]*:[[:space:]]*C:\\Program Files\\Norvane\\$' \
                 'Icon location[[:space:]]*:[[:space:]]*$'; do
    grep -Eq "$pattern" "$info" || { cat "$info"; e2e_fail "$link: lnkinfo lacks $pattern"; }
  done
  ! grep -Eq 'Command line arguments' "$info" || e2e_fail "$link has arguments"
done

# install.log, line for line, each ending with CR LF.
check_log() {  # check_log EXPECTED_LINE... (DATE stands for the date and time)
  local log=$destUnix/install.log
  [ -f "$log" ] || e2e_fail "no install.log"
  [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] || e2e_fail "install.log does not end with CR LF"
  [ "$(grep -c $'\r$' "$log")" = "$(wc -l <"$log")" ] || e2e_fail "install.log has a line without CR LF"
  mapfile -t lines < <(tr -d '\r' <"$log")
  [ ${#lines[@]} = $# ] || { cat "$log"; e2e_fail "install.log has ${#lines[@]} lines, not $#"; }
  local i=0 expected line datePattern
  datePattern='[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}( [0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM))?'
  for expected in "$@"; do
    line=${lines[$i]}
    if [[ $expected == *DATE ]]; then
      grep -Eqx -- "$(printf '%s' "${expected%DATE}" | sed 's/[*]/\\*/g')$datePattern" <<<"$line" ||
        e2e_fail "install.log line $((i + 1)): \"$line\""
      grep -Fq "$walkDay" <<<"$line" || e2e_fail "install.log line $((i + 1)) is not dated $walkDay: $line"
    else
      [ "$line" = "$expected" ] || e2e_fail "install.log line $((i + 1)) is \"$line\", not \"$expected\""
    fi
    i=$((i + 1))
  done
}
check_log "*** Install started: DATE" "AppName: Norvane" \
  "Copy: $dest\\Norvane.exe" "Copy: $dest\\Norvane.hlp" "Copy: $dest\\README.TXT" "Copy: $dest\\SITES.INI" \
  "Copy: $dest\\whatsnew.txt" 'RegKey: ftp\shell\open\command' \
  "CreateFile: ${links[0]}" "CreateFile: ${links[1]}" "CreateFile: ${links[2]}" \
  "CreateFile: $dest\\norvane.ini" "CreateFile: $dest\\norvane.log" "CreateFile: $dest\\sites.ini" \
  "*** Install Completed: DATE"
cp "$destUnix/install.log" "$E2E_WORK/install-walk.log"

e2e_step "walk: Finish starts Norvane and the readme"
e2e_driver --class TfrmSetup check "$caption" "View the README file now" on >/dev/null
e2e_driver --class TfrmSetup check "$caption" "Run Norvane now" on >/dev/null
e2e_driver --class TfrmSetup click "$caption" "Finish" >/dev/null
wait_exit_ok "$SETUP_PID"
e2e_driver --class NorvaneMainWindow wait "Norvane 2.70" 30 >/dev/null
e2e_driver wait "~Notepad" 30 | grep -qi 'readme.txt' || e2e_fail "Notepad shows no readme.txt"
e2e_screenshot finished >/dev/null
e2e_driver --class NorvaneMainWindow close "Norvane 2.70" >/dev/null
e2e_driver close "~Notepad" >/dev/null
e2e_driver --class NorvaneMainWindow gone "Norvane 2.70" 20
e2e_driver gone "~Notepad" 20

# --- 4. a second installation --------------------------------------------------------------------------

e2e_step "again: backups, the user's sites.ini kept, no shortcuts"
printf 'my own sites\r\n' >"$destUnix/SITES.INI"
printf 'edited\r\n' >>"$destUnix/README.TXT"
for link in "${links[@]}"; do rm -f "$(unix_of "$link")"; done
start_setup "$setupExe"
e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
wait_shown TfrmSetup "$select" "$dest"
e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
# The destination exists: no create question, straight to the backup question.
expect_message Confirm "$backupQuestion"
answer Confirm "&Yes"
expect_message Confirm "$shortcutQuestion"
answer Confirm "&No"
wait_shown TfrmSetup "$finish" "Finish"
e2e_driver --class TfrmSetup click "$caption" "Finish" >/dev/null
wait_exit_ok "$SETUP_PID"

[ "$(cat "$destUnix/SITES.INI")" = "my own sites$CR" ] || e2e_fail "the user's SITES.INI was replaced"
cmp -s "$payload/README.TXT" "$destUnix/README.TXT" || e2e_fail "README.TXT was not installed again"
for name in Norvane.exe Norvane.hlp README.TXT whatsnew.txt; do
  [ -f "$destUnix/Backup/$name" ] || e2e_fail "no backup of $name"
done
grep -q '^edited' "$destUnix/Backup/README.TXT" || e2e_fail "the backup of README.TXT is not the replaced file"
[ ! -e "$destUnix/Backup/SITES.INI" ] || e2e_fail "SITES.INI was backed up"
[ ! -e "$destUnix/Backup/unnorv.exe" ] || e2e_fail "the uninstaller was backed up"
for link in "${links[@]}"; do [ ! -e "$(unix_of "$link")" ] || e2e_fail "$link was made after No"; done
check_log "*** Install started: DATE" "AppName: Norvane" \
  "Copy: $dest\\Norvane.exe" "Copy: $dest\\Norvane.hlp" "Copy: $dest\\README.TXT" "Copy: $dest\\whatsnew.txt" \
  'RegKey: ftp\shell\open\command' \
  "CreateFile: $dest\\norvane.ini" "CreateFile: $dest\\norvane.log" "CreateFile: $dest\\sites.ini" \
  "*** Install Completed: DATE"

e2e_step "done"
e2e_log "setup walk: all checks passed"
