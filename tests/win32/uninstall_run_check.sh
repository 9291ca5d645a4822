#!/usr/bin/env bash
# Runs uninstall_run_check.exe under Wine: the uninstaller's run over the real file system and registry,
# on installations with read-only, hidden, system and open files, a running program, a folder where a
# file was, the user's files, a junction inside leading out, the folder replaced by a junction during
# the run, the install log read-only or open, and shortcuts read-only or open; a log whose folder is a
# junction to the root of C: is refused.
# Usage: uninstall_run_check.sh SOURCE_DIR WORK_DIR [uninstall_run_check.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine or the MinGW compiler is missing.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine_check.bash
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.bash"
wine_check_start uninstall_run_check x86_64-w64-mingw32-g++-win32 "$@"
wine_check_boot
# The junctions the cases move into place, each in a folder that is moved whole (Wine's MoveFile moves
# what a link leads to, not the link): Wine shows a Unix symbolic link to a folder as a junction. "in"
# becomes an installation's folder with a junction "away" in it leading to the "outside" beside it;
# "in" also holds a symbolic link "d.txt" to the file "d.txt" there. "swap" takes a case folder's place with a junction "Quirkapp" leading to its own "outside".
links=$WINEPREFIX/drive_c/UnQuirks/links
for n in 1 2 3; do
  mkdir -p "$links/in$n" "$links/swap$n/outside"
  ln -s ../outside "$links/in$n/away"
  ln -s ../outside/d.txt "$links/in$n/d.txt"
  ln -s outside "$links/swap$n/Quirkapp"
done
# A junction to the root of C: (links is C:\UnQuirks\links).
ln -s ../.. "$links/toroot"
# The Desktop, where the cases' shortcut is, a link to a folder outside the drive, as Wine makes the
# shell folders when the Unix home has them.
mkdir -p "$work/home-desktop"
for desktop in "$WINEPREFIX"/drive_c/users/*/Desktop; do
  [[ $desktop == */Public/* ]] && continue
  rm -rf "$desktop"
  ln -s "$work/home-desktop" "$desktop"
done
tool check
grep -qx 'all ok' "$work/check.out" || fail "uninstall run checks"
echo "uninstall run checks passed"
