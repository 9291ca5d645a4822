#!/usr/bin/env bash
# setuppack build: faults of the product file named by file and line, resources replaced rather than
# added when a setup program is built again, list/test/extract on the result, and the stub found beside
# the tool or in an installed tree without --stub.
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") work=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/pe" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p payload/docs bin
for i in $(seq 200); do printf 'MZ the program, line %d\r\n' "$i"; done > payload/Quill.exe
printf 'read me\r\n' > payload/README.TXT
head -c 20000 /dev/urandom > payload/docs/noise.bin
printf 'MZ uninstaller' > bin/unnorv.exe
setup='[Setup]
ProgramName=Quillmate
CaptionName=Quillmate 1.2
TargetPath=%\Quillmate
ExeName=Quill.exe
Custom=1'
files='[Files]
Method=lh5
Source=payload
Bin=bin
Source={bin}/unnorv.exe'
printf '%s\n%s\n' "$setup" "$files" > quill.ini

# expect_fault MESSAGE: `build bad.ini` fails with status 1 and the one line MESSAGE, writing nothing.
expect_fault() {
  set +e
  timeout 20 "$tool" build bad.ini --stub "$fixtures/probe64.exe" -o bad.exe > out.txt 2> err.txt; local status=$?
  set -e
  [ $status -eq 1 ] || fail "exit $status for: $1"
  [ "$(cat err.txt)" = "setuppack: $1" ] || fail "expected \"setuppack: $1\", got: $(cat err.txt)"
  [ ! -e bad.exe ] && ! ls bad.exe.* >/dev/null 2>&1 || fail "output written for: $1"
}
printf '%s\nColour=blue\n%s\n' "$setup" "$files" > bad.ini
expect_fault 'bad.ini:7: unknown setting Colour'
sed '/ProgramName/d' quill.ini > bad.ini
expect_fault 'bad.ini:1: [Setup] has no ProgramName='
sed '/ExeName/d' quill.ini > bad.ini
expect_fault 'bad.ini:1: [Setup] has no ExeName='
printf '%s\n%s\nSource=payload/MISSING.TXT\n' "$setup" "$files" > bad.ini
expect_fault 'bad.ini:12: no file or directory "payload/MISSING.TXT" (payload/MISSING.TXT)'
sed 's/^ExeName=.*/ExeName=Quill2.exe/' quill.ini > bad.ini
expect_fault 'bad.ini:5: the files of [Files] hold no "Quill2.exe" (ExeName)'

# count TYPE FILE: how many resources of TYPE the image holds, as wrestool lists them.
count() { wrestool -l "$2" | grep -c -- "--type='$1'" || true; }

"$tool" build quill.ini --stub "$fixtures/probe64.exe" -o Setup.exe > build.txt
grep -q '^Setup.exe: Quillmate 1.2, 4 files, ' build.txt || fail "summary: $(cat build.txt)"
[ "$(count TCOMPRESS Setup.exe)" = 1 ] && [ "$(count SETUPINI Setup.exe)" = 1 ] || fail "resources: $(wrestool -l Setup.exe)"
cp Setup.exe first.exe
# Built again on its own output (the stub is the setup program itself): still one of each, new data.
sed -i 's/^CaptionName=.*/CaptionName=Quillmate 1.3/' quill.ini
"$tool" build quill.ini --stub Setup.exe -o Setup.exe > /dev/null
[ "$(count TCOMPRESS Setup.exe)" = 1 ] && [ "$(count SETUPINI Setup.exe)" = 1 ] || fail "resources doubled: $(wrestool -l Setup.exe)"
[ "$(wrestool -l Setup.exe | wc -l)" = "$(wrestool -l first.exe | wc -l)" ] || fail "resource count changed"
wrestool -x --raw -t SETUPINI -n SETTINGS Setup.exe | tr -d '\r' > settings.ini
grep -qx 'CaptionName=Quillmate 1.3' settings.ini && grep -qx 'Custom=1' settings.ini && grep -qx 'ProgramName=Quillmate' settings.ini ||
  fail "settings resource: $(cat settings.ini)"

"$tool" list Setup.exe > list.txt
for name in 'Quill.exe' 'README.TXT' 'docs\\noise.bin' 'unnorv.exe'; do
  grep -q " $name\$" list.txt || fail "list has no $name: $(cat list.txt)"
done
grep -q ' lh5 .* Quill.exe$' list.txt && grep -q 'archive method LH5, in a setup program' list.txt || fail "method: $(cat list.txt)"

"$tool" test Setup.exe | grep -qx '4 entries tested, 0 failed' || fail "test of the setup program"
"$tool" extract -C out Setup.exe
cmp out/docs/noise.bin payload/docs/noise.bin && cmp out/unnorv.exe bin/unnorv.exe || fail "extracted files differ"

# A stub of the other architecture is refused.
set +e
"$tool" build quill.ini --arch win64 --stub "$fixtures/probe32.exe" -o wrong.exe 2> err.txt; status=$?
set -e
[ $status -eq 1 ] && grep -q 'is not a win64 program' err.txt && [ ! -e wrong.exe ] || fail "32-bit stub as win64: $(cat err.txt)"

# Without --stub: the installed tree's share/setuppack/stubs, and beside the tool before that.
mkdir -p inst/bin inst/share/setuppack/stubs
cp "$tool" inst/bin/setuppack
cp "$fixtures/probe64.exe" inst/share/setuppack/stubs/setup-win64.exe
inst/bin/setuppack build quill.ini --arch win64 -o found.exe > build.txt
grep -q "stub $work/inst/bin/../share/setuppack/stubs/setup-win64.exe\$\|stub $work/inst/share/setuppack/stubs/setup-win64.exe\$" build.txt ||
  fail "installed stub not used: $(cat build.txt)"
mkdir inst/bin/stubs && cp "$fixtures/probe64.exe" inst/bin/stubs/setup-win64.exe
inst/bin/setuppack build quill.ini --arch win64 -o found.exe > build.txt
grep -q "stub $work/inst/bin/stubs/setup-win64.exe\$" build.txt || fail "stub beside the tool not used: $(cat build.txt)"
"$tool" test found.exe > /dev/null
echo "build: all checks passed"
