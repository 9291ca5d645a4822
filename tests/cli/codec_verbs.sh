#!/usr/bin/env bash
# The encode and decode verbs: exact RLE bytes, round trips, the budget's exit status, and no
# half-written output on failure.
set -euo pipefail
tool=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'A' > in.bin; head -c 300 /dev/zero | tr '\0' 'X' >> in.bin
"$tool" encode -m rle in.bin out.rle
[ "$(od -An -tx1 out.rle | tr -d ' \n')" = "415894ff58942d" ] || fail "rle bytes: $(od -An -tx1 out.rle)"
"$tool" decode -m rle -s 301 out.rle back.bin
cmp in.bin back.bin || fail "rle round trip"

# stdin to stdout, and the verbose report
"$tool" encode -m RLE < in.bin | "$tool" decode -m rle -s 301 -v 2> report.txt > piped.bin
cmp in.bin piped.bin || fail "piped round trip"
grep -q 'checksum 0x00006761' report.txt || fail "report: $(cat report.txt)"

# --budget: incompressible input exits 3 with the component's message, and leaves no output
head -c 5000 /dev/zero | tr '\0' '\224' > noise.bin
set +e
"$tool" encode --budget -m rle noise.bin stored.bin 2> err.txt; status=$?
set -e
[ $status -eq 3 ] || fail "budget status $status"
grep -q 'Could not compress data, will store instead' err.txt || fail "budget message"
[ -z "$(ls stored.bin* 2>/dev/null)" ] || fail "partial output left behind"

# without --budget the whole stream is written
"$tool" encode -m non noise.bin stored.bin
cmp noise.bin stored.bin || fail "stored copy"

# errors: one line, non-zero exit
set +e
"$tool" encode -m zip in.bin x.bin 2> err.txt; status=$?
set -e
[ $status -ne 0 ] && grep -q 'unknown method' err.txt || fail "unknown method"
set +e
"$tool" decode -m rle missing.bin x.bin 2> err.txt; status=$?
set -e
[ $status -ne 0 ] && [ "$(wc -l < err.txt)" -eq 1 ] || fail "missing input"
[ -z "$(ls x.bin* 2>/dev/null)" ] || fail "output created for a failed run"
echo ok
