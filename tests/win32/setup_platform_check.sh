#!/usr/bin/env bash
# Runs setup_platform_check.exe under Wine: the clock's regional formats, the process environment, the
# event loop, the question boxes answered with Enter, Escape and the close box, and a program started from
# a quoted path with blanks.
# Usage: setup_platform_check.sh SOURCE_DIR WORK_DIR [setup_platform_check.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine or the MinGW compiler is missing.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
exe=${3:-}
wine=/usr/lib/wine/wine64

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
[ -x "$wine" ] || skip "no $wine"
mkdir -p "$work"
work=$(cd "$work" && pwd)

if [ -z "$exe" ]; then
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "no x86_64-w64-mingw32-g++-posix"
  (cd "$src" && cmake --preset win64 -B "$work/build" >"$work/configure.log" 2>&1) ||
    { cat "$work/configure.log"; fail "configure"; }
  cmake --build "$work/build" --target setup_platform_check -j2 >"$work/build.log" 2>&1 ||
    { tail -40 "$work/build.log"; fail "build"; }
  exe=$work/build/bin/setup_platform_check.exe
fi
[ -f "$exe" ] || fail "no $exe"

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
stop_wine() { "${wine%/*}/wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
run() {
  if [ -n "${DISPLAY:-}" ]; then "$wine" "$@"; else xvfb-run -a "$wine" "$@"; fi
}
run wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; fail "wineboot"; }
# The check answers its own question boxes; it gets five minutes at most.
if [ -n "${DISPLAY:-}" ]; then
  timeout 300 "$wine" "$exe" >"$work/check.raw" 2>&1 || true
else
  timeout 300 xvfb-run -a "$wine" "$exe" >"$work/check.raw" 2>&1 || true
fi
tr -d '\r' <"$work/check.raw" | tee "$work/check.out"
grep -qx 'all ok' "$work/check.out" || fail "platform checks"
echo "setup platform checks passed"
