#!/usr/bin/env bash
# A product whose files lie in a subfolder two levels deep, installed by the real setup.exe, then its
# next version installed over it with backup Yes: every replaced file, the subfolder's included, is
# byte-identical below Backup\ under its archive name, and the destination holds the new version. A file
# of the user's named as a file's temporary one ("intro.txt.partial") stays as it was.
# Usage: reinstall_backup.sh [WORKDIR]; E2E_BIN names the folder with the win64 programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_init "${1:-$here/../../build/win64/e2e-work/reinstall_backup}" win64
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the win64 preset)"
done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
e2e_start_xvfb
e2e_new_prefix

files=(Tern.exe readme.txt 'guide\intro.txt' 'guide\deep\notes.txt')
# version VERSION: a product folder whose every file says which version it is.
version() {
  local dir=$E2E_WORK/v$1
  mkdir -p "$dir/payload/guide/deep" "$dir/bin"
  { cat "$E2E_BIN/Norvane.exe"; printf 'version %s\n' "$1"; } >"$dir/bin/Tern.exe"
  cp "$E2E_BIN/unnorv.exe" "$dir/bin/unnorv.exe"
  printf 'Tern %s readme\r\n' "$1" >"$dir/payload/readme.txt"
  printf 'Tern %s guide\r\n' "$1" >"$dir/payload/guide/intro.txt"
  head -c 30000 /dev/urandom | base64 | sed "1s/^/version $1 /" >"$dir/payload/guide/deep/notes.txt"
  cat >"$dir/product.ini" <<EOF
[Setup]
ProgramName=Tern
CaptionName=Tern $1
TargetPath=%\\Tern
ExeName=Tern.exe
Custom=False
RegisterExt=False
[Files]
Method=lzh
Source={bin}/Tern.exe
Source=payload
Source={bin}/unnorv.exe
EOF
  e2e_wine 120 "$E2E_BIN/setuppack.exe" build "Z:$dir/product.ini" --bin "Z:$dir/bin" --stub "Z:$E2E_BIN/setup.exe" \
    -o "Z:$dir/Setup.exe" >"$dir/build.out" 2>&1 </dev/null || { cat "$dir/build.out"; e2e_fail "build of version $1"; }
}
# source VERSION NAME: the file of that version as the archive carries it.
source_of() {
  local name=${2//\\//}
  [ "$name" = Tern.exe ] && echo "$E2E_WORK/v$1/bin/Tern.exe" || echo "$E2E_WORK/v$1/payload/$name"
}

# install VERSION BACKUP: walks the wizard of that version's setup, answering the backup question.
install() {
  local wizard="Tern $1 Setup" pid
  e2e_step "install version $1 (backup $2)"
  e2e_start "$E2E_WORK/v$1/Setup.exe"
  pid=$E2E_LAST_PID
  e2e_driver --class TfrmSetup wait "$wizard" 60 >/dev/null
  e2e_driver --class TfrmSetup click "$wizard" "&Next >>" >/dev/null
  e2e_wait_for 10 "the path page" bash -c \
    "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'class=TDirLabel .*visible=1'"
  e2e_driver --class TfrmSetup click "$wizard" "&Next >>" >/dev/null
  if [ "$1" = 1 ]; then
    e2e_driver --class '#32770' waitmsg Confirm "does not exist" 30 >/dev/null
    e2e_driver answer Confirm "&Yes" >/dev/null
  fi
  e2e_driver --class '#32770' waitmsg Confirm "backup replaced files" 30 >/dev/null
  e2e_driver answer Confirm "&$2" >/dev/null
  e2e_driver --class '#32770' waitmsg Confirm "Create shortcuts" 120 >/dev/null
  e2e_driver answer Confirm "&No" >/dev/null
  e2e_wait_for 60 "the finish page" bash -c \
    "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$wizard' 2>/dev/null | grep -q 'visible=1 enabled=1 text=\"Finish\"'"
  # Nothing is started at the finish: a running program would hold its file for the next installation.
  e2e_driver --class TfrmSetup check "$wizard" "Run Tern now" off >/dev/null
  e2e_driver --class TfrmSetup check "$wizard" "View the README file now" off >/dev/null
  e2e_driver --class TfrmSetup click "$wizard" "Finish" >/dev/null
  e2e_wait_exit "$pid" 30
  [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup of version $1 exited with $E2E_EXIT_STATUS"
}

e2e_step "build versions 1 and 2"
version 1
version 2
dest='C:\Program Files\Tern'
install 1 No
for name in "${files[@]}"; do
  cmp -s "$(e2e_unix_path "$dest\\$name")" "$(source_of 1 "$name")" || e2e_fail "version 1: $name differs"
done
users=$(e2e_unix_path "$dest\\guide\\intro.txt.partial")
printf 'the user'"'"'s own notes\r\n' >"$users"
install 2 Yes

e2e_step "the backup holds version 1, the destination version 2"
for name in "${files[@]}"; do
  backup="$dest\\Backup\\$name"
  [ -f "$(e2e_unix_path "$backup")" ] || e2e_fail "$backup is missing"
  cmp -s "$(e2e_unix_path "$backup")" "$(source_of 1 "$name")" || e2e_fail "$backup is not version 1's file"
  cmp -s "$(e2e_unix_path "$dest\\$name")" "$(source_of 2 "$name")" || e2e_fail "$dest\\$name is not version 2's file"
  printf '    %s: backed up and replaced\n' "$name"
done
[ "$(cat "$users")" = "$(printf 'the user'"'"'s own notes\r\n')" ] || e2e_fail "the user's intro.txt.partial changed"
leftovers=$(find "$(e2e_unix_path "$dest")" "$(e2e_unix_path 'C:\windows')" -maxdepth 4 -name '*.partial' ! -path "$users")
[ -z "$leftovers" ] || e2e_fail "temporary files left: $leftovers"
e2e_log "PASS"
