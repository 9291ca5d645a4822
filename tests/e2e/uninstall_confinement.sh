#!/usr/bin/env bash
# The uninstaller keeps to what its installation made, under Wine: Norvane is installed by the real
# setup (built from the stub with setuppack, every page walked), then its install log is edited to name
# two victims outside the installation, a file in the root of C: and a document in the user's folder.
# Started with the uninstall entry's own command line and answered Yes, the uninstaller
#   - leaves both victims as they were and names them in its summary as left alone,
#   - removes the product's files, its folder, its three shortcuts, its uninstall entry and its
#     application path, and exits with status 4 (removed; lines that were not its own refused).
# Usage: uninstall_confinement.sh [WORKDIR [ARCH]]   (ARCH win64, the default); E2E_BIN names the folder
# with the programs. SETUPPACK may name a native setuppack to use instead of setuppack.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
arch=${2:-win64}
e2e_init "${1:-$here/../../build/$arch/e2e-work/uninstall_confinement}" "$arch"
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the $arch preset)"
  e2e_expect_arch "$E2E_BIN/$program"
done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

e2e_start_xvfb
e2e_new_prefix

e2e_build_norvane_setup
setup=$E2E_SETUP
e2e_shortcuts Norvane
profile=$E2E_PROFILE
links=("${E2E_SHORTCUTS[@]}")
dest='C:\Program Files\Norvane'
log="$dest\\install.log"
payload=(Norvane.exe Norvane.hlp README.TXT SITES.INI whatsnew.txt)
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane'
appPathKey='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Norvane.exe'
caption="Norvane Uninstall"
exists() { [ -e "$(e2e_unix_path "$1")" ]; }

wizard="Norvane 2.70 Setup"
drive() { e2e_driver --class TfrmSetup "$@"; }
e2e_step "install: welcome and path pages"
e2e_start "$setup"
pid=$E2E_LAST_PID
drive wait "$wizard" 60 >/dev/null
drive click "$wizard" "&Next >>" >/dev/null
e2e_wait_for 10 "the path page" bash -c \
  "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'class=TDirLabel .*visible=1'"
[ "$(drive text "$wizard" class=TDirLabel)" = "$dest" ] || e2e_fail "the path page shows another folder"
drive click "$wizard" "&Next >>" >/dev/null

e2e_step "install: create the folder, no backup, shortcuts"
e2e_driver --class '#32770' waitmsg Confirm "does not exist" 30 >/dev/null
e2e_driver answer Confirm "&Yes" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "backup replaced files" 30 >/dev/null
e2e_driver answer Confirm "&No" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "Create shortcuts" 120 >/dev/null
e2e_driver answer Confirm "&Yes" >/dev/null
e2e_wait_for 60 "the finish page" bash -c \
  "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'visible=1 enabled=1 text=\"Finish\"'"
drive click "$wizard" "Finish" >/dev/null
e2e_wait_exit "$pid" 30
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup exit status $E2E_EXIT_STATUS"

e2e_step "installed"
for name in "${payload[@]}"; do exists "$dest\\$name" || e2e_fail "$dest\\$name is missing"; done
for link in "${links[@]}"; do exists "$link" || e2e_fail "$link is missing"; done
exists "$log" || e2e_fail "no install log"
e2e_reg_exists "$uninstallKey" || e2e_fail "no uninstall entry ($(e2e_reg_said))"
e2e_reg_exists "$appPathKey" || e2e_fail "no application path ($(e2e_reg_said))"
commandLine=$(e2e_reg_query "$uninstallKey" UninstallString) || e2e_fail "no UninstallString"
[ "$commandLine" = "\"C:\\windows\\unnorv.exe\" $log" ] || e2e_fail "UninstallString is $commandLine"

e2e_step "two victims, named in the install log"
victim='C:\victim.txt'
document="$profile\\Documents\\victim.doc"
for path in "$victim" "$document"; do
  mkdir -p "$(dirname "$(e2e_unix_path "$path")")"
  printf 'not the installation'"'"'s\r\n' >"$(e2e_unix_path "$path")"
done
logUnix=$(e2e_unix_path "$log")
# (awk takes the paths from its environment: -v would read their backslashes as escapes)
VICTIM=$victim DOCUMENT=$document \
  awk '{ print } /^AppName: / { printf "Copy: %s\r\nCreateFile: %s\r\n", ENVIRON["VICTIM"], ENVIRON["DOCUMENT"] }' \
  "$logUnix" >"$E2E_WORK/install.log"
cp "$E2E_WORK/install.log" "$logUnix"
tr -d '\r' <"$logUnix" | sed 's/^/    /'
grep -qF "Copy: $victim" "$logUnix" && grep -qF "CreateFile: $document" "$logUnix" || e2e_fail "the log was not edited"

e2e_step "uninstall through the UninstallString command"
winpid=$(e2e_driver start "$commandLine")
e2e_driver --class '#32770' waitmsg "$caption" "Remove Norvane and all of its components?" 30 >/dev/null
e2e_driver answer "$caption" "&Yes" >/dev/null
summary=$(e2e_driver --class '#32770' waitmsg "$caption" "has been removed" 60)
e2e_screenshot summary >/dev/null
printf '%s\n' "$summary" | sed 's/^/    summary: /'
grep -qF "left alone because they are outside the Norvane folder" <<<"$summary" || e2e_fail "the summary does not say what was left alone"
grep -qF "$victim" <<<"$summary" || e2e_fail "the summary does not name $victim"
grep -qF "$document" <<<"$summary" || e2e_fail "the summary does not name $document"
e2e_driver answer "$caption" "OK" >/dev/null
status=$(e2e_driver waitexit "$winpid" 30)
[ "$status" = 4 ] || e2e_fail "uninstaller exit status $status, expected 4"

e2e_step "the victims stay; nothing of Norvane remains"
for path in "$victim" "$document"; do
  [ "$(cat "$(e2e_unix_path "$path")")" = "not the installation's"$'\r' ] || e2e_fail "$path was changed or removed"
done
for name in "${payload[@]}"; do ! exists "$dest\\$name" || e2e_fail "$dest\\$name is still there"; done
! exists "$log" || e2e_fail "the install log is still there"
! exists "$dest" || e2e_fail "$dest is still there"
for link in "${links[@]}"; do ! exists "$link" || e2e_fail "$link is still there"; done
! e2e_reg_exists "$uninstallKey" || e2e_fail "the uninstall entry is still there"
! e2e_reg_exists "$appPathKey" || e2e_fail "the application path is still there"

e2e_step "done"
e2e_log "uninstall confinement: all checks passed"
