#!/usr/bin/env bash
# e2e architectures: win32 win64
# A product whose name has an "&" in it, "AT&T Mail" (caption "AT&T Mail 1.0"), built from the demo
# product's files, shows its texts as they are in every window, while the built-in
# captions keep their accelerators ("&Next >>", the Browse dialog's "&Path:"):
#   - every label that shows a product's text (the backdrop's title, the welcome, account and finish
#     texts, the progress dialog's status and file name) is drawn without prefix processing (its style has
#     SS_NOPREFIX, as the driver's dump reports: noprefix=1) and holds the text as it is;
#   - the Browse dialog proposes "C:\Program Files\AT&T Mail"; its labels keep "&" as the
#     accelerator's mark (noprefix=0);
#   - the finish page's check box, a system check box, holds "Run AT&&T Mail now", which it draws as
#     "Run AT&T Mail now";
#   - the driver's fit command measures each text as its control draws it: every one fits;
#   - the uninstaller's boxes name "AT&T Mail" as it is.
# Usage: ampersand_name.sh [WORKDIR [ARCH]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_init "${1:-$root/build/win64/e2e-work/ampersand_name}" "${2:-win64}"
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the $E2E_ARCH preset)"
done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

name="AT&T Mail"
wizard="AT&T Mail 1.0 Setup"
dest="C:\\Program Files\\$name"

e2e_build_fit_hook

e2e_start_xvfb
e2e_new_prefix

e2e_step "build the setup of $name"
product=$E2E_WORK/product
rm -rf "$product"
cp -r "$root/examples/norvane" "$product"
cat >"$product/ampersand.ini" <<'EOF'
[Setup]
ProgramName=AT&T Mail
CaptionName=AT&T Mail 1.0
TargetPath=%\AT&T Mail
ExeName=Norvane.exe
HelpFile=Norvane.hlp
Uninstaller=unnorv.exe
Custom=True
ShortcutDesktop=False
ShortcutSendTo=False
ShortcutStartMenu=False
RegisterExt=False

[Files]
Method=lzh
Source={bin}/Norvane.exe
Source=payload/README.TXT
Source={bin}/unnorv.exe
EOF
setupExe=$E2E_WORK/AmpersandSetup.exe
e2e_wine 120 "$E2E_BIN/setuppack.exe" build --stub "$(e2e_z_path "$E2E_BIN/setup.exe")" \
  --bin "$(e2e_z_path "$E2E_BIN")" -o "$(e2e_z_path "$setupExe")" "$(e2e_z_path "$product/ampersand.ini")" \
  >"$E2E_WORK/build.log" 2>&1 </dev/null || { cat "$E2E_WORK/build.log"; e2e_fail "setuppack build"; }

# The dump of a window: dump CLASS CAPTION (kept in $E2E_WORK/CLASS.dump)
dump() {
  e2e_driver --class "$1" dump "$2" | tr -d '\r' >"$E2E_WORK/$1.dump"
  sed 's/^/    /' "$E2E_WORK/$1.dump"
}
# A control of the last dump of CLASS matches the extended regular expression: expect CLASS PATTERN
expect() { grep -Eq -- "$2" "$E2E_WORK/$1.dump" || e2e_fail "$1: no control like: $2"; }
# Every visible text of the window fits its control as the control draws it: fits STEP CLASS CAPTION
fits() {
  e2e_wine_to "$E2E_WORK/fit-$1.txt" "$E2E_WORK/fit.err" 60 "$E2E_BIN/e2e_driver.exe" --class "$2" fit "$3" \
    "$E2E_FIT_HOOK" || { cat "$E2E_WORK/fit-$1.txt" "$E2E_WORK/fit.err" >&2; e2e_fail "fit $1: a text does not fit"; }
  e2e_log "fit $1: $(grep -c '^fits' "$E2E_WORK/fit-$1.txt" || true) texts fit"
}
page_shows() {  # page_shows TEXT: a visible control of the wizard holds TEXT
  e2e_bounded 60 "$E2E_WINE" "$E2E_BIN/e2e_driver.exe" --class TfrmSetup dump "$wizard" 2>/dev/null | tr -d '\r' |
    grep -F "text=\"$1\"" | grep -Fq 'visible=1'
}

e2e_step "the backdrop and the welcome page"
e2e_start "$setupExe"
pid=$E2E_LAST_PID
e2e_driver --class TfrmSetup wait "$wizard" 60 >/dev/null
e2e_wait_for 30 "the welcome page" page_shows "Click Next to continue"
dump TfrmMain "$wizard"
expect TfrmMain 'class=TLabel .* noprefix=1 text="AT&T Mail 1\.0"'
! grep -E 'class=TLabel .* noprefix=0' "$E2E_WORK/TfrmMain.dump" || e2e_fail "a title of the backdrop draws \"&\" as a mark"
dump TfrmSetup "$wizard"
expect TfrmSetup 'class=TLabel .*visible=1 .* noprefix=1 text="Welcome to the AT&T Mail Setup program\.  This program will install AT&T Mail on your computer\."'
expect TfrmSetup 'class=Button .*visible=1 enabled=1 text="&Next >>"'
fits welcome TfrmSetup "$wizard"
e2e_screenshot 1-welcome >/dev/null

e2e_step "the account page"
e2e_driver --class TfrmSetup click "$wizard" "&Next >>" >/dev/null
e2e_wait_for 30 "the account page" page_shows "Username:"
dump TfrmSetup "$wizard"
expect TfrmSetup 'class=TLabel .*visible=1 .* noprefix=1 text="Enter your username and password for the AT&T Mail server"'
e2e_driver --class TfrmSetup settext "$wizard" class=Edit:0 anna >/dev/null
e2e_driver --class TfrmSetup settext "$wizard" class=Edit:1 secret >/dev/null
fits account TfrmSetup "$wizard"

e2e_step "the path page and the Browse dialog"
e2e_driver --class TfrmSetup click "$wizard" "&Next >>" >/dev/null
e2e_wait_for 30 "the path page" page_shows "&Browse"
[ "$(e2e_driver --class TfrmSetup text "$wizard" class=TDirLabel | tr -d '\r')" = "$dest" ] ||
  e2e_fail "the path page does not show $dest"
e2e_driver --class TfrmSetup click "$wizard" "&Browse" >/dev/null
e2e_driver --class TfrmBrowse wait Browse 30 >/dev/null
dump TfrmBrowse Browse
[ "$(e2e_driver --class TfrmBrowse text Browse class=Edit | tr -d '\r')" = "$dest" ] ||
  e2e_fail "the Browse dialog does not propose $dest"
for label in '&Path:' '&Directories:' 'Dri&ves:'; do
  grep -F "text=\"$label\"" "$E2E_WORK/TfrmBrowse.dump" | grep -Fq 'noprefix=0' ||
    e2e_fail "the Browse dialog's \"$label\" does not mark its accelerator"
done
expect TfrmBrowse 'class=TLabel .* noprefix=1 text="Select Destination Directory"'
fits browse TfrmBrowse Browse
e2e_screenshot 2-browse >/dev/null
e2e_driver --class TfrmBrowse click Browse "Ca&ncel" >/dev/null
e2e_driver --class TfrmBrowse gone Browse 20

e2e_step "the questions and the progress dialog"
e2e_driver --class TfrmSetup click "$wizard" "&Next >>" >/dev/null
e2e_driver --class '#32770' waitmsg Confirm "does not exist" 60 | grep -qF "$dest" ||
  e2e_fail "the folder question does not name $dest"
e2e_driver answer Confirm "&Yes" >/dev/null
e2e_answer_confirm "backup replaced files" "&No"
e2e_driver --class '#32770' waitmsg Confirm "Create shortcuts" 120 >/dev/null
dump TfrmCopy Setup
# Its labels show the status line and each file's name (the file's own, "&" included).
[ "$(grep -c 'class=TLabel .* noprefix=1 ' "$E2E_WORK/TfrmCopy.dump")" = 2 ] ||
  e2e_fail "a label of the progress dialog draws \"&\" as a mark"
e2e_driver answer Confirm "&No" >/dev/null

e2e_step "the finish page"
e2e_wait_for 60 "the finish page" page_shows "Finish"
dump TfrmSetup "$wizard"
expect TfrmSetup 'class=TLabel .*visible=1 .* noprefix=1 text="AT&T Mail has been successfully installed on your computer\.'
expect TfrmSetup 'class=Button .*visible=1 .* checked=0 text="Run AT&&T Mail now"'
expect TfrmSetup 'class=Button .*visible=1 .* checked=0 text="View the README file now"'
fits finish TfrmSetup "$wizard"
e2e_screenshot 3-finish >/dev/null
e2e_driver --class TfrmSetup click "$wizard" "Finish" >/dev/null
e2e_wait_exit "$pid" 30
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the setup ended with status $E2E_EXIT_STATUS"

e2e_step "the uninstaller's boxes"
e2e_start 'C:\windows\unnorv.exe' "$dest\\install.log"
pid=$E2E_LAST_PID
question=$(e2e_driver --class '#32770' waitmsg "$name Uninstall" "Remove" 60 | tr -d '\r')
[ "$question" = "Remove $name and all of its components?" ] || e2e_fail "the question reads: $question"
dump '#32770' "$name Uninstall"
expect '#32770' 'class=Static .* noprefix=1 text="Remove AT&T Mail and all of its components\?"'
e2e_driver answer "$name Uninstall" "&Yes" >/dev/null
summary=$(e2e_driver --class '#32770' waitmsg "$name Uninstall" "removed" 60 | tr -d '\r')
grep -qF "$name has been removed from your computer." <<<"$summary" || e2e_fail "the summary reads: $summary"
e2e_driver answer "$name Uninstall" "OK" >/dev/null
e2e_wait_exit "$pid" 30
[ ! -e "$(e2e_unix_path "$dest")" ] || e2e_fail "$dest is still there"

e2e_step "done"
e2e_log "a product name with \"&\": every window shows it as it is"
