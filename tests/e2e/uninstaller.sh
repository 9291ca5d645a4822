#!/usr/bin/env bash
# unnorv.exe under Wine: a fake Norvane installation (files, an install log, registry entries), then
#   1. the uninstaller answered No: nothing changes, exit status 3;
#   2. started with the exact command line of the uninstall entry, answered Yes: exactly the listed files
#      and keys go, the neighbours stay, the empty installation folder goes, exit status 0;
#   3. started again with the log path (with blanks): "not found", nothing changes, exit status 1.
# Usage: uninstaller.sh [WORKDIR]; E2E_BIN names the folder with e2e_driver.exe and unnorv.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_init "${1:-$here/../../build/win64/e2e-work/uninstaller}"
for program in e2e_driver.exe unnorv.exe Norvane.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the win64 preset)"
done

e2e_start_xvfb
e2e_new_prefix

e2e_step "prepare a fake installation"
caption="Norvane Uninstall"
dest='C:\Program Files\Norvane App'
log="$dest\\install.log"
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
profile="C:\\users\\$user"
programs="$profile\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
sendto="$profile\\AppData\\Roaming\\Microsoft\\Windows\\SendTo"
desktop="$profile\\Desktop"
copied=("$dest\\Norvane.exe" "$dest\\Norvane.hlp" "$dest\\README.TXT" "$dest\\SITES.INI" "$dest\\whatsnew.txt")
links=("$programs\\Norvane.lnk" "$sendto\\Norvane.lnk" "$desktop\\Norvane.lnk")
created=("${links[@]}" "$dest\\norvane.ini" "$dest\\norvane.log" "$dest\\sites.ini")
# Files beside the listed ones that belong to nobody in the log.
neighbours=("$desktop\\Other.lnk" "$programs\\Other.lnk" 'C:\windows\unnorv.exe' 'C:\Program Files\Other\Other.exe')

put() {  # put WINDOWS_PATH SOURCE_FILE_OR_TEXT
  local unix
  unix=$(e2e_unix_path "$1")
  mkdir -p "$(dirname "$unix")"
  if [ -f "$2" ]; then cp "$2" "$unix"; else printf '%s\r\n' "$2" >"$unix"; fi
}
payload=$here/../../examples/norvane/payload
put "$dest\\Norvane.exe" "$E2E_BIN/Norvane.exe"
for name in Norvane.hlp README.TXT SITES.INI whatsnew.txt; do put "$dest\\$name" "$payload/$name"; done
put "$dest\\norvane.ini" "[Options]"
for path in "${links[@]}"; do put "$path" "a shortcut"; done
put 'C:\windows\unnorv.exe' "$E2E_BIN/unnorv.exe"
for path in "$desktop\\Other.lnk" "$programs\\Other.lnk" 'C:\Program Files\Other\Other.exe'; do put "$path" "not ours"; done
# A read-only file is removed all the same.
e2e_wine 30 attrib +r "$dest\\README.TXT" >/dev/null 2>&1 || e2e_fail "attrib +r"

{
  printf '*** Install started: 12/15/2026 4:13:48 AM\r\n'
  printf 'AppName: Norvane\r\n'
  for path in "${copied[@]}"; do printf 'Copy: %s\r\n' "$path"; done
  printf 'RegKey: ftp\\shell\\open\\command\r\n'
  for path in "${created[@]}"; do printf 'CreateFile: %s\r\n' "$path"; done
  printf '*** Install Completed: 12/15/2026 4:14:02 AM\r\n'
} >"$(e2e_unix_path "$log")"

uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane'
appPathKey='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Norvane.exe'
otherKeys=('HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Other'
           'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Other.exe')
ftpCommand="\"$dest\\Norvane.exe\" \"%1\""
e2e_reg_add "$uninstallKey" DisplayName Norvane
e2e_reg_add "$uninstallKey" UninstallString "\"C:\\windows\\unnorv.exe\" $log"
e2e_reg_add "$appPathKey" "" "$dest\\Norvane.exe"
e2e_reg_add "$appPathKey" Path "$dest"
e2e_reg_add "${otherKeys[0]}" DisplayName Other
e2e_reg_add "${otherKeys[1]}" "" 'C:\Program Files\Other\Other.exe'
e2e_reg_add 'HKCR\ftp\shell\open\command' "" "$ftpCommand"

exists() { [ -e "$(e2e_unix_path "$1")" ]; }
expect_files() {  # expect_files present|absent PATH...
  local want=$1 path
  shift
  for path in "$@"; do
    if [ "$want" = present ]; then exists "$path" || e2e_fail "$path is missing"
    else ! exists "$path" || e2e_fail "$path is still there"; fi
  done
}
expect_keys() {  # expect_keys present|absent KEY...
  local want=$1 key
  shift
  for key in "$@"; do
    if [ "$want" = present ]; then e2e_reg_exists "$key" || e2e_fail "key $key is missing ($(e2e_reg_said))"
    else ! e2e_reg_exists "$key" || e2e_fail "key $key is still there ($(e2e_reg_said))"; fi
  done
}
expect_exit() {
  [ "$1" = "$2" ] || e2e_fail "exit status $1, expected $2"
}
everything_installed() {
  expect_files present "${copied[@]}" "${links[@]}" "$dest\\norvane.ini" "$log" "${neighbours[@]}"
  expect_keys present "$uninstallKey" "$appPathKey" "${otherKeys[@]}"
}
everything_installed

e2e_step "run 1: answer No"
e2e_start "$E2E_BIN/unnorv.exe" "$log"
pid=$E2E_LAST_PID
e2e_driver --class '#32770' waitmsg "$caption" "Remove Norvane and all of its components?" 30 >/dev/null
e2e_screenshot question >/dev/null
e2e_driver answer "$caption" "&No" >/dev/null
e2e_wait_exit "$pid" 30
expect_exit "$E2E_EXIT_STATUS" 3
everything_installed

e2e_step "run 2: the uninstall entry's command line, answer Yes"
commandLine=$(e2e_reg_query "$uninstallKey" UninstallString) || e2e_fail "no UninstallString"
[ "$commandLine" = "\"C:\\windows\\unnorv.exe\" $log" ] || e2e_fail "UninstallString reads back as $commandLine"
winpid=$(e2e_driver start "$commandLine")
e2e_driver --class '#32770' waitmsg "$caption" "Remove Norvane and all of its components?" 30 >/dev/null
e2e_driver answer "$caption" "&Yes" >/dev/null
summary=$(e2e_driver --class '#32770' waitmsg "$caption" "has been removed" 30)
e2e_screenshot summary >/dev/null
printf '%s\n' "$summary" | sed 's/^/    summary: /'
grep -q "ftp:// addresses are still set to open with Norvane" <<<"$summary" || e2e_fail "the summary says nothing of the ftp handler"
e2e_driver answer "$caption" "OK" >/dev/null
status=$(e2e_driver waitexit "$winpid" 30)
expect_exit "$status" 0

e2e_step "run 2: check what is gone and what stays"
expect_files absent "${copied[@]}" "${created[@]}" "$log" "$dest"
expect_files present "${neighbours[@]}"
expect_keys absent "$uninstallKey" "$appPathKey"
expect_keys present "${otherKeys[@]}"
[ "$(e2e_reg_query 'HKCR\ftp\shell\open\command' '')" = "$ftpCommand" ] || e2e_fail "the ftp handler was changed"

e2e_step "run 3: again, the log is gone"
e2e_start "$E2E_BIN/unnorv.exe" "$log"
pid=$E2E_LAST_PID
message=$(e2e_driver --class '#32770' waitmsg "$caption" "The install log was not found" 30)
grep -qF "$log" <<<"$message" || e2e_fail "the message does not name the log: $message"
e2e_driver answer "$caption" "OK" >/dev/null
e2e_wait_exit "$pid" 30
expect_exit "$E2E_EXIT_STATUS" 1
expect_files present "${neighbours[@]}"
expect_keys present "${otherKeys[@]}"

e2e_step "done"
e2e_log "uninstaller: all checks passed"
