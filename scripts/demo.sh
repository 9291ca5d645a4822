#!/usr/bin/env bash
# The main job: builds everything and shows setuppack at work on a sample.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh all
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
tool=$PWD/build/release/bin/setuppack

work=$PWD/build/demo && rm -rf "$work" && mkdir -p "$work" && cd "$work"
cp "$tool" sample.bin
for method in non rle; do
  "$tool" encode -v -m $method sample.bin sample.$method
  "$tool" decode -v -m $method -s "$(stat -c %s sample.bin)" sample.$method sample.$method.out
  cmp sample.bin sample.$method.out && echo "$method: round trip of $(stat -c %s sample.bin) bytes ok"
done
