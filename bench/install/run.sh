#!/usr/bin/env bash
# The install benchmark: one payload of real files installed silently under the 64-bit Wine by our
# 64-bit setup.exe (LZH and LH5) and by a 64-bit NSIS installer (zlib and LZMA), side by side.
#
#   bench/install/run.sh [--runs N] [--megabytes M] [--work DIR] [--only NAME,...] [--no-build]
#                        [--max-load L] [--wrap 'COMMAND ...']
#
# Steps: builds setuppack and the payload helper (release preset) and the 64-bit stub, Norvane.exe,
# unnorv.exe and the e2e driver (win64 preset), unless --no-build; writes the payload (M megabytes of
# real files, default 32, with their paths, plus Norvane.exe as the product's program) and its checksum
# list; builds the installers setup-lzh, setup-lh5 (setuppack build, product file written here) and
# nsis-zlib, nsis-lzma (makensis, bench.nsi); boots one Wine prefix as the template. Then N rounds
# (default 5), each installing with every installer in turn (the order rotates from round to round),
# each install into a fresh copy of the template prefix: the wall time of the installer's process from
# start to exit, with `/S /D=C:\InstallBench`, after Wine's own processes for the prefix are up. After
# each install every payload file is compared with the checksum list; a missing or different file fails
# the benchmark. Each measurement is written with the machine's load average to WORK/results.tsv; the
# table (size, median and fastest wall time, ratios to nsis-zlib) is printed and kept in
# WORK/summary.txt. Work folder default: build/bench-install.
#
# Run by hand on a quiet machine (the load is printed with each measurement); never run by CI.
# --max-load L waits before each install until the 1-minute load average is at most L (at most 20
# minutes, then it measures anyway and says so). --wrap runs each installer under a command, for
# profiling: `eatmydata` (every file flush made a no-op: what the flushes cost), or
# `strace -f -c -w -o /tmp/%n.strace` (system calls with their wall time; %n is NAME-ROUND).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

runs=5
megabytes=32
work=$root/build/bench-install
only="nsis-zlib,nsis-lzma,setup-lzh,setup-lh5"
build=1
maxLoad=""
wrap=""
destination='C:\InstallBench'

usage() {
  sed -n 's/^#   //p' "$0" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?}; shift 2 ;;
    --megabytes) megabytes=${2:?}; shift 2 ;;
    --work) work=${2:?}; shift 2 ;;
    --only) only=${2:?}; shift 2 ;;
    --no-build) build=0; shift ;;
    --max-load) maxLoad=${2:?}; shift 2 ;;
    --wrap) wrap=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ && "$megabytes" =~ ^[1-9][0-9]*$ ]] || usage
IFS=, read -r -a installers <<<"$only"
for name in "${installers[@]}"; do
  case "$name" in nsis-zlib | nsis-lzma | setup-lzh | setup-lh5) ;; *) echo "unknown installer $name" >&2; usage ;; esac
done

for tool in makensis /usr/lib/wine/wine64 Xvfb sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench-install: $tool is missing (scripts/install-deps.sh bench)" >&2; exit 77; }
done

log() { printf '[bench-install %s] %s\n' "$(date +%H:%M:%S)" "$*"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# With --max-load: waits until the 1-minute load average is at most that, 20 minutes at most.
wait_for_quiet() {
  [ -n "$maxLoad" ] || return 0
  local waited=0
  while awk -v l="$(cut -d' ' -f1 /proc/loadavg)" -v m="$maxLoad" 'BEGIN { exit !(l > m) }'; do
    if [ $waited -ge 1200 ]; then
      log "load still $(load) after 20 minutes; measuring anyway"
      return 0
    fi
    sleep 15
    waited=$((waited + 15))
  done
}

release=$root/build/release
win64=$root/build/win64
if [ $build = 1 ]; then
  log "building setuppack and the payload helper (release), the 64-bit programs (win64)"
  [ -f "$release/CMakeCache.txt" ] || cmake --preset release -S "$root" >/dev/null
  cmake --build "$release" --target setuppack bench_install_payload
  [ -f "$win64/CMakeCache.txt" ] || cmake --preset win64 -S "$root" >/dev/null
  cmake --build "$win64" --target setup norvane unnorv e2e_driver
fi

mkdir -p "$work"
work=$(cd "$work" && pwd)
payload=$work/payload
checksums=$work/payload.sha256
installerDir=$work/installers

log "writing the payload ($megabytes MB of real files) to $payload"
rm -rf "$payload" "$installerDir"
mkdir -p "$installerDir"
payloadSays=$("$release/bin/bench_install_payload" "$payload" "$megabytes")
cp "$win64/bin/Norvane.exe" "$payload/Norvane.exe"
(cd "$payload" && find . -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0 sha256sum) >"$checksums"
payloadFiles=$(wc -l <"$checksums")
payloadBytes=$(find "$payload" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
log "payload: $payloadFiles files, $payloadBytes bytes (the helper said: $payloadSays, plus Norvane.exe)"

# The product file for one method: the payload folder (Norvane.exe is its program) and the uninstaller.
write_product() {  # write_product METHOD FILE
  cat >"$2" <<EOF
; The install benchmark's product: the payload folder's files, and the uninstaller.
[Setup]
ProgramName=InstallBench
CaptionName=InstallBench
TargetPath=%\\InstallBench
ExeName=Norvane.exe
Uninstaller=unnorv.exe
Custom=False
ShortcutDesktop=False
ShortcutSendTo=False
ShortcutStartMenu=True
RegisterExt=False

[Files]
Method=$1
Source=payload
Source={bin}/unnorv.exe
EOF
}

for name in "${installers[@]}"; do
  out=$installerDir/$name.exe
  case "$name" in
    setup-*)
      method=${name#setup-}
      write_product "$method" "$work/product-$method.ini"
      log "building $name.exe (setuppack build, Method=$method)"
      "$release/bin/setuppack" build "$work/product-$method.ini" -o "$out" --arch win64 \
        --stub "$win64/bin/setup.exe" --bin "$win64/bin"
      ;;
    nsis-*)
      log "building $name.exe (makensis, SetCompressor ${name#nsis-})"
      makensis -V2 -DCOMPRESSOR="${name#nsis-}" -DPAYLOAD="$payload" -DOUTFILE="$out" "$here/bench.nsi"
      ;;
  esac
done

# The template prefix, booted once; every install gets a fresh copy of it.
log "booting the template Wine prefix"
(
  # shellcheck source=../../tests/e2e/lib.sh
  source "$root/tests/e2e/lib.sh"
  E2E_BIN=$win64/bin
  e2e_init "$work/template" win64 >/dev/null
  e2e_prepare_template >/dev/null
)

# shellcheck source=../../tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
E2E_BIN=$win64/bin
e2e_init "$work/run" win64 >/dev/null
e2e_start_xvfb >/dev/null
export E2E_PREFIX_TEMPLATE=$work/template
results=$work/results.tsv
printf 'installer\tround\tseconds\tload1\tload5\tload15\tstatus\n' >"$results"

# Installs with one installer into a fresh prefix and appends its measurement to the results.
measure() {  # measure NAME ROUND
  local name=$1 round=$2 started ended status=0 target bad seconds
  e2e_new_prefix >/dev/null
  # Wine's own processes of the prefix (services, the desktop) start here, outside the measurement.
  e2e_wine_to "$E2E_WORK/warm.out" "$E2E_WORK/warm.err" 60 cmd /c exit || e2e_fail "Wine did not start in the prefix"
  sync
  wait_for_quiet
  local loadNow wrapper=()
  [ -z "$wrap" ] || read -r -a wrapper <<<"${wrap//%n/$name-$round}"
  loadNow=$(load)
  started=$EPOCHREALTIME
  e2e_bounded 300 "${wrapper[@]}" "$E2E_WINE" "$installerDir/$name.exe" /S "/D=$destination" \
    >"$E2E_WORK/$name.out" 2>"$E2E_WORK/$name.err" </dev/null || status=$?
  ended=$EPOCHREALTIME
  seconds=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.3f", b - a }')
  target=$(e2e_unix_path "$destination")
  bad=$payloadFiles
  if [ -d "$target" ]; then
    bad=$(cd "$target" && { sha256sum --quiet -c "$checksums" 2>/dev/null || true; } | wc -l)
  fi
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$round" "$seconds" "${loadNow// /$'\t'}" "$status" >>"$results"
  log "$name round $round: $seconds s, exit status $status, load $loadNow"
  # NSIS exits 0; the setup 0, or 5 when a file could not be replaced (which a fresh prefix never has).
  [ "$status" -eq 0 ] || e2e_fail "$name ended with status $status (see $E2E_WORK/$name.err)"
  [ "$bad" -eq 0 ] || e2e_fail "$name installed $bad of the $payloadFiles payload files wrongly or not at all"
  e2e_bounded 30 "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  e2e_bounded 30 "$E2E_WINESERVER" -w >/dev/null 2>&1 || true
  local pid
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  E2E_PIDS=()
  rm -rf "$WINEPREFIX"
}

log "measuring: $runs rounds of ${installers[*]}${wrap:+, each under $wrap}; load now $(load)"
count=${#installers[@]}
for ((round = 1; round <= runs; round++)); do
  for ((i = 0; i < count; i++)); do
    measure "${installers[$(((round - 1 + i) % count))]}" "$round"
  done
done
log "done; load now $(load)"

# The table: size, median and fastest wall time, and both against nsis-zlib where it was measured.
summary=$work/summary.txt
{
  printf 'payload: %s files, %s bytes (%.1f MB); %s rounds%s; load average during the runs %s\n' \
    "$payloadFiles" "$payloadBytes" "$(awk -v b="$payloadBytes" 'BEGIN { print b / 1048576 }')" "$runs" \
    "${wrap:+, installers run under $wrap}" \
    "$(awk -F'\t' 'NR > 1 { s += $4; if (min == "" || $4 < min) min = $4; if ($4 > max) max = $4; n++ }
                   END { printf "%.2f (1-min mean; %.2f to %.2f)", s / n, min, max }' "$results")"
  for name in "${installers[@]}"; do
    printf '%s\t%s\t' "$name" "$(stat -c %s "$installerDir/$name.exe")"
    awk -F'\t' -v n="$name" 'NR > 1 && $1 == n { print $3 }' "$results" | sort -g |
      awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f\t%.3f\n", m, v[1] }'
  done | awk -F'\t' '
    { name[NR] = $1; size[NR] = $2; median[NR] = $3; fastest[NR] = $4; if ($1 == "nsis-zlib") base = NR }
    END {
      printf "%-10s %12s %10s %10s %10s %12s\n", "installer", "size", "median s", "min s", "size/zlib", "median/zlib"
      for (i = 1; i <= NR; i++) {
        sr = base ? sprintf("%.3f", size[i] / size[base]) : "-"
        tr = base ? sprintf("%.3f", median[i] / median[base]) : "-"
        printf "%-10s %12d %10.3f %10.3f %10s %12s\n", name[i], size[i], median[i], fastest[i], sr, tr
      }
    }'
} | tee "$summary"
