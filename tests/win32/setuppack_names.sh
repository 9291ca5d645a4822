#!/usr/bin/env bash
# setuppack.exe and names outside ASCII under Wine, whose ANSI code page is 1252 here. The Windows tool
# finds files through std::filesystem (UTF-16) and opens them through the ANSI functions: create packs
# "Über.txt" and "Ördner\Ä€.txt" as 1252 bytes; list and extract without --code-page take the names'
# bytes as the system's, as the setup does; with --code-page they convert from that page to the system's
# and refuse a name the system's page cannot hold. File times a DOS date cannot hold are archived as the
# nearer end of what it holds, as setuppack on Linux does. Last, in a second prefix with the code page 932
# (a ja_JP.UTF-8 locale made with localedef, as double_byte_check.sh does), names whose characters have
# a second byte '\' or a letter: stored as 932 bytes, two names that differ only in such a byte are two
# files, and extract writes them and refuses a folder that is a link leading out, whatever its name.
# Usage: setuppack_names.sh SOURCE_DIR WORK_DIR [setuppack.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine or the MinGW compiler is missing.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine_check.bash
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.bash"
wine_check_start setuppack x86_64-w64-mingw32-g++-posix "$@"
wine_check_boot
"$wine" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP >"$work/acp.txt" 2>&1 </dev/null || true
grep -q 'ACP.*1252' "$work/acp.txt" || skip "the prefix's ANSI code page is not 1252: $(tr -d '\r' <"$work/acp.txt")"

# setuppack.exe's output is read as 1252 (see tool in wine_check.bash).
tool_text=(iconv -f CP1252 -t UTF-8)
holds() { LC_ALL=C grep -qaF -- "$(printf "$2")" "$1"; }
cd "$work"
rm -rf west nordic out-*
mkdir -p west/Ördner nordic
printf 'umlaut\n' >west/Über.txt
printf 'nested\n' >'west/Ördner/Ä€.txt'
printf 'nordic\n' >nordic/Ø.txt

echo "--- create and list in 1252"
tool create create -m non west.arc west
[ $status -eq 0 ] || fail "create west.arc"
holds west.arc '\xdcber.txt' || fail "Über.txt is not stored as 1252 bytes"
holds west.arc '\xd6rdner\\\xc4\x80.txt' || fail "Ördner\\Ä€.txt is not stored as 1252 bytes"
tool list list west.arc
grep -q ' Über\.txt$' list.out && grep -qF ' Ördner\Ä€.txt' list.out || fail "list does not show the names"

echo "--- extract writes the Windows names"
tool extract extract -C out-west west.arc
[ $status -eq 0 ] || fail "extract west.arc"
cmp west/Über.txt out-west/Über.txt && cmp 'west/Ördner/Ä€.txt' 'out-west/Ördner/Ä€.txt' || fail "extracted names"

echo "--- another code page: bytes as the system's, or converted with --code-page"
tool create-nordic create --code-page 1257 nordic.arc nordic  # Ø is 0xA8 in 1257, 0xD8 in 1252
[ $status -eq 0 ] || fail "create --code-page 1257"
holds nordic.arc '\xa8.txt' || fail "Ø.txt is not stored as 1257 bytes"
tool extract-bytes extract -C out-bytes nordic.arc
[ -f 'out-bytes/¨.txt' ] || fail "without --code-page the byte 0xA8 is not the system's ¨: $(ls out-bytes)"
tool extract-1257 extract --code-page 1257 -C out-1257 nordic.arc
cmp nordic/Ø.txt out-1257/Ø.txt || fail "extract --code-page 1257: $(ls out-1257)"
tool extract-1251 extract --code-page 1251 -C out-1251 west.arc  # 0xDC is Ь in 1251
[ $status -eq 1 ] && grep -q "the system's code page 1252 cannot hold this name" extract-1251.out ||
  fail "a name the system's code page cannot hold was not refused (status $status)"
[ ! -e out-1251 ] || [ -z "$(ls -A out-1251)" ] || fail "extract wrote files before refusing"

echo "--- times before 1980 and after 2107"
rm -rf dates && mkdir dates
touch -d '1975-06-15 12:00:00' dates/early.txt
touch -d '2050-06-15 12:00:00' dates/mid.txt
touch -d '2200-06-15 12:00:00' dates/late.txt
tool create-dates create -m non dates.arc dates
[ $status -eq 0 ] || fail "create dates.arc"
tool list-dates list dates.arc
# The middle one's hour depends on the prefix's time zone; the others are ends of the range.
grep -q '1980-01-01 00:00:00 .*early\.txt$' list-dates.out || fail "a time before 1980 is not 1980-01-01"
grep -q '2050-06-1[456] .*mid\.txt$' list-dates.out || fail "a time in the range is not kept"
grep -q '2107-12-31 23:59:58 .*late\.txt$' list-dates.out || fail "a time after 2107 is not 2107-12-31 23:59:58"

echo "--- the double-byte code page 932"
# The builder writes single-byte code pages only, so the 932 archive is made here in 1252 from the same
# bytes: ソ is 83 5C ("ƒ\\"), フ 83 74, ト 83 67, 表 95 5C ("•\\"); ヂ 83 61 ("ƒa") and ア 83 41 ("ƒA"),
# which create would refuse as one name, so "ƒB" is made and its byte changed.
rm -rf jp-1252 jp out-jp out-link outside-link
mkdir -p 'jp-1252/ƒ/ƒtƒg/•' jp/ソフト out-link outside-link
printf 'soft\n' >'jp-1252/ƒ/ƒtƒg/•/.txt'
printf 'soft\n' >'jp/ソフト/表.txt'
printf 'di\n' >jp-1252/ƒa.txt
printf 'di\n' >jp/ヂ.txt
printf 'a\n' >jp-1252/ƒB.txt
printf 'a\n' >jp/ア.txt
tool create-932 create -m non jp.arc jp-1252
[ $status -eq 0 ] || fail "create jp.arc"
LC_ALL=C perl -pi -e 's/\x83B\.txt/\x83A.txt/' jp.arc
holds jp.arc '\x83\x5c\x83\x74\x83\x67\x5c\x95\x5c.txt' && holds jp.arc '\x83\x61.txt' && holds jp.arc '\x83\x41.txt' ||
  fail "jp.arc does not hold the 932 names"
command -v localedef >/dev/null && [ -f /usr/share/i18n/locales/ja_JP ] || {
  echo "note: no localedef or ja_JP locale sources: 932 not checked"
  echo "setuppack names checks passed"
  exit 0
}
mkdir -p locale
localedef -i ja_JP -f UTF-8 locale/ja_JP.UTF-8 >localedef.log 2>&1 || { cat localedef.log; fail "localedef"; }
"${wine%/*}/wineserver" -k >/dev/null 2>&1 || true
export LOCPATH=$work/locale WINEPREFIX=$work/prefix-932
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null
rm -rf "$WINEPREFIX"
wine_check_boot
"$wine" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP >acp-932.txt 2>&1 </dev/null || true
grep -q 'ACP.*932' acp-932.txt || fail "the second prefix's ANSI code page is not 932: $(tr -d '\r' <acp-932.txt)"
tool_text=(iconv -f CP932 -t UTF-8)
tool list-932 list jp.arc
grep -qF ' ソフト\表.txt' list-932.out && grep -q ' ヂ\.txt$' list-932.out && grep -q ' ア\.txt$' list-932.out ||
  fail "list does not show the 932 names"
tool extract-932 extract -C out-jp jp.arc
[ $status -eq 0 ] || fail "extract jp.arc"
cmp 'jp/ソフト/表.txt' 'out-jp/ソフト/表.txt' && cmp jp/ヂ.txt out-jp/ヂ.txt && cmp jp/ア.txt out-jp/ア.txt ||
  fail "extracted names: $(find out-jp | tr '\n' ' ')"
ln -s ../outside-link 'out-link/ソフト'
tool extract-link extract -C out-link jp.arc
[ $status -eq 1 ] && grep -qF 'ソフト\表.txt" would be written outside the target directory, through the symbolic link "out-link\ソフト"' extract-link.out ||
  fail "a folder ソフト that is a link leading out was not refused (status $status)"
[ -z "$(ls -A outside-link)" ] || fail "extract wrote through the link: $(ls outside-link)"
echo "setuppack names checks passed"
