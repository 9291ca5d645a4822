#!/usr/bin/env bash
# e2e architectures: win32 win64
# Every text of every window fits its control, at 96 and at 144 dots per inch: the Custom edition of the
# demo product is walked through each page (welcome, account, destination, the Browse dialog, the
# create, backup and shortcut questions, the progress dialog, the finish page), then its uninstaller
# (the question and the closing box), once with Wine's default LogPixels (96) and once, in a fresh
# prefix, with HKCU\Control Panel\Desktop LogPixels = 144, which Wine reads when a process starts.
# At each step the driver's fit command measures every visible control's text in the control's own
# font (what DrawText lays out in the room the control gives it); a screenshot of each step goes to
# the work directory (96-welcome.png, 144-finish.png ...). At 144 the windows must be laid out at 3/2
# of their design size, fonts included. In the 96 walk the wizard is also told (WM_DPICHANGED, which
# Wine never sends) that its monitor has 144 dpi, then 96 again, and must lay itself out at each.
# Usage: text_fit.sh [WORKDIR [ARCH]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_init "${1:-$root/build/win64/e2e-work/text_fit}" "${2:-win64}"
for program in e2e_driver.exe setup.exe setuppack.exe Norvane.exe unnorv.exe; do
  [ -f "$E2E_BIN/$program" ] || e2e_fail "missing $E2E_BIN/$program (build the $E2E_ARCH preset)"
done

caption="Norvane 2.70 Setup"
dest='C:\Program Files\Norvane'
finish="Norvane has been successfully installed on your computer.  You can run it by double-clicking on its icon."
clipped=()

# Polls until a visible control of a window of that class shows the text: shown CLASS TEXT
shown() {
  local dump
  dump=$(e2e_bounded 60 "$E2E_WINE" "$E2E_BIN/e2e_driver.exe" --class "$1" dump "" 2>/dev/null | tr -d '\r') || return 1
  grep -F "text=\"$2\"" <<<"$dump" | grep -Fq 'visible=1'
}
wait_shown() { e2e_wait_for 30 "a visible \"$2\" in $1" shown "$1" "$2"; }

# Measures every visible control of the window, keeps the report and a screenshot of the step:
#   fit STEP CLASS CAPTION
fit() {
  local name=$dpi-$1 report=$E2E_WORK/fit-$dpi-$1.txt status=0
  sleep 0.3
  e2e_screenshot "$name" >/dev/null
  e2e_wine_to "$report" "$E2E_WORK/fit.err" 60 "$E2E_BIN/e2e_driver.exe" --class "$2" fit "$3" "$E2E_FIT_HOOK" || status=$?
  tr -d '\r' <"$E2E_WORK/fit.err" >>"$report"
  [ -s "$report" ] || e2e_fail "fit $name: no report"
  if [ $status -ne 0 ]; then
    clipped+=("$name")
    grep -F CLIPPED "$report" | sed "s/^/    $name: /" >&2 || cat "$report" >&2
  fi
  e2e_log "fit $name: $(grep -c '^fits' "$report" || true) texts fit, status $status"
}

# The window measured at that step has its design client size scaled by dpi / 96 (rounded) and runs at
# that many dots per inch: expect_client STEP WIDTH HEIGHT (design pixels)
# A fourth argument names the dpi the window was told of (WM_DPICHANGED), which Wine does not report as
# the window's: then only the size is checked.
expect_client() {
  local line want at=${4:-$dpi}
  line=$(head -n 1 "$E2E_WORK/fit-$dpi-$1.txt")
  want="client=$(( ($2 * at + 48) / 96 ))x$(( ($3 * at + 48) / 96 ))"
  [ -n "${4:-}" ] || want="$want dpi=$dpi"
  grep -Fq "$want" <<<"$line" || e2e_fail "$1: $line (expected $want)"
}

# The font of the control with that text at this step has the cell of its 96 dpi twin times dpi / 96,
# give or take two pixels (a cell is rounded from the font's own ascent and descent): expect_scaled_font
# STEP TEXT, or expect_scaled_font STEP TEXT AT_STEP AT_DPI for the window at AT_STEP, told of AT_DPI
expect_scaled_font() {
  local design now report=$E2E_WORK/fit-$dpi-${3:-$1}.txt dpi=${4:-$dpi}
  design=$(grep -F "text=\"$2\"" "$E2E_WORK/fit-96-$1.txt" | sed -n 's/.* cell=\([0-9]*\) .*/\1/p' | head -n 1)
  now=$(grep -F "text=\"$2\"" "$report" | sed -n 's/.* cell=\([0-9]*\) .*/\1/p' | head -n 1)
  [ -n "$design" ] && [ -n "$now" ] || e2e_fail "no font cell for \"$2\" at $1"
  local off=$(( now * 96 - design * dpi ))
  [ ${off#-} -le $(( 2 * 96 )) ] ||
    e2e_fail "\"$2\": a cell of $now pixels at $dpi dpi, $design at 96"
  e2e_log "\"$2\": a cell of $now pixels at $dpi dpi, $design at 96"
}

answer() {  # answer TEXT BUTTON: the question box containing TEXT, measured, then answered
  e2e_driver --class '#32770' waitmsg Confirm "$1" 60 >/dev/null
  fit "$3" '#32770' Confirm
  e2e_driver answer Confirm "$2" >/dev/null
  e2e_driver --class '#32770' gone Confirm 20
}

walk() {  # walk DPI: the whole walk at that many dots per inch (other than 96: in a fresh prefix)
  dpi=$1
  if [ "$dpi" != 96 ]; then
    e2e_step "$dpi dpi: a fresh prefix with LogPixels $dpi"
    e2e_end_prefix
    e2e_new_prefix
    e2e_wine_to "$E2E_WORK/reg.out" "$E2E_WORK/reg.err" 30 reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d "$dpi" /f || e2e_fail "reg add LogPixels"
    # Processes started from now on read it; the desktop's holder is started anew with it as well.
    e2e_end_prefix
    e2e_start_wineserver
    e2e_hold_desktop
  fi

  e2e_step "$dpi dpi: welcome and account pages"
  e2e_start "$setupExe"
  local pid=$E2E_LAST_PID
  e2e_driver --class TfrmSetup wait "$caption" 60 >/dev/null
  wait_shown TfrmSetup "Click Next to continue"
  fit welcome TfrmSetup "$caption"
  expect_client welcome 471 330
  [ "$dpi" = 96 ] || expect_scaled_font welcome "Click Next to continue"
  if [ "$dpi" = 96 ]; then
    # Told that its monitor now has 144 dpi (as when it is dragged to another one), the wizard lays
    # itself out again at 3/2, fonts included; told of 96 again, it is as it was.
    e2e_driver --class TfrmSetup dpi "$caption" 144 >/dev/null
    fit welcome-told-144 TfrmSetup "$caption"
    expect_client welcome-told-144 471 330 144
    expect_scaled_font welcome "Click Next to continue" welcome-told-144 144
    e2e_driver --class TfrmSetup dpi "$caption" 96 >/dev/null
    fit welcome-told-96 TfrmSetup "$caption"
    expect_client welcome-told-96 471 330 96
    expect_scaled_font welcome "Click Next to continue" welcome-told-96 96
  fi
  e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
  wait_shown TfrmSetup "Username:"
  e2e_driver --class TfrmSetup settext "$caption" class=Edit:0 guest >/dev/null
  e2e_driver --class TfrmSetup settext "$caption" class=Edit:1 secret >/dev/null
  fit account TfrmSetup "$caption"

  e2e_step "$dpi dpi: destination page and the Browse dialog"
  e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
  wait_shown TfrmSetup "&Browse"
  fit destination TfrmSetup "$caption"
  e2e_driver --class TfrmSetup click "$caption" "&Browse" >/dev/null
  wait_shown TfrmBrowse "Select Destination Directory"
  fit browse TfrmBrowse Browse
  expect_client browse 271 276
  e2e_driver --class TfrmBrowse click Browse "Ca&ncel" >/dev/null
  e2e_driver --class TfrmBrowse gone Browse 20

  e2e_step "$dpi dpi: the questions and the progress dialog"
  e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
  answer "does not exist" "&Yes" create-question
  answer "backup replaced files" "&No" backup-question
  e2e_driver --class '#32770' waitmsg Confirm "Create shortcuts" 120 >/dev/null
  wait_shown TfrmCopy "&Cancel"
  fit progress TfrmCopy Setup
  expect_client progress 249 109
  answer "Create shortcuts" "&No" shortcut-question

  e2e_step "$dpi dpi: the finish page"
  wait_shown TfrmSetup "$finish"
  fit finish TfrmSetup "$caption"
  e2e_driver --class TfrmSetup click "$caption" "Finish" >/dev/null
  e2e_wait_exit "$pid" 30
  [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the setup ended with status $E2E_EXIT_STATUS"

  e2e_step "$dpi dpi: the uninstaller's boxes"
  e2e_start 'C:\windows\unnorv.exe' "$dest\\install.log"
  pid=$E2E_LAST_PID
  e2e_driver --class '#32770' wait "Norvane Uninstall" 60 >/dev/null
  fit uninstall-question '#32770' "Norvane Uninstall"
  e2e_driver answer "Norvane Uninstall" "&Yes" >/dev/null
  e2e_driver --class '#32770' waitmsg "Norvane Uninstall" "removed" 60 >/dev/null
  fit uninstall-done '#32770' "Norvane Uninstall"
  e2e_driver answer "Norvane Uninstall" "OK" >/dev/null
  e2e_wait_exit "$pid" 30
}

e2e_build_fit_hook

e2e_start_xvfb

e2e_step "build the Custom edition with setuppack build"
product=$E2E_WORK/product
cp -r "$root/examples/norvane" "$product"
sed 's/^Custom=False/Custom=True/' "$product/product.ini" >"$product/custom.ini"
grep -qx 'Custom=True' "$product/custom.ini" || e2e_fail "no Custom=True in the custom product file"
setupExe=$E2E_WORK/NorvaneCustomSetup.exe
e2e_new_prefix
e2e_wine 120 "$E2E_BIN/setuppack.exe" build --arch "$E2E_ARCH" --stub "$(e2e_z_path "$E2E_BIN/setup.exe")" \
  --bin "$(e2e_z_path "$E2E_BIN")" -o "$(e2e_z_path "$setupExe")" "$(e2e_z_path "$product/custom.ini")" \
  >"$E2E_WORK/build.log" 2>&1 || { cat "$E2E_WORK/build.log"; e2e_fail "setuppack build"; }

walk 96
walk 144

e2e_step "done"
[ ${#clipped[@]} -eq 0 ] || e2e_fail "texts that do not fit at: ${clipped[*]} (the reports: $E2E_WORK/fit-*.txt)"
e2e_log "text fit: every text fits at 96 and at 144 dpi"
