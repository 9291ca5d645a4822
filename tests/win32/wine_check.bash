# Shared by the Wine checks of this folder (sourced, not run: ctest runs only the *.sh files here).
# After `source`, with SOURCE_DIR WORK_DIR [PROGRAM] as the script's arguments:
#   wine_check_init "$@"          src, work (made, absolute), exe (the given program or ""), wine; skip, fail
#   wine_check_program TARGET COMPILER
#                                 when no program was given, builds TARGET with the win64 preset into
#                                 WORK_DIR/build (skipped without COMPILER); exe is then its absolute path
#   wine_check_prefix             a fresh prefix in WORK_DIR/prefix, its server stopped on exit

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

wine_check_init() {
  src=$(cd "$1" && pwd)
  work=$2
  exe=${3:-}
  wine=/usr/lib/wine/wine64
  [ -x "$wine" ] || skip "no $wine"
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
}

wine_check_program() {
  local target=$1 compiler=$2
  if [ -z "$exe" ]; then
    command -v "$compiler" >/dev/null || skip "no $compiler"
    (cd "$src" && cmake --preset win64 -B "$work/build" >"$work/configure.log" 2>&1) ||
      { cat "$work/configure.log"; fail "configure"; }
    cmake --build "$work/build" --target "$target" -j2 >"$work/build.log" 2>&1 ||
      { tail -40 "$work/build.log"; fail "build"; }
    exe=$work/build/bin/$target.exe
  fi
  [ -f "$exe" ] || fail "no $exe"
  exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
}

wine_check_prefix() {
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  trap '"${wine%/*}/wineserver" -k >/dev/null 2>&1 || true' EXIT
}
