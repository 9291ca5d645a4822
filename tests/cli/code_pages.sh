#!/usr/bin/env bash
# Entry names in a Windows code page. create converts names from UTF-8 (1252 unless --code-page says
# otherwise) and the archive holds that page's bytes; list, test and extract read them in 1252 or the
# page given and show and write them as UTF-8 again. Names a code page cannot hold are refused, with
# nothing written.
set -euo pipefail
tool=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

# holds ARCHIVE BYTES: the archive's stored bytes contain BYTES (printf escapes).
holds() { LC_ALL=C grep -qaF -- "$(printf "$2")" "$1"; }
# refused STATUS MESSAGE COMMAND...: the command fails with STATUS and says MESSAGE.
refused() {
  local status=$1 message=$2; shift 2
  set +e
  "$@" > out.txt 2> err.txt; local got=$?
  set -e
  [ $got -eq "$status" ] || fail "exit $got, not $status: $*: $(cat err.txt)"
  grep -qF -- "$message" err.txt || fail "no \"$message\" from $*: $(cat err.txt)"
}

# Western names, 1252 by default: "Über.txt" and a folder "Ördner" with "Ä€.txt" in it.
mkdir -p west/Ördner
printf 'umlaut\n' > west/Über.txt
printf 'nested\n' > 'west/Ördner/Ä€.txt'
"$tool" create -m non west.arc west
holds west.arc '\xdcber.txt' || fail "Über.txt is not stored as 1252 bytes"
holds west.arc '\xd6rdner\\\xc4\x80.txt' || fail "Ördner\\Ä€.txt is not stored as 1252 bytes"
! holds west.arc 'Über' || fail "a name is stored as UTF-8"
"$tool" list west.arc > list.txt
grep -q ' Über\.txt$' list.txt || fail "list: $(cat list.txt)"
grep -qF ' Ördner\Ä€.txt' list.txt || fail "list: $(cat list.txt)"
"$tool" test west.arc | grep -qF 'OK    Ördner\Ä€.txt' || fail "test does not name Ördner\\Ä€.txt"
"$tool" extract -C out west.arc
cmp west/Über.txt out/Über.txt || fail "extract: Über.txt"
cmp 'west/Ördner/Ä€.txt' 'out/Ördner/Ä€.txt' || fail "extract: Ördner/Ä€.txt"
# The same bytes read as another code page are that page's letters (0xDC is Ь in 1251).
"$tool" list --code-page 1251 west.arc | grep -q ' Ьber\.txt$' || fail "list --code-page 1251"

# Cyrillic names with --code-page 1251 round-trip.
mkdir -p cyr/Папка
printf 'file\n' > cyr/Папка/Файл.txt
"$tool" create -m lzh --code-page 1251 cyr.arc cyr
holds cyr.arc '\xcf\xe0\xef\xea\xe0\\\xd4\xe0\xe9\xeb.txt' || fail "Папка\\Файл.txt is not stored as 1251 bytes"
"$tool" list --code-page 1251 cyr.arc | grep -qF ' Папка\Файл.txt' || fail "list --code-page 1251 of the Cyrillic archive"
"$tool" extract --code-page 1251 -C outc cyr.arc
cmp cyr/Папка/Файл.txt outc/Папка/Файл.txt || fail "extract --code-page 1251"

# Names that the code page cannot hold: nothing is written.
refused 1 'file name "Папка\Файл.txt": "П" (U+041F) is not in code page 1252' "$tool" create bad.arc cyr
mkdir -p cjk && printf 'x' > cjk/日本.txt
refused 1 'file name "日本.txt": "日" (U+65E5) is not in code page 1252' "$tool" create bad.arc cjk
refused 1 'is not in code page 1251' "$tool" create --code-page 1251 bad.arc west
[ ! -e bad.arc ] && ! ls bad.arc.* >/dev/null 2>&1 || fail "an archive was written for a refused name"
refused 2 'code page 932 is not supported' "$tool" create --code-page 932 bad.arc west
refused 2 'code page 65001 is not supported' "$tool" list --code-page 65001 west.arc

# 0x81 is Ѓ in 1251 but no character in 1252: list shows U+FFFD, extract refuses before writing.
mkdir -p gap && printf 'g' > gap/Ѓ.txt && printf 'p' > plain.txt
"$tool" create --code-page 1251 gap.arc plain.txt gap
"$tool" list gap.arc | grep -q ' �\.txt$' || fail "list of a byte without a character"
refused 1 'byte 0x81 has no character in code page 1252; give the archive'"'"'s --code-page' \
  "$tool" extract -C outg gap.arc
[ ! -e outg/plain.txt ] || fail "extract wrote a file before refusing a name"
echo OK
