#!/usr/bin/env bash
# Runs setup_platform_check.exe under Wine: the clock's regional formats, the process environment, the
# event loop, the question boxes answered with Enter, Escape and the close box, a program started from
# a quoted path with blanks, files written through their temporary files, at paths near MAX_PATH too,
# and file times in the local time of their own day (in Europe/Berlin).
# Usage: setup_platform_check.sh SOURCE_DIR WORK_DIR [setup_platform_check.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine, Xvfb or the MinGW compiler is missing.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
exe=${3:-}

skip() { echo "SKIP: $*"; exit 77; }
[ -x /usr/lib/wine/wine64 ] || skip "no Wine"
command -v Xvfb >/dev/null || skip "no Xvfb"
# shellcheck source=../e2e/lib.sh
source "$src/tests/e2e/lib.sh"
e2e_init "$work"

if [ -z "$exe" ]; then
  command -v x86_64-w64-mingw32-g++-win32 >/dev/null || skip "no x86_64-w64-mingw32-g++-win32"
  e2e_step "build setup_platform_check.exe"
  (cd "$src" && cmake --preset win64 -B "$E2E_WORK/build" >"$E2E_WORK/configure.log" 2>&1) || e2e_fail "configure"
  cmake --build "$E2E_WORK/build" --target setup_platform_check -j2 >"$E2E_WORK/build.log" 2>&1 ||
    { tail -40 "$E2E_WORK/build.log"; e2e_fail "build"; }
  exe=$E2E_WORK/build/bin/setup_platform_check.exe
fi
[ -f "$exe" ] || e2e_fail "no $exe"

# The file time checks need a time zone with daylight-saving time.
export TZ=Europe/Berlin
e2e_start_xvfb
e2e_new_prefix
# A link to the Windows folder, which Wine shows as a junction.
ln -s windows "$WINEPREFIX/drive_c/check-to-windows"
e2e_step "run the checks"
e2e_wine 300 "$exe" >"$E2E_WORK/check.raw" 2>&1 </dev/null || true
tr -d '\r' <"$E2E_WORK/check.raw" | tee "$E2E_WORK/check.out"
grep -qx 'all ok' "$E2E_WORK/check.out" || e2e_fail "platform checks"
echo "setup platform checks passed"
