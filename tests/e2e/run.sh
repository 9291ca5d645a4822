#!/usr/bin/env bash
# Builds the Windows programs and runs the end-to-end tests under Wine: every tests/e2e/*.sh (lib.sh and
# this script aside) for each architecture it names, or only the tests named: NAME (all its
# architectures) or NAME.ARCH. A test names its architectures in a header line
#   # e2e architectures: win32 win64
# (none: win64 only) and gets the architecture as its second argument: SCRIPT WORKDIR ARCH.
#
# For each architecture in use this builds its preset (win32 and/or win64), for win32 sets up the
# 32-bit Wine (scripts/wine32-setup.sh, once per machine), and boots one Wine prefix that every test of
# that architecture copies. Then the tests run one at a time, each with its own Xvfb display and copy of
# the prefix, each bounded; the time of each goes to build/e2e-times.txt.
# Exits 1 when a test fails, 77 when Wine or Xvfb is missing.
# E2E_BUILD_ROOT: the folder of the build directories win32/ and win64/ (default build); a test's files
# go to ARCH/e2e-work/NAME/ there.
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

builds=${E2E_BUILD_ROOT:-$root/build}
mkdir -p "$builds"
builds=$(cd "$builds" && pwd)
times=$builds/e2e-times.txt

# The architectures a test script runs for, from its header line.
architectures() {
  local line
  line=$(sed -n 's/^# e2e architectures: *//p' "$1" | head -n 1)
  echo "${line:-win64}"
}

# The runs asked for, as "NAME ARCH" lines.
runs=()
add_runs() {  # add_runs NAME [ARCH]
  local script=$here/$1.sh arch
  if [ ! -f "$script" ]; then
    echo "e2e: no test $script" >&2
    runs+=("$1 missing")
    return
  fi
  for arch in $(architectures "$script"); do
    [ -z "${2:-}" ] || [ "$2" = "$arch" ] || continue
    runs+=("$1 $arch")
  done
  [ -z "${2:-}" ] || [[ " ${runs[*]} " == *" $1 $2 "* ]] || { echo "e2e: $1 does not run for $2" >&2; runs+=("$1 missing"); }
}
if [ $# -gt 0 ]; then
  for name in "$@"; do
    case "$name" in *.win32 | *.win64) add_runs "${name%.*}" "${name##*.}" ;; *) add_runs "$name" ;; esac
  done
else
  for script in "$here"/*.sh; do
    case "$(basename "$script")" in lib.sh | run.sh) ;; *) add_runs "$(basename "$script" .sh)" ;; esac
  done
fi

# Architectures whose preparation failed, with the reason.
declare -A broken=()

# Builds the preset of an architecture, sets up its Wine and boots the prefix its tests copy.
prepare() {  # prepare ARCH
  local arch=$1 build=$builds/$1 started log
  started=$(date +%s)
  if [ "$arch" = win32 ]; then
    echo "e2e: setting up the 32-bit Wine (scripts/wine32-setup.sh)"
    E2E_WINE32_DIR=$("$root/scripts/wine32-setup.sh") || { broken[$arch]="the 32-bit Wine cannot be set up"; return; }
    export E2E_WINE32_DIR
  fi
  echo "e2e: building the $arch preset in $build"
  cmake --preset "$arch" -B "$build" >/dev/null
  cmake --build "$build" -j "$(nproc)" || { broken[$arch]="the $arch build failed"; return; }
  mkdir -p "$build/e2e-work"
  log=$build/e2e-work/prefix-template.log
  echo "e2e: booting the $arch Wine prefix that the $arch tests copy"
  if ! timeout --kill-after=10 600 bash -c 'source "$1/lib.sh" && e2e_init "$2" "$3" && e2e_prepare_template' \
      prepare "$here" "$build/e2e-work/prefix-template" "$arch" >"$log" 2>&1; then
    tail -n 20 "$log" | sed 's/^/    /'
    broken[$arch]="the $arch prefix could not be booted (see $log)"
    return
  fi
  echo "e2e: $arch ready in $(($(date +%s) - started)) s"
}

declare -A prepared=()
for run in "${runs[@]}"; do
  arch=${run#* }
  [ "$arch" = missing ] || [ -n "${prepared[$arch]:-}" ] || { prepare "$arch"; prepared[$arch]=1; }
done

# A test of the 32-bit programs runs them under emulation: it gets more time.
limit() { if [ "$1" = win32 ]; then echo 1800; else echo 300; fi; }

failed=()
: >"$times"
for run in "${runs[@]}"; do
  name=${run% *} arch=${run#* }
  [ "$arch" != missing ] || { failed+=("$name"); continue; }
  if [ -n "${broken[$arch]:-}" ]; then
    echo "e2e: FAIL $name.$arch: ${broken[$arch]}"
    failed+=("$name.$arch")
    continue
  fi
  build=$builds/$arch
  work=$build/e2e-work/$name
  started=$(date +%s)
  status=0
  E2E_BIN=$build/bin E2E_PREFIX_TEMPLATE=$build/e2e-work/prefix-template \
    timeout --kill-after=10 "$(limit "$arch")" bash "$here/$name.sh" "$work" "$arch" >"$work.log" 2>&1 || status=$?
  seconds=$(($(date +%s) - started))
  if [ $status -eq 0 ]; then
    echo "e2e: PASS $name.$arch (${seconds} s)"
    printf '%s.%s %d s\n' "$name" "$arch" "$seconds" >>"$times"
  else
    echo "e2e: FAIL $name.$arch (status $status, ${seconds} s); the end of $work.log:"
    printf '%s.%s %d s (failed)\n' "$name" "$arch" "$seconds" >>"$times"
    tail -n 30 "$work.log" | sed 's/^/    /'
    failed+=("$name.$arch")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "e2e: ${#failed[@]} of ${#runs[@]} failed: ${failed[*]}"
  exit 1
fi
echo "e2e: all ${#runs[@]} passed"
