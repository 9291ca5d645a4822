#!/usr/bin/env bash
# Builds the 64-bit Windows programs and runs the end-to-end tests under Wine: every tests/e2e/*.sh
# (lib.sh and this script aside), or only those named (without .sh). One at a time, each with its own
# Xvfb display and Wine prefix, each bounded. Exits 1 when a test fails, 77 when Wine or Xvfb is missing.
# E2E_BUILD_DIR: the win64 build directory (default build/win64); the tests' files go to its e2e-work/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"

for tool in /usr/lib/wine/wine64 /usr/lib/wine/wineserver64 Xvfb import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "e2e: $tool is missing; install Wine, Xvfb and ImageMagick (scripts/install-deps.sh)" >&2
    exit 77
  fi
done

build=${E2E_BUILD_DIR:-$root/build/win64}
echo "e2e: building the win64 preset in $build"
cmake --preset win64 -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
export E2E_BIN=$build/bin
work=$build/e2e-work
mkdir -p "$work"

tests=()
if [ $# -gt 0 ]; then
  for name in "$@"; do tests+=("$here/$name.sh"); done
else
  for script in "$here"/*.sh; do
    case "$(basename "$script")" in lib.sh | run.sh) ;; *) tests+=("$script") ;; esac
  done
fi

failed=()
for script in "${tests[@]}"; do
  name=$(basename "$script" .sh)
  [ -f "$script" ] || { echo "e2e: no test $script" >&2; failed+=("$name"); continue; }
  started=$(date +%s)
  status=0
  timeout --kill-after=10 300 bash "$script" "$work/$name" >"$work/$name.log" 2>&1 || status=$?
  seconds=$(($(date +%s) - started))
  if [ $status -eq 0 ]; then
    echo "e2e: PASS $name (${seconds} s)"
  else
    echo "e2e: FAIL $name (status $status, ${seconds} s); the end of $work/$name.log:"
    tail -n 30 "$work/$name.log" | sed 's/^/    /'
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "e2e: ${#failed[@]} of ${#tests[@]} failed: ${failed[*]}"
  exit 1
fi
echo "e2e: all ${#tests[@]} passed"
