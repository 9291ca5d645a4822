#!/usr/bin/env bash
# The main job: a product's setup program built without a compiler, then installed under Wine.
#   1. builds setuppack (release preset) and, with the win32 and win64 presets, the setup stub setup.exe,
#      the uninstaller unnorv.exe and the demo product Norvane.exe;
#   2. installs setuppack with both stubs into build/demo/setuppack (bin/ and share/setuppack/stubs/);
#   3. builds the demo product's setup programs from examples/norvane/product.ini with `setuppack build`:
#      build/demo/Setup.exe (32-bit, what ships) and build/demo/Setup-win64.exe;
#   4. runs Setup.exe under the 32-bit Wine (scripts/wine32-setup.sh: qemu's user-mode emulation, set up
#      once per machine) in a fresh 32-bit prefix (build/demo/wine/prefix); only when that Wine cannot be
#      set up, says so and runs Setup-win64.exe under the 64-bit Wine instead. In a window when there is
#      a display ($DISPLAY), else in Xvfb, driven through the whole wizard with e2e_driver;
#   5. prints where the files went, the install log, the shortcuts and the registry entries; screenshots
#      (headless run) go to build/demo/wine/.
# Nothing outside build/demo is touched: Wine's links to the home folders and its menu entries stay
# in build/demo/wine/home.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh all

jobs=$(nproc)
step() { printf '\n=== %s ===\n' "$*"; }

step "build setuppack (release)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target setuppack

for preset in win32 win64; do
  step "build the $preset stub, uninstaller and demo product"
  cmake --preset "$preset" >/dev/null
  targets=(setup unnorv norvane e2e_driver)
  cmake --build --preset "$preset" -j "$jobs" --target "${targets[@]}"
done

demo=$root/build/demo
step "install setuppack with its stubs into $demo/setuppack"
rm -rf "$demo" && mkdir -p "$demo"
cmake --install build/release --prefix "$demo/setuppack" >/dev/null
find "$demo/setuppack" -type f | sed "s|^$root/||; s|^|  |"
setuppack=$demo/setuppack/bin/setuppack

step "setuppack build examples/norvane/product.ini"
"$setuppack" build examples/norvane/product.ini -o "$demo/Setup.exe"
"$setuppack" build examples/norvane/product.ini --arch win64 --bin build/win64/bin -o "$demo/Setup-win64.exe"
"$setuppack" list "$demo/Setup.exe"
"$setuppack" test "$demo/Setup-win64.exe"
echo "resources of Setup.exe:" && wrestool -l "$demo/Setup.exe" | sed 's/^/  /'

# --- under Wine ---------------------------------------------------------------------------------------
# The 32-bit Setup.exe is the one that ships: it runs under the 32-bit Wine when that can be set up.
step "the 32-bit Wine (scripts/wine32-setup.sh)"
if E2E_WINE32_DIR=$(scripts/wine32-setup.sh); then
  export E2E_WINE32_DIR
  arch=win32
  setup=$demo/Setup.exe
  echo "32-bit Wine in $E2E_WINE32_DIR: running the shipped 32-bit Setup.exe"
else
  arch=win64
  setup=$demo/Setup-win64.exe
  echo "The 32-bit Wine cannot be set up here (the reason is above): running the 64-bit Setup-win64.exe"
  echo "under the 64-bit Wine instead."
fi
# shellcheck source=../tests/e2e/lib.sh
source tests/e2e/lib.sh
export E2E_BIN=$root/build/$arch/bin
display=${DISPLAY:-}
# e2e_init gives Wine a home of its own (build/demo/wine/home); the X server's cookie stays where it is.
[ -z "$display" ] || export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
e2e_init "$demo/wine" "$arch"
caption="Norvane 2.70 Setup"
dest='C:\Program Files\Norvane'

# Waits until the wizard shows a visible, enabled control with this text: wizard_shows TEXT
wizard_shows() {
  e2e_wait_for 120 "the wizard's \"$1\"" bash -c "'$E2E_WINE' '$E2E_BIN/e2e_driver.exe' --class TfrmSetup dump '$caption' \
    2>/dev/null | grep -qF 'visible=1 enabled=1 text=\"$1\"'"
}
question() {  # question TEXT BUTTON: waits for the confirmation box holding TEXT and answers it
  e2e_driver --class '#32770' waitmsg Confirm "$1" 120 | sed 's/^/  question: /'
  e2e_driver answer Confirm "$2" >/dev/null
  echo "  answered: ${2#&}"
}

walk_the_wizard() {
  e2e_step "welcome page"
  e2e_start "$setup"
  local pid=$E2E_LAST_PID
  wizard_shows "&Next >>"
  sleep 1 && e2e_screenshot 1-welcome >/dev/null
  e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
  e2e_step "destination page"
  wizard_shows "&Browse"
  echo "  destination: $(e2e_driver --class TfrmSetup text "$caption" class=TDirLabel)"
  e2e_screenshot 2-destination >/dev/null
  e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
  e2e_step "questions and the installation"
  question "does not exist" "&Yes"
  question "backup replaced files" "&No"
  question "Create shortcuts" "&Yes"
  e2e_step "finish page: run Norvane"
  wizard_shows "Finish"
  e2e_driver --class TfrmSetup check "$caption" "Run Norvane now" on >/dev/null
  e2e_screenshot 3-finish >/dev/null
  e2e_driver --class TfrmSetup click "$caption" "Finish" >/dev/null
  e2e_wait_exit "$pid" 60
  [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "setup ended with status $E2E_EXIT_STATUS"
  e2e_driver wait "Norvane 2.70" 30 >/dev/null
  sleep 1 && e2e_screenshot 4-norvane-running >/dev/null
  e2e_driver close "Norvane 2.70" >/dev/null
  e2e_driver gone "Norvane 2.70" 30
}

show_installation() {
  step "where the files went"
  local unix
  unix=$(e2e_unix_path "$dest")
  if [ ! -f "$unix/install.log" ]; then
    echo "nothing in $dest: the setup did not install (cancelled?)"
    return 0
  fi
  echo "$dest  ($unix)"
  (cd "$unix" && ls -l) | sed 's/^/  /'
  echo "C:\\windows\\unnorv.exe  ($(e2e_unix_path 'C:\windows\unnorv.exe'))"

  step "install log ($dest\\install.log)"
  tr -d '\r' <"$unix/install.log" | sed 's/^/  /'

  step "shortcuts"
  local line link
  while IFS= read -r line; do
    link=${line#CreateFile: }
    case "$link" in *.lnk) ;; *) continue ;; esac
    echo "$link"
    lnkinfo "$(e2e_unix_path "$link")" | tr -d '\r' |
      sed -n 's/^\t*\(Local path\|Description\|Working directory\)[[:space:]]*:[[:space:]]*/  \1: /p'
  done < <(tr -d '\r' <"$unix/install.log" | grep '^CreateFile: ')

  step "registry"
  local key
  for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvane' \
             'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Norvane.exe' \
             'HKCR\ftp\DefaultIcon' 'HKCR\ftp\shell\open\command'; do
    e2e_wine 30 reg query "$key" >"$E2E_WORK/reg.out" 2>/dev/null </dev/null || { echo "$key: (none)"; continue; }
    tr -d '\r' <"$E2E_WORK/reg.out" | sed '/^$/d'
  done
  echo
  echo "To remove it again: the uninstall entry's UninstallString (unnorv.exe with the log's path)."
  echo "Wine prefix: $WINEPREFIX"
}

if [ -n "$display" ]; then
  export DISPLAY=$display
  e2e_new_prefix
  step "$(basename "$setup") ($arch) in a window on $DISPLAY: click through the wizard"
  "$E2E_WINE" "$setup" || echo "setup ended with status $?"
  show_installation
else
  # Without a display the wizard is driven in a virtual X server.
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
  e2e_start_xvfb
  e2e_new_prefix
  step "$(basename "$setup") ($arch) in Xvfb, driven through the wizard"
  walk_the_wizard
  show_installation
  step "screenshots"
  ls "$E2E_WORK"/*.png | sed 's/^/  /'
fi
