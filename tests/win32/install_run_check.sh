#!/usr/bin/env bash
# Runs install_run_check.exe under Wine: the installation run over the real file system, into folders
# with read-only, hidden, system and open files, a file in the way of a folder, an older read-only
# backup, names that differ only in case or are another file's short name, and an uninstaller in use.
# Usage: install_run_check.sh SOURCE_DIR WORK_DIR [install_run_check.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine or the MinGW compiler is missing.
set -euo pipefail
# shellcheck source=wine_check.bash
source "$(dirname "$0")/wine_check.bash"
wine_check_start install_run_check x86_64-w64-mingw32-g++-win32 "$@"
wine_check_boot
tool check
grep -qx 'all ok' "$work/check.out" || fail "installation run checks"
echo "installation run checks passed"
