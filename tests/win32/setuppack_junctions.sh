#!/usr/bin/env bash
# setuppack.exe extract and the junctions in a target directory under Wine. On Windows a folder of the
# target may be a directory junction or a directory symbolic link (a reparse point); Wine shows a Unix
# symbolic link to a folder as one (its attributes carry FILE_ATTRIBUTE_REPARSE_POINT, and the system
# follows it), and this Wine makes no junction of its own (mklink /J and FSCTL_SET_REPARSE_POINT fail).
# An entry whose folders pass through a junction that leads outside the target is refused before
# anything is written, with the message the tool gives on Linux; a junction that stays inside is
# followed, also when the target itself is reached through one.
# Usage: setuppack_junctions.sh SOURCE_DIR WORK_DIR [setuppack.exe]
# Without the program's path it is built with the win64 preset into WORK_DIR/build.
# Exits 77 (skipped) when Wine or the MinGW compiler is missing.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=wine_check.bash
source "$(dirname "${BASH_SOURCE[0]}")/wine_check.bash"
wine_check_start setuppack x86_64-w64-mingw32-g++-posix "$@"
wine_check_boot

# junction LINK FOLDER: LINK leads to FOLDER (a path relative to LINK's folder), and Wine says that LINK
# is a reparse point ("l" among the attributes cmd's %~a shows).
junction() {
  ln -s "$2" "$1"
  local shown
  shown=$(cd "$work" && "$wine" cmd /c "for %a in (${1//\//\\}) do @echo %~aa" </dev/null | tr -d '\r')
  [[ $shown == d*l* ]] || fail "Wine does not show $1 as a junction: \"$shown\""
}
cd "$work"
rm -rf source-* outside t-* via-*
mkdir -p source-away/away source-in/in outside
printf 'entry\n' >source-away/away/x.txt
printf 'entry\n' >source-in/in/y.txt

echo "--- archives"
tool create-away create -m non away.arc source-away
tool create-in create -m non in.arc source-in
tool list-away list away.arc
grep -qF 'away\x.txt' list-away.out || fail "away.arc does not hold away\\x.txt"
tool list-in list in.arc
grep -qF 'in\y.txt' list-in.out || fail "in.arc does not hold in\\y.txt"

# Each case: its name, the archive, the target directory given to -C, what to make first (a command),
# and where the entry's file must then be (empty: the run is refused naming the link).
cases=(
  "outside|away.arc|t-out|mkdir t-out && junction t-out/away ../outside|"
  "outside-at-depth|away.arc|t-deep|mkdir -p t-deep/real && junction t-deep/real/hop ../../outside && junction t-deep/away real/hop|"
  "inside|in.arc|t-in|mkdir -p t-in/real && junction t-in/in real|t-in/real/y.txt"
  "inside-target-reached-through-one|in.arc|via-in|mkdir -p t-via/real && junction t-via/in real && junction via-in t-via|t-via/real/y.txt"
)
failed=()
for entry in "${cases[@]}"; do
  IFS='|' read -r name archive target make expected <<<"$entry"
  echo "--- $name"
  eval "$make"
  tool "extract-$name" extract -C "$target" "$archive"
  if [ -n "$(ls -A outside)" ]; then
    failed+=("$name: written outside the target: $(ls -A outside)")
    rm -rf outside/*
  elif [ -z "$expected" ]; then
    refused="entry \"away\\x.txt\" would be written outside the target directory, through the symbolic link"
    [ $status -eq 1 ] && grep -qF "$refused \"$target\\away\"" "extract-$name.out" ||
      failed+=("$name: status $status, not refused as a link that leads outside")
  else
    [ $status -eq 0 ] && cmp -s source-in/in/y.txt "$expected" ||
      failed+=("$name: status $status, $expected was not written")
  fi
done
[ ${#failed[@]} -eq 0 ] || fail "$(printf '\n  %s' "${failed[@]}")"
echo "setuppack junction checks passed"
