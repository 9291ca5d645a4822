#!/usr/bin/env bash
# e2e architectures: win64
# Unattended installs and uninstalls of a product built with `setuppack build` (Quillmäte FTP 3.1,
# tests/e2e/fixtures/quillmate), against the same product installed through its wizard:
#   1. the wizard walk (backup Yes, shortcuts Yes) in one fresh prefix;
#   2. in another fresh prefix, setup /S /D=C:\Other Place\Quill (NSIS's form: unquoted, the rest of the
#      line): exit code 0, and no window of any kind while it runs (the driver's run command looks for
#      windows of the process every 10 ms, and the driver's list is polled meanwhile); the installation
#      equals the wizard's (files, install log, registry, shortcuts) with the destination normalised;
#   3. its QuietUninstallString, run as it stands: exit code 0, no window, and the prefix is as fresh
#      again (files and registry), the uninstaller in the Windows folder aside;
#   4. /S /NOICONS: no shortcut, and none in the install log;
#   5. a destination that cannot be made: exit code 3, and the /LOG file says why;
#   6. /? lists every switch and exit code on the output the setup was given;
#   7. refused command lines (an unknown switch, a relative /D=): exit code 2, a line in the /LOG file,
#      nothing changed on disk or in the registry.
# Usage: unattended.sh [WORKDIR [ARCH]]   (ARCH win32 or win64, default win64); E2E_BIN names the
# folder with the programs of ARCH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
arch=${2:-win64}
e2e_init "${1:-$here/../../build/$arch/e2e-work/unattended}" "$arch"
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the $arch preset)"
  e2e_expect_arch "$E2E_BIN/$program"
done
command -v lnkinfo >/dev/null || e2e_fail "lnkinfo (liblnk-utils) is missing"
command -v python3 >/dev/null || e2e_fail "python3 is missing"
fixture=$here/fixtures/quillmate
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

e2e_start_xvfb
e2e_new_prefix

e2e_step "build Quillmate's setup with setuppack build"
bin=$E2E_WORK/bin
mkdir -p "$bin"
cp "$E2E_BIN/Norvane.exe" "$bin/Quill.exe"
cp "$E2E_BIN/unnorv.exe" "$bin/unnorv.exe"
setup=$E2E_WORK/QuillmateSetup.exe
e2e_wine 120 "$E2E_BIN/setuppack.exe" build "Z:$fixture/product.ini" --bin "Z:$bin" --stub "Z:$E2E_BIN/setup.exe" \
  -o "Z:$setup" >"$E2E_WORK/build.out" 2>&1 </dev/null || { cat "$E2E_WORK/build.out"; e2e_fail "setuppack.exe build"; }
[ -f "$setup" ] || e2e_fail "no $setup"
setupWin=$(e2e_z_path "$setup")

caption="Quillmäte FTP 3.1 Setup"  # the caption in the product file is "Quillmäte FTP 3.1"
wizardDest='C:\Program Files\Quillmate FTP'
quietDest='C:\Other Place\Quill'
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmate'
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)

# What the prefix holds: every file with its size and time of last change, and the registry below
# HKLM\Software and HKCU\Software.
snapshot() {  # snapshot NAME
  # Left out: the temporary folders, and Wine's cache of its setup information files, which it refreshes
  # when a program starts.
  (cd "$WINEPREFIX/drive_c" && find -L . -path './windows/temp' -prune -o -path './windows/inf' -prune -o \
    -path "./users/$user/Temp" -prune -o \
    -path "./users/$user/AppData/Local/Temp" -prune -o -type f -printf '%p\t%s\t%T@\n' | sort) >"$E2E_WORK/$1.files"
  e2e_export_software "$1"
}

# What an installation changed, with its destination written as <DEST>: changes BEFORE AFTER DEST KIND
# KIND files: each new or changed file with its size and checksum (the install log and the links by
# name: their contents are compared on their own); a registry KIND: each new or changed line.
changes() {
  python3 - "$E2E_WORK/$1.$4" "$E2E_WORK/$2.$4" "$3" "$4" "$WINEPREFIX/drive_c" <<'PY'
import hashlib, os, sys
before, after, dest, kind, root = sys.argv[1:6]
forms = [dest.replace('\\', '\\\\'), dest, dest[2:].replace('\\', '/')]
def norm(line):
    for form in forms:
        line = line.replace(form, '<DEST>')
    return line
def lines(path):
    text = open(path, encoding='utf-8', errors='replace').read().splitlines()
    return [l.rsplit('\t', 1)[0] for l in text] if kind == 'files' else text
old = set(lines(before))
for line in lines(after):
    if line in old:
        continue
    if kind == 'files':
        path = line.split('\t')[0]
        if path.endswith('.lnk') or path.endswith('/install.log'):
            line = path
        else:
            line += '\t' + hashlib.md5(open(os.path.join(root, path), 'rb').read()).hexdigest()
    print(norm(line))
PY
}

# The install log without its two dated lines, the links' targets, descriptions and working folders,
# each with the destination written as <DEST>: installation NAME DEST
installation() {
  local name=$1 dest=$2 link
  { tr -d '\r' <"$(e2e_unix_path "$dest\\install.log")" | sed '1d;$d'
    (cd "$WINEPREFIX/drive_c" && find -L . -name 'Quillmate.lnk' | sort) | while IFS= read -r link; do
      printf 'link %s\n' "$link"
      lnkinfo "$WINEPREFIX/drive_c/$link" | tr -d '\r' | sed -n 's/^\t*\(Local path\|Description\|Working directory\)[[:space:]]*:/\1:/p'
    done
  } | python3 -c "import sys; d=sys.argv[1]; sys.stdout.write(sys.stdin.read().replace(d, '<DEST>'))" "$dest" \
    >"$E2E_WORK/$name.installation"
}

e2e_step "snapshot of the first fresh prefix"
snapshot fresh-wizard
e2e_walk_wizard "$setup" "$caption" "&Yes" "&Yes"
e2e_step "what the wizard installed"
snapshot wizard
installation wizard "$wizardDest"
sed 's/^/    /' "$E2E_WORK/wizard.installation"
for kind in files HKLM.txt HKCU.txt; do changes fresh-wizard wizard "$wizardDest" "$kind" >"$E2E_WORK/wizard.changes.$kind"; done
grep -q "QuietUninstallString" "$E2E_WORK/wizard.changes.HKLM.txt" || e2e_fail "the wizard's installation has no QuietUninstallString"

e2e_step "a second fresh prefix"
e2e_end_prefix
e2e_new_prefix
snapshot fresh
e2e_step "setup /S /D=$quietDest"
e2e_run_unattended "\"$setupWin\" /S /LOG=\"$(e2e_z_path "$E2E_WORK/silent.txt")\" /D=$quietDest"
tr -d '\r' <"$E2E_WORK/silent.txt" | sed 's/^/    log: /'
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup /S ended with exit code $E2E_EXIT_STATUS"

e2e_step "the unattended installation equals the wizard's"
snapshot silent
installation silent "$quietDest"
diff "$E2E_WORK/wizard.installation" "$E2E_WORK/silent.installation" >&2 || e2e_fail "install log or links differ (above)"
for kind in files HKLM.txt HKCU.txt; do
  changes fresh silent "$quietDest" "$kind" >"$E2E_WORK/silent.changes.$kind"
  diff "$E2E_WORK/wizard.changes.$kind" "$E2E_WORK/silent.changes.$kind" >&2 || e2e_fail "$kind: the changes differ (above)"
done
sed 's/^/    /' "$E2E_WORK/silent.changes.files"

e2e_step "unattended uninstall through QuietUninstallString"
quiet=$(e2e_reg_query "$uninstallKey" QuietUninstallString) || e2e_fail "no QuietUninstallString"
[ "$quiet" = "\"C:\\windows\\unnorv.exe\" /S $quietDest\\install.log" ] || e2e_fail "QuietUninstallString is $quiet"
e2e_run_unattended "$quiet"
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the unattended uninstall ended with exit status $E2E_EXIT_STATUS"
snapshot removed
diff "$E2E_WORK/fresh.files" "$E2E_WORK/removed.files" >"$E2E_WORK/removed.diff" || true
[ "$(grep '^[<>]' "$E2E_WORK/removed.diff" | cut -f 1,2 || true)" = "> ./windows/unnorv.exe	$(stat -c %s "$bin/unnorv.exe")" ] ||
  { sed 's/^/    /' "$E2E_WORK/removed.diff" >&2; e2e_fail "files differ from the fresh prefix (above)"; }
[ ! -e "$(e2e_unix_path "$quietDest")" ] || e2e_fail "$quietDest is still there"
for hive in HKLM HKCU; do
  diff "$E2E_WORK/fresh.$hive.txt" "$E2E_WORK/removed.$hive.txt" >&2 || e2e_fail "$hive\\Software differs from the fresh prefix (above)"
done

e2e_step "setup /S /NOICONS"
e2e_run_unattended "\"$setupWin\" /S /NOICONS /D=$quietDest"
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup /S /NOICONS ended with exit code $E2E_EXIT_STATUS"
! grep -q '\.lnk$' <(cd "$WINEPREFIX/drive_c" && find -L . -name '*.lnk') || e2e_fail "a shortcut was made"
! grep -q '\.lnk' "$(e2e_unix_path "$quietDest\\install.log")" || e2e_fail "the install log names a shortcut"
grep -q '^Copy: ' "$(e2e_unix_path "$quietDest\\install.log")" || e2e_fail "the install log names no file"

e2e_step "a destination that cannot be made"
printf 'in the way\r\n' >"$(e2e_unix_path 'C:\Blocked')"
e2e_run_unattended "\"$setupWin\" /S /DIR=\"C:\\Blocked\\Quill\" /LOG=\"$(e2e_z_path "$E2E_WORK/blocked.txt")\""
tr -d '\r' <"$E2E_WORK/blocked.txt" | sed 's/^/    log: /'
[ "$E2E_EXIT_STATUS" = 3 ] || e2e_fail "exit code $E2E_EXIT_STATUS, not 3"
grep -q 'C:\\Blocked\\Quill cannot be made' "$E2E_WORK/blocked.txt" || e2e_fail "the log does not say why"

e2e_step "/? lists the switches and exit codes on the output it was given"
e2e_wine 60 "$setup" '/?' >"$E2E_WORK/help.txt" 2>/dev/null </dev/null || e2e_fail "setup /? ended with status $?"
for word in /S /VERYSILENT /D= /DIR= /NOBACKUP /NOICONS /LOG= '/?'; do
  grep -qF -- "$word" "$E2E_WORK/help.txt" || e2e_fail "/? does not name $word"
done
for code in 0 1 2 3 4 5; do grep -q "^$code"$'\t' "$E2E_WORK/help.txt" || e2e_fail "/? does not name exit code $code"; done

e2e_step "refused command lines change nothing"
snapshot before-refused
n=0
for arguments in "/S /BOGUS" "/S /D=Other Place\\Quill" "/S /NOICONS=1"; do
  n=$((n + 1))
  e2e_run_unattended "\"$setupWin\" /LOG=\"$(e2e_z_path "$E2E_WORK/refused$n.txt")\" $arguments"
  tr -d '\r' <"$E2E_WORK/refused$n.txt" | sed 's/^/    log: /'
  [ "$E2E_EXIT_STATUS" = 2 ] || e2e_fail "$arguments: exit code $E2E_EXIT_STATUS, not 2"
  grep -q '^Bad command line: ' "$E2E_WORK/refused$n.txt" || e2e_fail "$arguments: no line in the log"
done
snapshot after-refused
for kind in files HKLM.txt HKCU.txt; do
  diff "$E2E_WORK/before-refused.$kind" "$E2E_WORK/after-refused.$kind" >&2 || e2e_fail "$kind changed (above)"
done

e2e_step "done"
e2e_log "unattended: all checks passed"
