#!/usr/bin/env bash
# Signed setup programs, with osslsigncode and a self-signed certificate made here: a built setup signs
# and verifies (signature intact, hash and checksum right) and list/test/extract read it through the
# certificate table after its sections; built again over itself, or from a signed stub, the tool drops the
# old signature, says so once and writes the bytes an unsigned stub gives, which sign and verify again. A
# certificate table that other bytes follow is refused, naming the stub, and nothing is written.
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") work=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/pe" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
for program in osslsigncode openssl; do
  command -v $program >/dev/null || fail "$program is missing (scripts/install-deps.sh installs it)"
done

# A throwaway vendor certificate, as a PEM pair and as PKCS#12.
openssl req -x509 -newkey rsa:2048 -nodes -keyout vendor.key -out vendor.crt -days 2 -subj '/CN=Quillmate Test Vendor' \
  2>openssl.log || { cat openssl.log; fail "openssl req"; }
openssl pkcs12 -export -inkey vendor.key -in vendor.crt -out vendor.p12 -passout pass:secret 2>>openssl.log ||
  { cat openssl.log; fail "openssl pkcs12"; }
sign_p12() { osslsigncode sign -pkcs12 vendor.p12 -pass secret -n Quillmate -in "$1" -out "$2" >sign.log 2>&1 || { cat sign.log; fail "sign $1"; }; }
sign_pem() { osslsigncode sign -certs vendor.crt -key vendor.key -n Quillmate -in "$1" -out "$2" >sign.log 2>&1 || { cat sign.log; fail "sign $1"; }; }
# verify FILE: the signature holds, the file's hash is the signed one, and its checksum is right.
verify() {
  osslsigncode verify -CAfile vendor.crt -in "$1" >verify.log 2>&1 || { cat verify.log; fail "osslsigncode verify $1"; }
  grep -q '^Signature verification: ok' verify.log && ! grep -qi 'invalid PE checksum\|MISMATCH' verify.log ||
    { cat verify.log; fail "verification of $1"; }
}
unsigned() { ! osslsigncode verify -CAfile vendor.crt -in "$1" >verify.log 2>&1; }

mkdir -p payload/docs bin
for i in $(seq 300); do printf 'MZ the program, line %d\r\n' "$i"; done >payload/Quill.exe
head -c 30000 /dev/urandom >payload/docs/noise.bin
printf 'MZ uninstaller' >bin/unnorv.exe
cat >quill.ini <<'EOF'
[Setup]
ProgramName=Quillmate
ExeName=Quill.exe
[Files]
Method=lh5
Source=payload
Source=bin/unnorv.exe
EOF

"$tool" build quill.ini --stub "$fixtures/probe64.exe" -o Setup.exe >build.txt
! grep -q signature build.txt || fail "an unsigned stub's build speaks of a signature: $(cat build.txt)"
sign_p12 Setup.exe Signed.exe
verify Signed.exe

# The archive is read from the signed setup as from the unsigned one.
"$tool" list Setup.exe >list-unsigned.txt
"$tool" list Signed.exe >list-signed.txt
diff list-unsigned.txt list-signed.txt || fail "list differs for the signed setup"
grep -q ' docs\\noise.bin$' list-signed.txt || fail "list: $(cat list-signed.txt)"
"$tool" test Signed.exe | grep -qx '3 entries tested, 0 failed' || fail "test of the signed setup"
"$tool" extract -C out Signed.exe >/dev/null
cmp out/Quill.exe payload/Quill.exe && cmp out/docs/noise.bin payload/docs/noise.bin && cmp out/unnorv.exe bin/unnorv.exe ||
  fail "files extracted from the signed setup differ"

# expect_dropped OUTPUT: the build said, once, that it dropped the signature; OUTPUT is the unsigned build.
expect_dropped() {
  [ "$(grep -c signature build.txt)" = 1 ] &&
    grep -qx "setuppack: removed the stub's Authenticode signature; sign $1 again" build.txt ||
    fail "the build did not say it dropped the signature: $(cat build.txt)"
  cmp "$1" Setup.exe || fail "$1 differs from the build with the unsigned stub"
  unsigned "$1" || fail "$1 still verifies as signed"
}

# Built again over the signed setup (it is its own stub), then signed again.
cp Signed.exe Again.exe
"$tool" build quill.ini --stub Again.exe -o Again.exe >build.txt
expect_dropped Again.exe
sign_pem Again.exe Again-signed.exe
verify Again-signed.exe

# A signed stub gives the same setup as the unsigned one.
sign_pem "$fixtures/probe64.exe" stub-signed.exe
verify stub-signed.exe
"$tool" build quill.ini --stub stub-signed.exe -o FromSigned.exe >build.txt
expect_dropped FromSigned.exe
sign_p12 FromSigned.exe FromSigned-signed.exe
verify FromSigned-signed.exe
"$tool" test FromSigned-signed.exe >/dev/null

# Bytes after the certificate table are not cut: the build stops and writes nothing.
cp Signed.exe Appended.exe
printf 'vendor data after the signature' >>Appended.exe
set +e
"$tool" build quill.ini --stub Appended.exe -o Refused.exe >build.txt 2>err.txt; status=$?
set -e
[ $status -eq 1 ] || fail "exit $status for a stub with bytes after its certificate table"
grep -qx "setuppack: stub \"Appended.exe\": PE image has 31 bytes after its certificate table (Authenticode signature); removing the signature would cut them" err.txt ||
  fail "message: $(cat err.txt)"
[ ! -e Refused.exe ] || fail "output written for a refused stub"
echo "signed setup: all checks passed"
