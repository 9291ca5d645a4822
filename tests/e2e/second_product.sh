#!/usr/bin/env bash
# e2e architectures: win32 win64
# A second product from the same setup program, changed through its product file alone: Quillmate FTP
# 3.1 (tests/e2e/fixtures/quillmate: other name, caption, destination, executable Quill.exe, Custom
# edition, no SendTo shortcut, no ftp handler, publisher, version and web address; a caption and a file
# "Über.txt" outside ASCII, written in code page 1252, the prefix's own). The Windows build of setuppack
# (setuppack.exe, under Wine) builds its setup from the stub setup.exe; the setup is driven through every
# page; then
#   - no text of the wizard says Norvane: the account page asks for the Quillmate server, the finish
#     page offers "Run Quillmate now"; the wizard's caption reads "Quillmäte";
#   - the files, the install log, the registry entries and the shortcuts name Quillmate and Quill.exe,
#     never Norvane; the log lists no data files of Norvane's; "Über.txt" is installed under that
#     Windows name;
#   - the uninstall entry carries the Apps & Features values: publisher, version, web address, icon,
#     folder, the size in KB of the payload expanded, NoModify and NoRepair (the last three numbers);
#   - the setup program's version information names Quillmate (windres reads it back);
#   - the uninstall entry's own command line removes it again, in boxes captioned "Quillmate Uninstall":
#     nothing of the product remains (files, links, keys) and nothing else differs from before the
#     installation, the uninstaller in the Windows directory aside (it cannot remove itself).
# Every Windows program here, setuppack.exe, the stub, the uninstaller and the driver, is of one
# architecture, ARCH: win32 (the programs that ship, under the 32-bit Wine) or win64.
# Usage: second_product.sh [WORKDIR [ARCH]]   (ARCH win32 or win64, default win64); E2E_BIN names the
# folder with the programs of ARCH. SETUPPACK may name a native setuppack to use instead of setuppack.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
arch=${2:-win64}
e2e_init "${1:-$here/../../build/$arch/e2e-work/second_product}" "$arch"
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the $arch preset)"
  e2e_expect_arch "$E2E_BIN/$program"
done
fixture=$here/fixtures/quillmate
# No menu entries for the shortcuts (e2e_init keeps Wine's home inside the work directory).
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

e2e_start_xvfb
e2e_new_prefix
# The product's texts and names are in 1252; a prefix of another ANSI code page shows other letters.
acp=$(e2e_reg_query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' ACP) || acp="(none)"
[ "$acp" = 1252 ] || e2e_fail "the prefix's ANSI code page is $acp, not 1252 (Wine takes it from the locale)"

e2e_step "build Quillmate's setup with setuppack build"
bin=$E2E_WORK/bin
mkdir -p "$bin"
cp "$E2E_BIN/Norvane.exe" "$bin/Quill.exe"
cp "$E2E_BIN/unnorv.exe" "$bin/unnorv.exe"
setup=$E2E_WORK/QuillmateSetup.exe
e2e_build_setup "$fixture/product.ini" "$bin" "$setup"
tr -d '\r' <"$E2E_WORK/build.out" | sed 's/^/    /'
e2e_expect_arch "$setup"

e2e_step "the setup program's version information"
windres=$([ "$arch" = win32 ] && echo i686 || echo x86_64)-w64-mingw32-windres
if command -v $windres >/dev/null; then
  $windres -i "$setup" -O rc 2>/dev/null | tr -d '\r' >"$E2E_WORK/setup.rc" || e2e_fail "windres cannot read $setup"
  for value in '"ProductName", "Quillmate"' '"FileDescription", "Quillmate Setup"' '"ProductVersion", "3.1"' \
    '"CompanyName", "Quillmate Software"'; do
    grep -qF "VALUE $value" "$E2E_WORK/setup.rc" || e2e_fail "the version information has no $value"
  done
  grep -q '^ *PRODUCTVERSION 3, *1, *0, *0' "$E2E_WORK/setup.rc" || e2e_fail "the fixed product version is not 3.1.0.0"
else
  e2e_log "no $windres: version information not checked"
fi

user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
profile="C:\\users\\$user"
programs="$profile\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
sendto="$profile\\AppData\\Roaming\\Microsoft\\Windows\\SendTo"
desktop="$profile\\Desktop"
dest='C:\Program Files\Quillmate FTP'
payload=(Quill.exe Quill.hlp README.TXT history.txt Über.txt)
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmate'
appPathKey='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Quill.exe'
ftpKey='HKCR\ftp\shell\open\command'

# What the prefix holds: every file and link (through the profile's links to $HOME), and the registry.
snapshot() {  # snapshot NAME
  (cd "$WINEPREFIX/drive_c" && find -L . -path './windows/temp' -prune -o -path "./users/$user/Temp" -prune -o \
    -path "./users/$user/AppData/Local/Temp" -prune -o -type f -print | sort) >"$E2E_WORK/$1.files"
  e2e_export_software "$1"
}
e2e_step "snapshot of the fresh prefix"
snapshot before
ftpBefore=$(e2e_reg_query "$ftpKey" "") || ftpBefore="(none)"
! grep -qi quill "$E2E_WORK/before.files" "$E2E_WORK/before.HKLM.txt" "$E2E_WORK/before.HKCU.txt" ||
  e2e_fail "the fresh prefix knows Quillmate already"

wizard="Quillmäte FTP 3.1 Setup"  # found by that caption only when the setup reads it as these letters
drive() { e2e_driver --class TfrmSetup "$@"; }
e2e_step "welcome page"
e2e_start "$setup"
pid=$E2E_LAST_PID
drive wait "$wizard" 60 >/dev/null
e2e_driver --class TfrmMain wait "$wizard" 10 >/dev/null
drive dump "$wizard" >"$E2E_WORK/wizard.dump"
grep -q "Welcome to the Quillmate Setup program.  This program will install Quillmate on your computer." \
  "$E2E_WORK/wizard.dump" || e2e_fail "the welcome text does not name Quillmate"
# Every page's controls are there, shown or not: none says Norvane.
! grep -i norvane "$E2E_WORK/wizard.dump" || e2e_fail "a text of the wizard names Norvane (above)"
e2e_screenshot 1-welcome >/dev/null
drive click "$wizard" "&Next >>" >/dev/null

e2e_step "account page of the Custom edition"
drive wait "$wizard" 10 >/dev/null
e2e_wait_for 10 "the account page" bash -c \
  "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'visible=1 .*text=\"Username:\"'"
grep -q 'text="&Next >>"' <<<"$(drive dump "$wizard" | grep 'enabled=0')" || e2e_fail "Next is enabled on an empty account page"
grep -q 'visible=1 .*text="Enter your username and password for the Quillmate server"' <<<"$(drive dump "$wizard")" ||
  e2e_fail "the account page does not ask for the Quillmate server"
drive settext "$wizard" class=Edit:0 anna >/dev/null
drive settext "$wizard" class=Edit:1 secret >/dev/null
e2e_screenshot 2-account >/dev/null
drive click "$wizard" "&Next >>" >/dev/null

e2e_step "path page"
e2e_wait_for 10 "the path page" bash -c \
  "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'class=TDirLabel .*visible=1'"
shown=$(drive text "$wizard" class=TDirLabel)
[ "$shown" = "$dest" ] || e2e_fail "the path page shows $shown, not $dest"
e2e_screenshot 3-path >/dev/null
drive click "$wizard" "&Next >>" >/dev/null

e2e_step "questions: create the folder, no backup, shortcuts"
e2e_driver --class '#32770' waitmsg Confirm "does not exist" 30 | grep -qF "$dest" || e2e_fail "the folder question names another folder"
e2e_driver answer Confirm "&Yes" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "backup replaced files" 30 >/dev/null
e2e_driver answer Confirm "&No" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "Create shortcuts" 120 >/dev/null
e2e_driver answer Confirm "&Yes" >/dev/null

e2e_step "finish page"
e2e_wait_for 60 "the finish page" bash -c \
  "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'visible=1 enabled=1 text=\"Finish\"'"
drive dump "$wizard" >"$E2E_WORK/finish.dump"
grep -q "Quillmate has been successfully installed on your computer." "$E2E_WORK/finish.dump" ||
  e2e_fail "the finish text does not name Quillmate"
grep -q 'visible=1 .*text="Run Quillmate now"' "$E2E_WORK/finish.dump" || e2e_fail "the finish page does not offer \"Run Quillmate now\""
! grep -i norvane "$E2E_WORK/finish.dump" || e2e_fail "a text of the finish page names Norvane (above)"
e2e_screenshot 4-finish >/dev/null
drive click "$wizard" "Finish" >/dev/null
e2e_wait_exit "$pid" 30
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup exit status $E2E_EXIT_STATUS"

exists() { [ -e "$(e2e_unix_path "$1")" ]; }
e2e_step "installed files"
for name in "${payload[@]}"; do exists "$dest\\$name" || e2e_fail "$dest\\$name is missing"; done
cmp -s "$(e2e_unix_path "$dest\\Quill.exe")" "$bin/Quill.exe" || e2e_fail "Quill.exe differs from its source"
for name in Quill.hlp README.TXT history.txt Über.txt; do
  cmp -s "$(e2e_unix_path "$dest\\$name")" "$fixture/docs/$name" || e2e_fail "$name differs from its source"
done
# By its Windows name too: cmd's listing of the folder, which it writes in the ANSI code page.
e2e_wine 60 cmd /c dir /b "$dest" >"$E2E_WORK/dest.dir" 2>&1 </dev/null || e2e_fail "cmd /c dir /b $dest"
iconv -f CP1252 -t UTF-8 "$E2E_WORK/dest.dir" | tr -d '\r' >"$E2E_WORK/dest.txt" || e2e_fail "cmd's listing is not 1252"
sed 's/^/    dir: /' "$E2E_WORK/dest.txt"
grep -qx 'Über.txt' "$E2E_WORK/dest.txt" || e2e_fail "cmd does not list Über.txt in $dest"
exists 'C:\windows\unnorv.exe' || e2e_fail "the uninstaller is not in the Windows directory"

e2e_step "install log"
log="$dest\\install.log"
# The setup writes the log in the ANSI code page.
iconv -f CP1252 -t UTF-8 "$(e2e_unix_path "$log")" | tr -d '\r' >"$E2E_WORK/install.log"
sed 's/^/    /' "$E2E_WORK/install.log"
{
  echo "AppName: Quillmate"
  for name in "${payload[@]}"; do echo "Copy: $dest\\$name"; done
  echo 'RegKey: Software\Microsoft\Windows\CurrentVersion\App Paths\Quill.exe'
  echo "CreateFile: $programs\\Quillmate.lnk"
  echo "CreateFile: $desktop\\Quillmate.lnk"
} >"$E2E_WORK/install.expected"
sed '1d;$d' "$E2E_WORK/install.log" | diff "$E2E_WORK/install.expected" - >&2 || e2e_fail "the install log differs (above)"
! grep -i norvane "$E2E_WORK/install.log" || e2e_fail "the log names Norvane (above)"

e2e_step "registry"
[ "$(e2e_reg_query "$uninstallKey" DisplayName)" = Quillmate ] || e2e_fail "DisplayName"
commandLine=$(e2e_reg_query "$uninstallKey" UninstallString) || e2e_fail "no UninstallString"
[ "$commandLine" = "\"C:\\windows\\unnorv.exe\" $log" ] || e2e_fail "UninstallString is $commandLine"
quietLine=$(e2e_reg_query "$uninstallKey" QuietUninstallString) || e2e_fail "no QuietUninstallString"
[ "$quietLine" = "\"C:\\windows\\unnorv.exe\" /S $log" ] || e2e_fail "QuietUninstallString is $quietLine"
[ "$(e2e_reg_query "$appPathKey" "")" = "$dest\\Quill.exe" ] || e2e_fail "application path"
[ "$(e2e_reg_query "$appPathKey" Path)" = "$dest" ] || e2e_fail "application path's Path"
[ "$(e2e_reg_query "$ftpKey" "" || echo "(none)")" = "$ftpBefore" ] || e2e_fail "the ftp handler changed (RegisterExt=False)"
snapshot installed
! grep -qi norvane "$E2E_WORK/installed.HKLM.txt" "$E2E_WORK/installed.HKCU.txt" || e2e_fail "a registry entry names Norvane"

e2e_step "Apps & Features values of the uninstall entry"
# The size: every file of the payload expanded, in KB rounded up.
bytes=$(cat "$bin/Quill.exe" "$fixture"/docs/* "$bin/unnorv.exe" | wc -c)
kb=$(( (bytes + 1023) / 1024 ))
# As reg export writes them: strings quoted (backslashes and quotes escaped), numbers as dword:<8 hex
# digits>.
esc() { printf '%s' "$1" | sed 's/\\/\\\\/g; s/"/\\"/g'; }
KEY="[HKEY_LOCAL_MACHINE\\${uninstallKey#HKLM\\}]" awk 'tolower($0) == tolower(ENVIRON["KEY"]) { on = 1; next }
  /^\[/ { on = 0 } on && NF' "$E2E_WORK/installed.HKLM.txt" | sort >"$E2E_WORK/entry.txt"
{
  echo '"DisplayIcon"="'"$(esc "$dest\\Quill.exe")"'"'
  echo '"DisplayName"="Quillmate"'
  echo '"DisplayVersion"="3.1"'
  printf '"EstimatedSize"=dword:%08x\n' "$kb"
  echo '"InstallLocation"="'"$(esc "$dest")"'"'
  echo '"NoModify"=dword:00000001'
  echo '"NoRepair"=dword:00000001'
  echo '"Publisher"="Quillmate Software"'
  echo '"UninstallString"="'"$(esc "$commandLine")"'"'
  echo '"QuietUninstallString"="'"$(esc "$quietLine")"'"'
  echo '"URLInfoAbout"="https://quillmate.example/"'
} | sort >"$E2E_WORK/entry.expected"
sed 's/^/    /' "$E2E_WORK/entry.txt"
diff "$E2E_WORK/entry.expected" "$E2E_WORK/entry.txt" >&2 || e2e_fail "the uninstall entry's values differ (above)"
e2e_log "EstimatedSize: $kb KB for $bytes bytes"

e2e_step "shortcuts"
for link in "$programs\\Quillmate.lnk" "$desktop\\Quillmate.lnk"; do
  exists "$link" || e2e_fail "$link is missing"
  lnkinfo "$(e2e_unix_path "$link")" | tr -d '\r' >"$E2E_WORK/lnk.txt"
  printf '    %s\n' "$link" && sed -n 's/^\t*\(Local path\|Description\|Working directory\)/      \1/p' "$E2E_WORK/lnk.txt"
  grep -qE "Local path[[:space:]]*: C:.Program Files.Quillmate FTP.Quill.exe$" "$E2E_WORK/lnk.txt" || e2e_fail "$link: target"
  grep -qE "Description[[:space:]]*: Quillmate$" "$E2E_WORK/lnk.txt" || e2e_fail "$link: description"
done
! exists "$sendto\\Quillmate.lnk" || e2e_fail "a SendTo shortcut although ShortcutSendTo=False"
! grep -qi 'norvane.*\.lnk$' "$E2E_WORK/installed.files" || e2e_fail "a shortcut named Norvane"

e2e_step "uninstall through the UninstallString command"
winpid=$(e2e_driver start "$commandLine")
e2e_driver --class '#32770' waitmsg "Quillmate Uninstall" "Remove Quillmate and all of its components?" 30 >/dev/null
e2e_screenshot 5-uninstall >/dev/null
e2e_driver answer "Quillmate Uninstall" "&Yes" >/dev/null
summary=$(e2e_driver --class '#32770' waitmsg "Quillmate Uninstall" "has been removed" 30)
printf '%s\n' "$summary" | sed 's/^/    summary: /'
grep -q "Quillmate has been removed from your computer." <<<"$summary" || e2e_fail "the summary does not name Quillmate"
! grep -qi norvane <<<"$summary" || e2e_fail "the summary names Norvane"
e2e_driver answer "Quillmate Uninstall" "OK" >/dev/null
[ "$(e2e_driver waitexit "$winpid" 30)" = 0 ] || e2e_fail "uninstaller exit status"

e2e_step "nothing of Quillmate remains, nothing else changed"
snapshot after
diff "$E2E_WORK/before.files" "$E2E_WORK/after.files" >"$E2E_WORK/files.diff" || true
sed 's/^/    /' "$E2E_WORK/files.diff"
[ "$(grep '^[<>]' "$E2E_WORK/files.diff" || true)" = "> ./windows/unnorv.exe" ] ||
  e2e_fail "files differ from before the installation (above)"
! exists "$dest" || e2e_fail "$dest is still there"
for hive in HKLM HKCU; do
  ! grep -qi quill "$E2E_WORK/after.$hive.txt" || e2e_fail "$hive\\Software still names Quillmate"
  diff "$E2E_WORK/before.$hive.txt" "$E2E_WORK/after.$hive.txt" >"$E2E_WORK/$hive.diff" || {
    sed 's/^/    /' "$E2E_WORK/$hive.diff"
    e2e_fail "$hive\\Software differs from before the installation (above)"
  }
done

e2e_step "done"
e2e_log "second product: all checks passed"
