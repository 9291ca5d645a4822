#!/usr/bin/env bash
# A signed product installs from a signed setup, the way a vendor ships it: the product's program and
# the uninstaller are signed with osslsigncode (a self-signed certificate made here), the Windows
# setuppack.exe builds the setup from a signed stub (and says that it dropped the stub's signature), the
# setup is signed and verifies; under Wine it then installs through the whole wizard, and the installed
# program and the uninstaller in the Windows directory are the signed files, their signatures intact.
# Usage: signed_setup.sh [WORKDIR]; E2E_BIN names the folder with the win64 programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_init "${1:-$here/../../build/win64/e2e-work/signed_setup}" win64
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the win64 preset)"
done
for program in osslsigncode openssl; do
  command -v $program >/dev/null || e2e_fail "$program is missing (scripts/install-deps.sh installs it)"
done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
e2e_start_xvfb
e2e_new_prefix

e2e_step "a throwaway vendor certificate"
cd "$E2E_WORK"
openssl req -x509 -newkey rsa:2048 -nodes -keyout vendor.key -out vendor.crt -days 2 -subj '/CN=Tern Test Vendor' \
  >openssl.log 2>&1 || { cat openssl.log; e2e_fail "openssl req"; }
sign() {  # sign IN OUT
  osslsigncode sign -certs vendor.crt -key vendor.key -n Tern -in "$1" -out "$2" >sign.log 2>&1 ||
    { cat sign.log; e2e_fail "osslsigncode sign $1"; }
}
verify() {  # verify FILE: signature and hash hold
  osslsigncode verify -CAfile vendor.crt -in "$1" >verify.log 2>&1 && grep -q '^Signature verification: ok' verify.log ||
    { cat verify.log; e2e_fail "osslsigncode verify $1"; }
}

e2e_step "sign the program and the uninstaller, build from a signed stub, sign the setup"
mkdir -p bin payload
sign "$E2E_BIN/Norvane.exe" bin/Tern.exe
sign "$E2E_BIN/unnorv.exe" bin/unnorv.exe
sign "$E2E_BIN/setup.exe" stub-signed.exe
printf 'Tern readme\r\n' >payload/readme.txt
cat >product.ini <<'EOF'
[Setup]
ProgramName=Tern
CaptionName=Tern 1.0
TargetPath=%\Tern
ExeName=Tern.exe
Custom=False
RegisterExt=False
[Files]
Method=lzh
Source=bin/Tern.exe
Source=payload
Source=bin/unnorv.exe
EOF
e2e_wine 120 "$E2E_BIN/setuppack.exe" build "Z:$E2E_WORK/product.ini" --stub "Z:$E2E_WORK/stub-signed.exe" \
  -o "Z:$E2E_WORK/Setup-unsigned.exe" >build.out 2>&1 </dev/null || { cat build.out; e2e_fail "setuppack.exe build"; }
tr -d '\r' <build.out | sed 's/^/    /'
tr -d '\r' <build.out | grep -qx "setuppack: removed the stub's Authenticode signature; sign Z:$E2E_WORK/Setup-unsigned.exe again" ||
  e2e_fail "the build did not say that it dropped the stub's signature"
sign Setup-unsigned.exe Setup.exe
verify Setup.exe

wizard="Tern 1.0 Setup"
dest='C:\Program Files\Tern'
e2e_step "install with the signed setup"
e2e_start "$E2E_WORK/Setup.exe"
pid=$E2E_LAST_PID
e2e_driver --class TfrmSetup wait "$wizard" 60 >/dev/null
e2e_driver --class TfrmSetup click "$wizard" "&Next >>" >/dev/null
e2e_wait_for 10 "the path page" bash -c \
  "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'class=TDirLabel .*visible=1'"
e2e_driver --class TfrmSetup click "$wizard" "&Next >>" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "does not exist" 30 >/dev/null
e2e_driver answer Confirm "&Yes" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "backup replaced files" 30 >/dev/null
e2e_driver answer Confirm "&No" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "Create shortcuts" 120 >/dev/null
e2e_driver answer Confirm "&No" >/dev/null
e2e_wait_for 60 "the finish page" bash -c \
  "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'visible=1 enabled=1 text=\"Finish\"'"
e2e_driver --class TfrmSetup check "$wizard" "Run Tern now" off >/dev/null
e2e_driver --class TfrmSetup check "$wizard" "View the README file now" off >/dev/null
e2e_driver --class TfrmSetup click "$wizard" "Finish" >/dev/null
e2e_wait_exit "$pid" 30
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup exit status $E2E_EXIT_STATUS"

e2e_step "the installed programs are the signed ones"
installed=$(e2e_unix_path "$dest\\Tern.exe")
uninstaller=$(e2e_unix_path 'C:\windows\unnorv.exe')
cmp -s "$installed" bin/Tern.exe || e2e_fail "$dest\\Tern.exe is not the signed program"
cmp -s "$uninstaller" bin/unnorv.exe || e2e_fail "C:\\windows\\unnorv.exe is not the signed uninstaller"
cmp -s "$(e2e_unix_path "$dest\\readme.txt")" payload/readme.txt || e2e_fail "readme.txt differs"
verify "$installed"
verify "$uninstaller"
e2e_log "signed setup: all checks passed"
