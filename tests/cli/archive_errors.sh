#!/usr/bin/env bash
# Damaged, foreign and dangerous input: one line with the component's message, a non-zero exit, no
# crash or hang, no half-written archive, and nothing written for a refused entry.
set -euo pipefail
tool=$1 work=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/pe" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# expect STATUS MESSAGE COMMAND...: the command exits with STATUS (any non-zero for "nz") and its
# stderr is exactly one line holding MESSAGE.
expect() {
  local want=$1 message=$2; shift 2
  set +e
  timeout 20 "$tool" "$@" > out.txt 2> err.txt; local status=$?
  set -e
  [ $status -ne 124 ] || fail "hang: $*"
  [ $status -lt 128 ] || fail "crash ($status): $*"
  if [ "$want" = nz ]; then [ $status -ne 0 ] || fail "exit 0: $*"; else [ $status -eq "$want" ] || fail "exit $status: $*"; fi
  [ "$(wc -l < err.txt)" -eq 1 ] || fail "not one line: $* -> $(cat err.txt)"
  grep -qF -- "$message" err.txt || fail "message of $*: $(cat err.txt)"
}
# patch FILE OFFSET BYTES(as printf escapes)
patch() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

mkdir src && printf 'first file\n' > src/a.txt && head -c 3000 /dev/zero | tr '\0' 'b' > src/b.txt
"$tool" create -m non good.arc src/a.txt src/b.txt

# A foreign file and a wrong archive type.
head -c 100 /dev/urandom > noise.bin && printf 'XX' | dd of=noise.bin conv=notrunc status=none
expect nz "Can't recognize compressed file header" list noise.bin
expect nz "Can't recognize compressed file header" test noise.bin
expect nz "Can't recognize compressed file header" extract -C x noise.bin
cp good.arc type.arc && patch type.arc 12 '\002'
expect nz "Archive type must be caMulti" list type.arc
cp good.arc method.arc && patch method.arc 5 'lzh'
expect nz 'Unrecognized compression method: "lzh" in header' list method.arc
[ ! -e x ] || fail "extract of a foreign file made its directory"

# Cut inside the second entry's data, and a negative stored size: damaged, named, no hang.
head -c 100 good.arc > cut.arc
expect nz 'Archive damaged at entry "b.txt"' list cut.arc
grep -q ' a.txt$' out.txt || fail "entries before the damage are listed"
expect nz 'Archive damaged at entry "b.txt"' test cut.arc
expect nz 'Archive damaged at entry "b.txt"' extract -C cut cut.arc
[ -z "$(ls cut 2>/dev/null)" ] || fail "extract of a damaged archive wrote files"
second=$((21 + 25 + 5 + 11))
cp good.arc negative.arc && patch negative.arc $((second + 12)) '\366\377\377\377'
expect nz 'Archive damaged at entry "b.txt"' list negative.arc
expect nz 'Archive damaged at entry "b.txt"' test negative.arc

# Sizes that cannot be, refused by list, test and extract before anything is written. Offsets: the
# archive header's total at 8; an entry header's expanded size at 8 and stored size at 12 from its start.
le32() { printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
first=21
"$tool" create -m lzh small.arc src/a.txt
craft() {  # craft NAME BASE PATCHES... (each OFFSET:VALUE, a 32-bit little-endian value)
  local name=$1 base=$2; shift 2
  cp "$base" "$name.arc"
  for p in "$@"; do patch "$name.arc" "${p%%:*}" "$(le32 "${p#*:}")"; done
}
craft huge small.arc "8:2147483647" "$((first + 8)):2147483647"
craft negative-size good.arc "$((first + 8)):-5"
craft total-short good.arc "8:5000"
craft total-over good.arc "8:100"
head -c $((second + 10)) good.arc > header-cut.arc
while read -r name message; do
  for verb in list test "extract -C out-$name"; do
    expect nz "$message" $verb "$name.arc"
  done
  [ -z "$(ls "out-$name" 2>/dev/null)" ] || fail "$name: extract wrote $(ls "out-$name")"
done <<'TABLE'
huge Archive damaged at entry "a.txt": 11 stored bytes cannot expand to 2147483647
negative-size Archive damaged at entry "a.txt": its expanded size is negative
total-short Archive damaged after entry "b.txt": the archive ends before its total size is reached
total-over Archive damaged at entry "b.txt": the entries add up to more than the archive's total size
header-cut Archive damaged after entry "a.txt": the archive ends before its total size is reached
TABLE

# An entry whose stored data runs out long before its claimed size (within what its data could code):
# the expansion stops as soon as the decoder has fetched every stored byte, with well under 1 MB written.
head -c 60000 /dev/urandom | base64 > src/text.txt  # packs to about three quarters
"$tool" create -m lzh text.arc src/text.txt
stored=$(od -An -tu4 -j $((first + 12)) -N4 text.arc | tr -d ' ')
craft runs-out text.arc "8:$((stored * 40))" "$((first + 8)):$((stored * 40))"
expect 4 "1 problem found in runs-out.arc" test runs-out.arc
grep -qF 'FAIL  text.txt: Archive damaged at entry "text.txt": its stored data ends long before' out.txt ||
  fail "test line: $(cat out.txt)"
# Under a 1 MB limit on file sizes a run that wrote more would fail with a write error instead.
(ulimit -f 1024; trap '' XFSZ
 expect nz 'Archive damaged at entry "text.txt": its stored data ends long before' extract -C out-runs runs-out.arc)
[ -z "$(ls -A out-runs 2>/dev/null)" ] || fail "a stopped expansion left $(ls -A out-runs)"

# A bad checksum over an existing file: the file keeps its bytes and no temporary file stays.
mkdir mine && printf 'mine' > mine/b.txt
cp good.arc flipped-over.arc && patch flipped-over.arc $((second + 25 + 5 + 10)) 'c'
expect nz "Bad checksum during expansion" extract -C mine flipped-over.arc
[ "$(cat mine/b.txt)" = mine ] || fail "the existing file was overwritten"
[ -z "$(ls mine | grep -v '^[ab].txt$')" ] || fail "leftovers: $(ls mine)"

# A flipped stored byte: test names the entry and exits 4; extract reports the component's error.
cp good.arc flipped.arc && patch flipped.arc $((second + 25 + 5 + 10)) 'c'
expect 4 "1 problem found in flipped.arc" test flipped.arc
grep -q '^FAIL  b.txt: Bad checksum during expansion -- data may be invalid$' out.txt || fail "test line: $(cat out.txt)"
grep -q '^OK    a.txt$' out.txt || fail "the good entry passes"
expect nz "Bad checksum during expansion -- data may be invalid" extract -C flipped flipped.arc

# Entry names that climb out are refused before anything is written; a rooted name needs a flag.
printf 'evil' > src/xxxEVIL && "$tool" create -m non evil.arc src/a.txt src/xxxEVIL
patch evil.arc $((21 + 25 + 5 + 11 + 25)) '..\\'
"$tool" list evil.arc | grep -qF '..\EVIL' || fail "list shows the name as stored"
expect nz 'would leave the target directory' extract -C ev evil.arc
[ -z "$(ls ev 2>/dev/null)" ] && [ ! -e EVIL ] || fail "refused archive wrote files"
printf 'root' > src/xROOT && "$tool" create -m non rooted.arc src/xROOT
patch rooted.arc $((21 + 25)) '\\'
expect nz 'pass --allow-rooted' extract -C ro rooted.arc
[ -z "$(ls ro 2>/dev/null)" ] || fail "rooted entry written"

# A folder where a file is read is named as one.
mkdir -p folder.arc
expect 1 'Cannot read file "folder.arc". Is a directory' list folder.arc
expect 1 'Cannot open file "folder.arc". Is a directory' encode -m lzh folder.arc out.bin
expect 1 'Cannot open file "folder.arc". Is a directory' decode -m lzh -s 10 folder.arc out.bin
[ ! -e out.bin ] || fail "output written from a folder"

# create: a missing input leaves no archive and no temporary file behind; an existing archive survives,
# also when it is named among the inputs.
cp good.arc keep.arc
expect nz 'is not a file or directory' create keep.arc src/a.txt missing.txt
cmp good.arc keep.arc || fail "existing archive changed"
expect 1 '"keep.arc" is the file being written' create keep.arc keep.arc
expect 1 '"./keep.arc" is the file being written' create keep.arc src/a.txt ./keep.arc
cmp good.arc keep.arc || fail "existing archive replaced by one without it"
expect nz 'unknown method' create -m zip new.arc src/a.txt
mkdir dup && printf 'A' > dup/A.TXT && printf 'a' > src/a.TXT
expect nz 'two files would have the entry name' create new.arc src/a.txt dup/A.TXT
[ -z "$(ls new.arc* 2>/dev/null)" ] && [ -z "$(ls keep.arc.* 2>/dev/null)" ] || fail "leftovers: $(ls)"

# What a verb prints is its result: output that cannot be written fails the verb, naming the cause.
for verb in "list good.arc" "test good.arc" "encode -m lzh src/b.txt" "decode -m non -s 3000 src/b.txt"; do
  set +e; "$tool" $verb > /dev/full 2> err.txt; status=$?; set -e
  [ $status -eq 1 ] && [ "$(cat err.txt)" = 'setuppack: Cannot write standard output: No space left on device' ] ||
    fail "$verb into a full disk: exit $status, $(cat err.txt)"
done

# A setup program without an archive, and one whose resource is too short to hold entries.
expect nz 'holds no archive' list "$fixtures/probe64-bare.exe"
"$tool" list "$fixtures/probe64.exe" | grep -q '0 entries, archive method -, in a setup program' || fail "short resource"
# A file that starts with MZ but is no PE image.
printf 'MZ not really' > fake.exe
expect nz '' list fake.exe
echo OK
