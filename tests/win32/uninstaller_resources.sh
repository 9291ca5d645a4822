#!/usr/bin/env bash
# The uninstaller's own resources in the built program, for both Windows presets: the manifest asks for
# administrator rights (requireAdministrator, no UI access), version information names unnorv.exe, and
# the DLL search is confined to the system directory (the program looks up SetDefaultDllDirectories).
# Usage: uninstaller_resources.sh SOURCE_DIR WORK_DIR [unnorv.exe...]
# Without programs, unnorv is built with the win32 and win64 presets into WORK_DIR/build-<preset>.
# Exits 77 (skipped) when wrestool (icoutils) or the MinGW compilers are missing.
set -euo pipefail
src=$(cd "$1" && pwd)
work=$2
shift 2

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
command -v wrestool >/dev/null || skip "no wrestool (icoutils)"
mkdir -p "$work"

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  for preset in win32 win64; do
    compiler=$([ $preset = win32 ] && echo i686 || echo x86_64)-w64-mingw32-g++-win32
    command -v "$compiler" >/dev/null || skip "no $compiler"
    build=$work/build-$preset
    (cd "$src" && cmake --preset $preset -B "$build" >"$work/configure-$preset.log" 2>&1) || fail "configure $preset"
    cmake --build "$build" --target unnorv -j2 >"$work/build-$preset.log" 2>&1 ||
      { tail -40 "$work/build-$preset.log"; fail "build $preset"; }
    programs+=("$build/bin/unnorv.exe")
  done
fi

for exe in "${programs[@]}"; do
  [ -f "$exe" ] || fail "no $exe"
  echo "$exe"
  manifest=$(wrestool -x --raw --type=24 --name=1 "$exe") || fail "$exe: no manifest resource (type 24, name 1)"
  grep -q '<requestedExecutionLevel level="requireAdministrator" uiAccess="false"/>' <<<"$manifest" ||
    fail "$exe: the manifest does not ask for administrator rights: $manifest"
  grep -q 'name="Setuppack.Uninstall"' <<<"$manifest" || fail "$exe: the manifest is not the uninstaller's"
  grep -q '<dpiAware[^>]*>true/pm</dpiAware>' <<<"$manifest" && grep -q '<dpiAwareness[^>]*>PerMonitorV2, PerMonitor</dpiAwareness>' <<<"$manifest" ||
    fail "$exe: the manifest does not declare per-monitor dpi awareness: $manifest"
  version=$(wrestool -x --raw --type=16 "$exe" | tr -d '\0') || fail "$exe: no version information"
  grep -q 'OriginalFilenameunnorv.exe' <<<"$version" || fail "$exe: the version information does not name unnorv.exe"
  grep -q 'FileDescriptionUninstall' <<<"$version" || fail "$exe: the version information has no description"
  grep -qa 'SetDefaultDllDirectories' "$exe" || fail "$exe: the DLL search is not confined"
  echo "    manifest requireAdministrator and per-monitor dpi aware, version information, DLL search confined"
done
echo "uninstaller resources checked"
