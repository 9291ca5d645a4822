# Shared by the Wine checks of this folder (sourced, not run: ctest runs only the *.sh files here).
# After `source`, with SOURCE_DIR WORK_DIR [PROGRAM] as the script's arguments:
#   wine_check_init "$@"          src, work (made, absolute), exe (the given program or ""), wine; skip, fail
#   wine_check_program TARGET COMPILER
#                                 when no program was given, builds TARGET with the win64 preset into
#                                 WORK_DIR/build (skipped without COMPILER); exe is then its absolute path
#   wine_check_prefix             a fresh prefix in WORK_DIR/prefix, its server stopped on exit
#   wine_check_start TARGET COMPILER SOURCE_DIR WORK_DIR [PROGRAM]
#                                 the three above, in that order
#   wine_check_boot               boots the prefix (no display needed)
#   tool NAME ARGS...             the program with ARGS in WORK_DIR: its output in WORK_DIR/NAME.out (read
#                                 through the command in the array tool_text, cat unless set; carriage
#                                 returns dropped) and shown indented; its exit status in $status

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

wine_check_start() {
  local target=$1 compiler=$2
  shift 2
  wine_check_init "$@"
  wine_check_program "$target" "$compiler"
  wine_check_prefix
}

wine_check_boot() {
  "$wine" wineboot -i >"$work/wineboot.log" 2>&1 </dev/null || { cat "$work/wineboot.log"; fail "wineboot"; }
}

tool_text=(cat)
tool() {
  local name=$1
  shift
  set +e
  (cd "$work" && "$wine" "$exe" "$@" >"$work/$name.raw" 2>&1 </dev/null)
  # shellcheck disable=SC2034  # status is read by the calling script
  status=$?
  set -e
  "${tool_text[@]}" <"$work/$name.raw" | tr -d '\r' >"$work/$name.out"
  sed "s/^/    $name: /" "$work/$name.out"
}
