#!/usr/bin/env bash
# Installs, by Debian package name and only when missing, everything the builds and tests use.
# Usage: scripts/install-deps.sh [core|all|bench]   (default: all, what the tests need; bench adds the
# comparison tools that only the benchmarks run by hand use)
set -euo pipefail

core=(build-essential cmake ninja-build pkg-config git
      g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32
      libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
      clang libclang-rt-14-dev)
extra=(lhasa jlha-utils default-jre-headless default-jdk-headless
       wine wine64 xvfb xauth imagemagick liblnk-utils icoutils xdotool
       osslsigncode openssl locales fonts-ipafont-gothic)
bench=(nsis eatmydata strace)

want=("${core[@]}")
case "${1:-all}" in
  core) ;;
  all) want+=("${extra[@]}") ;;
  bench) want+=("${extra[@]}" "${bench[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [core|all|bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
