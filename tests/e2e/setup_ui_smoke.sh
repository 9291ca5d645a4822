#!/usr/bin/env bash
# The window layer under Wine, with ui_demo.exe (one control of each kind bound to its model): the
# controls have their windows, positions and texts; clicks, typing, check boxes, the default and cancel
# buttons of a modal form and the close question reach the model and come back to the windows; the
# gradient is drawn once per change and copied on every paint.
# Usage: setup_ui_smoke.sh [WORKDIR]; E2E_BIN names the folder with e2e_driver.exe and ui_demo.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_init "${1:-$here/../../build/win64/e2e-work/setup_ui_smoke}"
for program in e2e_driver.exe ui_demo.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the win64 preset)"
done
e2e_start_xvfb
e2e_new_prefix

form="UI Demo"
statusId=""
# Polls a control's text until it matches an extended regular expression, for at most SECONDS:
# expect_text CONTROL PATTERN [SECONDS]
expect_text() {
  local control=$1 pattern=$2 deadline=$(($(date +%s) + ${3:-10})) text=""
  while :; do
    text=$(e2e_bounded 30 "$E2E_WINE" "$E2E_BIN/e2e_driver.exe" text "$form" "$control" 2>/dev/null | tr -d '\r') || true
    grep -Eq -- "$pattern" <<<"$text" && break
    [ "$(date +%s)" -lt "$deadline" ] || e2e_fail "text of $control is \"$text\", not like $pattern"
    sleep 0.2
  done
  e2e_log "$control: $text"
}
expect_status() { expect_text "$statusId" "$1"; }

e2e_step "start the demo"
e2e_start "$E2E_BIN/ui_demo.exe"
pid=$E2E_LAST_PID
e2e_driver wait "$form" 30 >/dev/null
dump=$(e2e_driver dump "$form")
printf '%s\n' "$dump" | sed 's/^/    /'
expect_control() {  # expect_control PATTERN: a line of the dump matches
  grep -Eq -- "$1" <<<"$dump" || e2e_fail "no control like: $1"
}
expect_control 'class=TfrmDemo .*text="UI Demo"'
expect_control 'class=TGroupBox id=[0-9]+ pos=8,48 size=200x70 .*text=" Group "'
expect_control 'class=Button id=[0-9]+ pos=8,40 size=60x23 .*text="C&hange"'
expect_control 'class=TDirLabel .*pos=8,20 size=120x13 .*text="C:\\Program Files\\A rather long directory\\Norvane"'
expect_control 'class=Button id=[0-9]+ pos=8,130 size=150x17 .* checked=0 text="&Option"'
expect_control 'class=TGauge .*pos=9,155 size=200x17 .*text="0%"'
expect_control 'class=TGlimGradient .*pos=360,40 size=100x160'
expect_control 'class=Edit id=[0-9]+ pos=220,56 size=120x21'
statusId=$(sed -n 's/.* id=\([0-9]*\) .*text="\(started\|waiting\) clicks=.*/id=\1/p' <<<"$dump")
[ -n "$statusId" ] || e2e_fail "no status line"
# The posted private message arrived once the loop ran.
expect_status '^started clicks=0 '
e2e_screenshot demo-start >/dev/null

e2e_step "click, type, check"
e2e_driver click "$form" "&OK" >/dev/null
expect_status 'clicks=1 '
expect_text class=TGauge '^10%$'
e2e_driver settext "$form" class=Edit:0 "abc" >/dev/null
e2e_driver settext "$form" class=Edit:1 "secret" >/dev/null
expect_status 'name=abc pass=6 '
e2e_driver check "$form" "&Option" on >/dev/null
e2e_driver click "$form" "&OK" >/dev/null
expect_status 'clicks=2 option=1 '
e2e_driver click "$form" "C&hange" >/dev/null
expect_text class=TDirLabel '^D:.Other$'

e2e_step "modal form: its No button, then its Yes button"
e2e_driver click "$form" "&Modal" >/dev/null
e2e_driver wait "Modal" 10 >/dev/null
main=$(e2e_driver list | grep 'class=TfrmDemo')
grep -q 'enabled=0' <<<"$main" || e2e_fail "the main form is not disabled under the modal form: $main"
e2e_driver click "Modal" "&No" >/dev/null
e2e_driver gone "Modal" 10
expect_status 'modal=7'
e2e_driver click "$form" "&Modal" >/dev/null
e2e_driver click "Modal" "&Yes" >/dev/null
e2e_driver gone "Modal" 10
expect_status 'modal=6'
grep -q 'enabled=1' <<<"$(e2e_driver list | grep 'class=TfrmDemo')" || e2e_fail "the main form stayed disabled"

e2e_step "gradient: drawn once per change, copied on each paint"
e2e_driver click "$form" "&OK" >/dev/null
expect_status 'draws=1 copies=[0-9]+'
e2e_driver click "$form" "&Gradient" >/dev/null
e2e_driver click "$form" "&OK" >/dev/null
expect_status 'draws=2 copies=[0-9]+'
e2e_screenshot demo-gradient >/dev/null

e2e_step "close: No keeps the form, Yes ends the program"
e2e_driver close "$form" >/dev/null
e2e_driver msgtext "Confirm" | grep -qx "Quit the demo?" || e2e_fail "no close question"
e2e_driver answer "Confirm" "&No" >/dev/null
e2e_driver gone "Confirm" 10
e2e_driver wait "$form" 5 >/dev/null
e2e_driver close "$form" >/dev/null
e2e_driver answer "Confirm" "&Yes" >/dev/null
e2e_wait_exit "$pid" 20
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "exit status $E2E_EXIT_STATUS"

e2e_step "done"
e2e_log "window layer smoke test: all checks passed"
