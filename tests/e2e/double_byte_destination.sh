#!/usr/bin/env bash
# Norvane installed into and removed from a destination with double-byte names, under Wine with the ANSI
# code page 932 (Japanese): C:\ソフト\表\Norvane, where ソ (83 5C) and 表 (95 5C) have the second byte '\'.
# The folder C:\ソフト\表 is the user's, with a file of the user's in it. The wizard is walked as a user
# does: the folder is picked in the Browse dialog's list, the wizard shows it whole, the files, the install log,
# the uninstall entry and the shortcuts name it; the uninstaller, started with the entry's command line,
# removes the product and its folder and leaves the user's folder and file.
# Wine takes the code page from the locale: a ja_JP.UTF-8 locale is made into the work directory with
# localedef, and the test boots a prefix of its own under it; a Japanese font (fonts-ipafont-gothic)
# draws the names. What the Windows programs print is in 932. At each page and box the driver's fit
# command measures every visible control's text in the control's own font: the Japanese font is wider
# than the one the layout was made for, and every text must still fit.
# e2e architectures: win32 win64
# Usage: double_byte_destination.sh [WORKDIR [ARCH]]; E2E_BIN names the folder with the programs.
# SETUPPACK may name a native setuppack to use instead of setuppack.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
arch=${2:-win64}
e2e_init "${1:-$here/../../build/$arch/e2e-work/double_byte_destination}" "$arch"
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the $arch preset)"
  e2e_expect_arch "$E2E_BIN/$program"
done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
from932() { iconv -f CP932 -t UTF-8; }
fc-list :lang=ja | grep -q . || e2e_fail "no Japanese font (package fonts-ipafont-gothic)"

e2e_step "a ja_JP.UTF-8 locale"
command -v localedef >/dev/null || e2e_fail "no localedef (package locales)"
[ -f /usr/share/i18n/locales/ja_JP ] || e2e_fail "no ja_JP locale sources (package locales)"
mkdir -p "$E2E_WORK/locale"
localedef -i ja_JP -f UTF-8 "$E2E_WORK/locale/ja_JP.UTF-8" >"$E2E_WORK/localedef.log" 2>&1 ||
  { cat "$E2E_WORK/localedef.log"; e2e_fail "localedef"; }
{ export LOCPATH=$E2E_WORK/locale LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null

e2e_start_xvfb
# The prepared prefix was booted under another locale, and the code page is fixed when a prefix boots.
unset E2E_PREFIX_TEMPLATE
e2e_new_prefix
e2e_step "the prefix's ANSI code page"
e2e_wine_to "$E2E_WORK/acp.out" "$E2E_WORK/acp.err" 30 reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP ||
  true
grep -q 'ACP.*932' "$E2E_WORK/acp.out" || e2e_fail "the ANSI code page is not 932: $(tr -d '\r' <"$E2E_WORK/acp.out")"

e2e_build_norvane_setup
setup=$E2E_SETUP
e2e_shortcuts Norvane
links=("${E2E_SHORTCUTS[@]}")
parent='C:\ソフト\表'
dest="$parent\\Norvane"
note="$parent\\メモ.txt"
log="$dest\\install.log"
payload=(Norvane.exe Norvane.hlp README.TXT SITES.INI whatsnew.txt)
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane'
exists() { [ -e "$(e2e_unix_path "$1")" ]; }
mkdir -p "$(e2e_unix_path "$parent")"
printf 'the user'"'"'s\r\n' >"$(e2e_unix_path "$note")"

e2e_build_fit_hook
clipped=()
# Measures every visible control's text of a window and keeps the report: fit STEP CLASS CAPTION
fit() {
  local report=$E2E_WORK/fit-$1.txt status=0
  e2e_screenshot "$1" >/dev/null
  e2e_wine_to "$report" "$E2E_WORK/fit.err" 60 "$E2E_BIN/e2e_driver.exe" --class "$2" fit "$3" "$E2E_FIT_HOOK" || status=$?
  tr -d '\r' <"$E2E_WORK/fit.err" >>"$report"
  [ -s "$report" ] || e2e_fail "fit $1: no report"
  [ $status -eq 0 ] || clipped+=("$1")
  e2e_log "fit $1: $(grep -c '^fits' "$report" || true) texts fit, status $status"
}
# Measures the question box with that text, then answers it: answer TEXT BUTTON STEP
answer() {
  e2e_driver --class '#32770' waitmsg Confirm "$1" 120 >/dev/null
  fit "$3" '#32770' Confirm
  e2e_driver answer Confirm "$2" >/dev/null
}

wizard="Norvane 2.70 Setup"
drive() { e2e_driver --class TfrmSetup "$@"; }
e2e_step "install: the path page"
e2e_start "$setup"
pid=$E2E_LAST_PID
drive wait "$wizard" 60 >/dev/null
drive click "$wizard" "&Next >>" >/dev/null
e2e_wait_for 30 "the path page" e2e_wizard_page_is "$wizard" path

e2e_step "install: the destination picked in the Browse dialog's folder list"
drive click "$wizard" "&Browse" >/dev/null
e2e_driver --class TfrmBrowse wait Browse 20 >/dev/null
# The keys go to the window under the pointer (no window manager): the pointer rests on the dialog.
browseLine=$(e2e_driver --class TfrmBrowse list | grep 'class=TfrmBrowse' | head -n 1)
read -r bx by bw bh < <(sed 's/.* pos=\(-\?[0-9]*\),\(-\?[0-9]*\) size=\([0-9]*\)x\([0-9]*\) .*/\1 \2 \3 \4/' <<<"$browseLine")
xdotool mousemove $((bx + bw - 20)) $((by + bh - 20))
# Opens a folder of the list with keys and waits until the path box shows PATH: open_folder PATH KEYS...
open_folder() {
  local wanted=$1 shown="" deadline=$(($(date +%s) + 20))
  shift
  xdotool key "$@"
  until [ "$shown" = "$wanted" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "the path box shows $shown, not $wanted"
    sleep 0.2
    shown=$(e2e_driver --class TfrmBrowse text Browse class=Edit | from932)
  done
}
# From the path box to the list; C:\ is its first line, and a name in katakana or kanji sorts after
# every name in Latin letters.
open_folder 'C:\Norvane' Tab Home Return
open_folder 'C:\ソフト\Norvane' End Return
open_folder "$dest" End Return
fit browse TfrmBrowse Browse
e2e_driver --class TfrmBrowse click Browse "&OK" >/dev/null
e2e_driver --class TfrmBrowse gone Browse 20
shown=$(drive text "$wizard" class=TDirLabel | from932)
[ "$shown" = "$dest" ] || e2e_fail "the path page shows $shown"
fit path TfrmSetup "$wizard"
drive click "$wizard" "&Next >>" >/dev/null

e2e_step "install: create the folder, no backup, shortcuts"
answer "does not exist" "&Yes" create-question
answer "backup replaced files" "&No" backup-question
answer "Create shortcuts" "&Yes" shortcuts-question
e2e_wait_for 120 "the finish page" e2e_wizard_page_is "$wizard" finish
fit finish TfrmSetup "$wizard"
drive click "$wizard" "Finish" >/dev/null
e2e_wait_exit "$pid" 30
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup exit status $E2E_EXIT_STATUS"

e2e_step "installed into $dest"
for name in "${payload[@]}"; do
  exists "$dest\\$name" || e2e_fail "$dest\\$name is missing: $(find "$(e2e_unix_path 'C:\')" -maxdepth 4 -path '*ソフト*')"
done
cmp "$E2E_BIN/Norvane.exe" "$(e2e_unix_path "$dest\\Norvane.exe")" || e2e_fail "Norvane.exe differs from the product's"
exists "$log" || e2e_fail "no install log"
logText=$(from932 <"$(e2e_unix_path "$log")" | tr -d '\r')
for name in "${payload[@]}"; do
  grep -qxF "Copy: $dest\\$name" <<<"$logText" || e2e_fail "the log has no \"Copy: $dest\\$name\": $logText"
done
e2e_wine_to "$E2E_WORK/entry.out" "$E2E_WORK/entry.err" 30 reg query "$uninstallKey" /v UninstallString ||
  e2e_fail "no uninstall entry: $(tr -d '\r' <"$E2E_WORK/entry.err")"
commandLine=$(from932 <"$E2E_WORK/entry.out" | tr -d '\r' | sed -n 's/^    UninstallString    REG_SZ    //p')
[ "$commandLine" = "\"C:\\windows\\unnorv.exe\" $log" ] || e2e_fail "UninstallString is $commandLine"
# A shortcut holds its target in the system's code page or in UTF-16: either way it names the destination.
target=$(printf '%s\\Norvane.exe' "$dest")
for link in "${links[@]}"; do
  exists "$link" || e2e_fail "$link is missing"
  python3 - "$(e2e_unix_path "$link")" "$target" <<'EOF' || e2e_fail "$link does not lead to $target"
import sys
data = open(sys.argv[1], 'rb').read()
target = sys.argv[2]
sys.exit(0 if target.encode('cp932') in data or target.encode('utf-16-le') in data else 1)
EOF
done

e2e_step "uninstall through the UninstallString command"
caption="Norvane Uninstall"
winpid=$(e2e_driver start "$commandLine")
e2e_driver --class '#32770' waitmsg "$caption" "Remove Norvane and all of its components?" 30 >/dev/null
fit uninstall-question '#32770' "$caption"
e2e_driver answer "$caption" "&Yes" >/dev/null
summary=$(e2e_driver --class '#32770' waitmsg "$caption" "has been removed" 60 | from932)
fit uninstall-summary '#32770' "$caption"
printf '%s\n' "$summary" | sed 's/^/    summary: /'
e2e_driver answer "$caption" "OK" >/dev/null
status=$(e2e_driver waitexit "$winpid" 30)
[ "$status" = 0 ] || e2e_fail "uninstaller exit status $status"

e2e_step "the product is gone, the user's folder and file stay"
for name in "${payload[@]}"; do ! exists "$dest\\$name" || e2e_fail "$dest\\$name is still there"; done
! exists "$dest" || e2e_fail "$dest is still there"
for link in "${links[@]}"; do ! exists "$link" || e2e_fail "$link is still there"; done
! e2e_reg_exists "$uninstallKey" || e2e_fail "the uninstall entry is still there"
[ "$(cat "$(e2e_unix_path "$note")")" = "the user's"$'\r' ] || e2e_fail "$note was changed or removed"

e2e_step "every text fits"
for step in "${clipped[@]}"; do grep -F CLIPPED "$E2E_WORK/fit-$step.txt" | from932 | sed "s/^/    $step: /" >&2; done
[ ${#clipped[@]} -eq 0 ] || e2e_fail "texts that do not fit at: ${clipped[*]} (the reports: $E2E_WORK/fit-*.txt)"

e2e_step "done"
e2e_log "double-byte destination: all checks passed"
