#!/usr/bin/env bash
# Writing commands cut short: a file that grows or shrinks while `create` packs it fails naming the file,
# and a full disk, SIGINT or SIGTERM during create, build or extract leaves the old output as it was and
# no temporary file behind.
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") work=$2
fixtures=$(cd "$(dirname "$0")/../fixtures/pe" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# exists GLOB: some file matches.
exists() { compgen -G "$1" > /dev/null; }
# until_exists GLOB PID: waits until a file matches, failing should PID end first (or a minute pass).
until_exists() {
  local tries=0
  until exists "$1"; do
    kill -0 "$2" 2> /dev/null || fail "the run ended before $1 appeared"
    [ $((tries += 1)) -lt 6000 ] || { kill "$2"; fail "no $1 after a minute"; }
    sleep 0.01
  done
}

# --- A file that changes between being measured and being read ---
# The tool's stderr is a pipe filled to the brim, so its first line (the -v line of the entry before the
# changing file) waits until the test drains the pipe. Once the archive's temporary file exists, every
# size has been measured; the file is changed then, while the tool cannot have read it yet.
printf 'the first entry\n' > first.txt
for i in $(seq 2000); do printf 'line %d of a file that changes\n' "$i"; done > original.txt
size=$(stat -c %s original.txt)
declare -A changed=([grew]='grew past' [shrank]='shrank below')
for method in non rle lzh lh5; do
  for change in grew shrank; do
    cp original.txt changing.txt
    rm -f held && mkfifo held && exec 3<> held
    dd if=/dev/zero of=/dev/fd/3 bs=1 count=$((1 << 20)) oflag=nonblock status=none 2> /dev/null || true
    "$tool" create -v -j 1 -m $method changed.arc first.txt changing.txt 2>&3 3>&- &
    pid=$!
    until_exists 'changed.arc.part-*' $pid
    if [ $change = grew ]; then printf 'one more line\n' >> changing.txt; else truncate -s -100 changing.txt; fi
    cat held > err.raw 3>&- &
    drain=$!
    exec 3>&-
    set +e; wait $pid; status=$?; set -e
    wait $drain
    tr -d '\0' < err.raw > err.txt
    [ $status -eq 1 ] || fail "$method, $change: exit $status"
    grep -qxF "setuppack: \"changing.txt\" changed while it was packed: it ${changed[$change]} the $size bytes it had when packing began" err.txt ||
      fail "$method, $change: $(cat err.txt)"
    ! exists 'changed.arc*' || fail "$method, $change: left $(ls changed.arc*)"
  done
done

# --- Runs cut short by a full disk or a signal ---
# Two payloads of the same name: a small one that no method shrinks, which a 64 KB file size limit stops
# while it is written, and a large one that is still being packed or expanded when the signal comes.
mkdir small large
head -c 300000 /dev/urandom > small/payload.bin
truncate -s 512M large/payload.bin
printf 'MZ uninstaller' > unnorv.exe
for payload in small large; do
  "$tool" create -m rle $payload.arc $payload/payload.bin
  printf '[Setup]\nProgramName=Cut\nExeName=payload.bin\n[Files]\nMethod=lh5\nSource=%s/payload.bin\nSource=unnorv.exe\n' \
    $payload > $payload.ini
done
printf 'old archive\n' > old.arc
printf 'MZ old setup\n' > old.exe
mkdir -p old && printf 'old payload\n' > old/payload.bin

# verb: its command for the payload PAYLOAD, the output that must stay as it was (and the old one it
# starts from), and the temporary files it must not leave.
declare -A command=([create]='create -m lh5 out.arc PAYLOAD/payload.bin'
                    [build]="build PAYLOAD.ini --stub $fixtures/probe64.exe -o Setup.exe"
                    [extract]='extract -C out PAYLOAD.arc')
declare -A output=([create]=out.arc [build]=Setup.exe [extract]=out/payload.bin)
declare -A old=([create]=old.arc [build]=old.exe [extract]=old/payload.bin)
declare -A temporary=([create]='out.arc.part-*' [build]='Setup.exe.part-*' [extract]='out/*.partial')
# What a run stopped by the file size limit says: the file it was writing and why.
declare -A full=([create]='Cannot write "out.arc": File too large' [build]='Cannot write "Setup.exe": File too large'
                 [extract]='Cannot write "out/payload.bin": the disk is full')
for verb in create build extract; do
  for cut in full INT TERM; do
    rm -rf out && mkdir out && cp "${old[$verb]}" "${output[$verb]}"
    payload=large && [ $cut = full ] && payload=small
    read -ra args <<< "${command[$verb]//PAYLOAD/$payload}"
    set +e
    if [ $cut = full ]; then
      (ulimit -f 64; trap '' XFSZ; exec "$tool" "${args[@]}") > out.txt 2> err.txt
      status=$?
      [ $status -eq 1 ] && [ "$(wc -l < err.txt)" -eq 1 ] || fail "$verb on a full disk: exit $status, $(cat err.txt)"
      [ "$(cat err.txt)" = "setuppack: ${full[$verb]}" ] || fail "$verb on a full disk: $(cat err.txt)"
    else
      env --default-signal=$cut "$tool" "${args[@]}" > out.txt 2> err.txt &
      pid=$!
      until_exists "${temporary[$verb]}" $pid
      kill -$cut $pid
      wait $pid
      status=$?
      [ $status -eq $((128 + $(kill -l $cut))) ] || fail "$verb, SIG$cut: exit $status, $(cat err.txt)"
    fi
    set -e
    cmp -s "${old[$verb]}" "${output[$verb]}" || fail "$verb, $cut: the old output changed"
    ! exists "${temporary[$verb]}" || fail "$verb, $cut: left $(ls ${temporary[$verb]})"
  done
done
echo OK
