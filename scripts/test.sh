#!/usr/bin/env bash
# Runs every test: native unit and command-line tests, the same under the address and
# undefined-behaviour sanitizers, the threaded archive tests under the thread sanitizer, the fuzz targets
# briefly, both Windows builds compiled, and the end-to-end tests under Wine (tests/e2e/run.sh): the
# wizard walk and the second product with the shipped 32-bit programs (under the 32-bit Wine of
# scripts/wine32-setup.sh, set up once per machine) and with the 64-bit ones, the rest with the 64-bit.
# Installs what it needs first. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh all

jobs=$(nproc)
step() { printf '\n=== %s ===\n' "$*"; }

for preset in native asan; do
  step "build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  step "test $preset"
  # The end-to-end tests (label e2e) run once, below, through tests/e2e/run.sh; the Windows programs'
  # Wine checks (wine.*) run with the native build only, as sanitizers do not reach into Wine.
  exclude=()
  [ "$preset" = asan ] && exclude=(-E '^wine\.')
  ctest --preset "$preset" -j "$jobs" -LE e2e "${exclude[@]}"
done

# The archivers compress files on worker threads: their tests run again under the thread sanitizer.
step "thread sanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target unit_tests
ctest --preset tsan -j "$jobs" -R '^(ArchiveFiles|ArchiveVerbs|BuildProduct)\.'

if ls tests/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
  step "fuzz"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
  scripts/run-fuzzers.sh build/fuzz/bin 20
fi

for preset in win32 win64; do
  step "build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

if [ -x tests/e2e/run.sh ]; then
  step "end to end under Wine"
  tests/e2e/run.sh
fi
step "all tests passed"
