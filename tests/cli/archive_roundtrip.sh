#!/usr/bin/env bash
# create / list / test / extract round trip over several MB of real files with every method: contents,
# read-only bits and modification times come back, and `test` passes.
set -euo pipefail
tool=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# About 6 MB of programs, libraries and texts of this machine, in a tree with subdirectories.
mkdir -p src/bin src/lib src/doc/deep
budget=$((6 * 1024 * 1024)) total=0
add() {  # add FILE DIR
  local size; size=$(stat -Lc %s "$1")
  [ "$size" -gt 0 ] && [ "$size" -lt $((2 * 1024 * 1024)) ] && [ $((total + size)) -le $budget ] || return 0
  cp -L "$1" "$2/" 2>/dev/null && total=$((total + size))
}
for f in /usr/bin/*; do [ -f "$f" ] && add "$f" src/bin; [ $total -ge $((budget / 3)) ] && break; done
for f in /usr/lib/x86_64-linux-gnu/*.so.*; do [ -f "$f" ] && add "$f" src/lib; [ $total -ge $((2 * budget / 3)) ] && break; done
for f in /usr/share/common-licenses/* /usr/share/doc/*/copyright; do [ -f "$f" ] && add "$f" src/doc/deep; done
printf '' > src/doc/empty.txt            # an empty file in the middle of the archive
printf 'read only\n' > src/doc/ro.txt && chmod a-w src/doc/ro.txt
touch -d '2001-11-14 11:33:02' src/doc/ro.txt
[ $total -ge $((4 * 1024 * 1024)) ] || fail "only $total bytes of real files found"
count=$(find src -type f | wc -l)

for method in non rle lzh lh5; do
  "$tool" create -m $method "a-$method.arc" src/bin src/lib src/doc
  "$tool" list "a-$method.arc" > list.txt
  grep -q "$count entries, archive method ${method^^}" list.txt || fail "$method list: $(tail -1 list.txt)"
  grep -q '2001-11-14 11:33:02 R--A .*ro.txt$' list.txt || fail "$method: ro.txt's date or attributes"
  grep -q ' deep\\' list.txt || fail "$method: relative names with backslashes"
  "$tool" test "a-$method.arc" > test.txt || fail "$method test: $(cat test.txt)"
  grep -q "^$count entries tested, 0 failed$" test.txt || fail "$method test summary"
  rm -rf out && "$tool" extract -C out "a-$method.arc"
  # The directories' files all land in one tree (their relative names), so compare file by file.
  for f in $(cd src && find . -type f); do
    rel=${f#./*/}
    cmp "src/$f" "out/$rel" || fail "$method: $rel differs"
  done
  [ "$(stat -c %A out/ro.txt)" = "-r--r--r--" ] || fail "$method: read-only bit lost: $(stat -c %A out/ro.txt)"
  [ "$(stat -c %Y out/ro.txt)" = "$(stat -c %Y src/doc/ro.txt)" ] || fail "$method: modification time"
  [ -f out/empty.txt ] || fail "$method: empty file in the middle"
  chmod -R u+w out
done
ls -l a-*.arc >&2
# The LZ methods compress real files well below their size; RLE and NON never grow them by more than headers.
size() { stat -c %s "$1"; }
[ "$(size a-lzh.arc)" -lt $(( $(size a-non.arc) * 3 / 4 )) ] || fail "lzh barely compresses"
[ "$(size a-lh5.arc)" -lt $(( $(size a-non.arc) * 3 / 4 )) ] || fail "lh5 barely compresses"
[ "$(size a-rle.arc)" -le "$(size a-non.arc)" ] || fail "rle grew the archive"

# A locked archive needs its key for test and extract.
"$tool" create -m lzh --key 12345 locked.arc src/doc
"$tool" list locked.arc | grep -q '\* ro.txt$' || fail "locked marker"
set +e
"$tool" test locked.arc > test.txt; status=$?
set -e
[ $status -eq 4 ] && grep -q 'File locked -- valid key required' test.txt || fail "test without key ($status)"
"$tool" test --key 12345 locked.arc > /dev/null || fail "test with key"
rm -rf out && "$tool" extract --key 12345 -C out locked.arc && cmp src/doc/ro.txt out/ro.txt || fail "locked extract"
chmod -R u+w out
echo OK
