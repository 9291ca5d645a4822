#!/usr/bin/env bash
# Outputs that survive a power failure: create, build and encode sync the temporary file to the disk
# before they rename it over the output, and a sync that fails ends the verb with status 1 and a line
# naming the output, leaving the old output as it was and no temporary file. The system's fsync,
# fdatasync and rename are watched (and the syncs failed) by a library preloaded into the tool
# (sync_probe.cpp; CMake gives its path in SP_SYNC_PROBE).
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") work=$2
probe=${SP_SYNC_PROBE:?the path of the sync probe library}
fixtures=$(cd "$(dirname "$0")/../fixtures/pe" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
# A sanitized tool wants its runtime first among the libraries; the probe comes before it.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

# watched LOG [FAIL] ARGS...: runs the tool with the probe, its calls in LOG, failing syncs when FAIL is
# "fail".
watched() {
  local log=$1 failing=$2
  shift 2
  rm -f "$log"
  if [ "$failing" = fail ]; then
    SP_SYNC_PROBE_LOG=$log SP_SYNC_PROBE_FAIL=1 LD_PRELOAD=$probe "$tool" "$@"
  else
    SP_SYNC_PROBE_LOG=$log LD_PRELOAD=$probe "$tool" "$@"
  fi
}

for i in $(seq 300); do printf 'line %d of the program\r\n' "$i"; done > Prog.exe
printf 'MZ uninstaller' > unnorv.exe
printf '[Setup]\nProgramName=Synced\nExeName=Prog.exe\n[Files]\nSource=Prog.exe\nSource=unnorv.exe\n' > product.ini

declare -A command=([create]='create -m lh5 out.arc Prog.exe'
                    [build]="build product.ini --stub $fixtures/probe64.exe -o Setup.exe"
                    [encode]='encode -m lzh Prog.exe out.lzh')
declare -A output=([create]=out.arc [build]=Setup.exe [encode]=out.lzh)
for verb in create build encode; do
  read -ra args <<< "${command[$verb]}"
  target=${output[$verb]}

  # The temporary file is synced, then renamed over the output: no other order leaves it whole.
  printf 'the old output\n' > "$target"
  watched calls.txt pass "${args[@]}" > out.txt 2> err.txt || fail "$verb: exit $?, $(cat err.txt)"
  renamed=$(grep -n "^rename $target\.part-[^ ]* $target\$" calls.txt) || fail "$verb: no rename onto $target: $(cat calls.txt)"
  temporary=$(echo "$renamed" | cut -d' ' -f2)
  synced=$(grep -n -E "^f(data)?sync $temporary\$" calls.txt | head -1) || fail "$verb: $temporary never synced: $(cat calls.txt)"
  [ "${synced%%:*}" -lt "${renamed%%:*}" ] || fail "$verb: $temporary synced only after its rename: $(cat calls.txt)"
  ! cmp -s <(printf 'the old output\n') "$target" || fail "$verb: the output was not written"

  # A sync that fails: a write error naming the output, the old output kept, the temporary file gone.
  printf 'the old output\n' > "$target"
  set +e
  watched calls.txt fail "${args[@]}" > out.txt 2> err.txt
  status=$?
  set -e
  [ $status -eq 1 ] || fail "$verb with a failing sync: exit $status, $(cat err.txt)"
  [ "$(cat err.txt)" = "setuppack: Cannot write \"$target\": Input/output error" ] ||
    fail "$verb with a failing sync: $(cat err.txt)"
  cmp -s <(printf 'the old output\n') "$target" || fail "$verb with a failing sync: the old output changed"
  ! compgen -G "$target.part-*" > /dev/null || fail "$verb with a failing sync: left $(ls "$target".part-*)"
  ! grep -q "^rename " calls.txt || fail "$verb with a failing sync: renamed: $(cat calls.txt)"
done
echo OK
