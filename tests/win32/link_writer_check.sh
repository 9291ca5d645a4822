#!/usr/bin/env bash
# Writes a shell link and registry values with the Windows platform layer under Wine, and checks the
# .lnk file with lnkinfo (liblnk-utils): target, description, working directory.
# Usage: link_writer_check.sh SOURCE_DIR WORK_DIR [link_writer_check.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine, the MinGW compiler or lnkinfo is missing.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine_check.bash
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.bash"
command -v lnkinfo >/dev/null || skip "no lnkinfo"
wine_check_start link_writer_check x86_64-w64-mingw32-g++-win32 "$@"
run() {
  if [ -n "${DISPLAY:-}" ]; then "$wine" "$@"; else xvfb-run -a "$wine" "$@"; fi
}
# Runs the check program with its output (carriage returns dropped) shown and kept in WORK_DIR/$1.out.
check() {
  local name=$1
  shift
  run "$exe" "$@" >"$work/$name.raw" 2>&1 || true
  tr -d '\r' <"$work/$name.raw" | tee "$work/$name.out"
}

run wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; fail "wineboot"; }
drive_c=$WINEPREFIX/drive_c
mkdir -p "$drive_c/Program Files/Norvane" "$drive_c/links"
printf 'MZ' >"$drive_c/Program Files/Norvane/norvane.exe"

echo "--- registry"
check registry registry
grep -qx 'all ok' "$work/registry.out" || fail "registry checks"

echo "--- link"
check link link 'C:\links\Norvane.lnk' 'C:\Program Files\Norvane\norvane.exe' Norvane
grep -qx 'status 0x00000000' "$work/link.out" || fail "link status"
lnk=$drive_c/links/Norvane.lnk
[ -f "$lnk" ] || fail "no link file"
lnkinfo "$lnk" | tr -d '\r' | tee "$work/lnkinfo.out"
expect() { grep -Eq "$1" "$work/lnkinfo.out" || fail "lnkinfo lacks: $1"; }
expect 'Description[[:space:]]*:[[:space:]]*Norvane$'
expect 'Working directory[[:space:]]*:[[:space:]]*C:\\Program Files\\Norvane\\$'
expect 'Contains an icon location string'
expect 'Icon location[[:space:]]*:[[:space:]]*$'
expect 'Icon index[[:space:]]*:[[:space:]]*0$'
expect 'Local path[[:space:]]*:[[:space:]]*C:\\Program Files\\Norvane\\norvane\.exe$'

echo "--- overlong link path"
long='C:\links\'$(printf 'x%.0s' $(seq 1 251))'.lnk'  # 9 + 251 + 4 = 264 characters
check long link "$long" 'C:\Program Files\Norvane\norvane.exe' Norvane
grep -qx 'status 0x00000000' "$work/long.out" && fail "an overlong link path was saved"
[ -z "$(find "$drive_c/links" -name 'xxxx*')" ] || fail "an overlong link file exists"
echo "link writer checks passed"
