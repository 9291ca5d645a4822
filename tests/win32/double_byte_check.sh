#!/usr/bin/env bash
# Runs double_byte_check.exe under Wine with the ANSI code page 932 (Japanese): destinations whose names
# hold characters with a second byte '\' or '|', checked from the folder rule to the uninstall. Wine takes
# its code page from the locale, so a ja_JP.UTF-8 locale is made into WORK_DIR with localedef.
# Usage: double_byte_check.sh SOURCE_DIR WORK_DIR [double_byte_check.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine, the MinGW compiler or the Japanese locale's sources are missing.
set -euo pipefail
# shellcheck source=wine_check.bash
source "$(dirname "$0")/wine_check.bash"
wine_check_start double_byte_check x86_64-w64-mingw32-g++-win32 "$@"
command -v localedef >/dev/null || skip "no localedef"
[ -f /usr/share/i18n/locales/ja_JP ] || skip "no ja_JP locale sources"
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >"$work/localedef.log" 2>&1 ||
  { cat "$work/localedef.log"; fail "localedef"; }
# For Wine, which reads LOCPATH; this shell cannot switch to the locale and would say so.
export LOCPATH=$work/locale
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null
wine_check_boot
tool check
grep -qx 'all ok' "$work/check.out" || fail "double-byte path checks"
echo "double-byte path checks passed"
