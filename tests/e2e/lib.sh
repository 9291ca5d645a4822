# Shared functions of the end-to-end tests under Wine. Source it, then call e2e_init WORKDIR [ARCH].
#
# Every wait is bounded; every failure names its step (e2e_step) and ends the script with status 1. On
# exit the cleanup ends what the test started, each by its id: the programs it started in the
# background, Wine's processes of the test's own prefix (wineserver -k) and the Xvfb server.
#
# ARCH is win64 (the default) or win32. win64 runs the 64-bit programs under Wine's 64-bit loader; win32
# runs the 32-bit programs under the 32-bit Wine of scripts/wine32-setup.sh (qemu's user-mode
# emulation), set up on first use.
#
# Variables after e2e_init / e2e_start_xvfb / e2e_new_prefix:
#   E2E_ARCH    win32 or win64
#   E2E_WORK    the scratch directory (prefix, screenshots, logs)
#   DISPLAY     the test's own X display
#   WINEPREFIX  the test's own Wine prefix (E2E_WORK/prefix): a copy of E2E_PREFIX_TEMPLATE when that
#               names a prepared one (e2e_prepare_template), else a fresh one
#   E2E_BIN     the folder with the Windows programs of ARCH (e2e_driver.exe, unnorv.exe ...); default
#               build/ARCH/bin
#   E2E_WINE / E2E_WINESERVER   the loader and the server of ARCH

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_STEP="start"
E2E_XVFB_PID=""
E2E_PIDS=()

e2e_log() { printf '[e2e %s] %s\n' "$(date +%H:%M:%S)" "$*"; }

# Names the step that the following commands belong to.
e2e_step() {
  E2E_STEP="$*"
  e2e_log "step: $*"
}

e2e_fail() {
  printf 'E2E FAILED at step "%s": %s\n' "$E2E_STEP" "$*" >&2
  e2e_screenshot "failure" >/dev/null 2>&1 || true
  exit 1
}

# Runs a command with a time limit: e2e_bounded SECONDS COMMAND...
e2e_bounded() {
  local seconds=$1
  shift
  timeout --kill-after=5 "$seconds" "$@"
}

# Picks the Wine of an architecture: e2e_use_wine win32|win64
e2e_use_wine() {
  case "$1" in
    win64)
      E2E_WINE=/usr/lib/wine/wine64
      E2E_WINESERVER=/usr/lib/wine/wineserver64
      ;;
    win32)
      local dir
      dir=${E2E_WINE32_DIR:-$("$E2E_ROOT/scripts/wine32-setup.sh")} || {
        echo "e2e: the 32-bit Wine cannot be set up (scripts/wine32-setup.sh said why above)" >&2
        exit 1
      }
      E2E_WINE=$dir/bin/wine
      E2E_WINESERVER=$dir/bin/wineserver
      # A new prefix is a 32-bit one; the server, when it makes the registry, reads this too.
      export WINEARCH=win32
      ;;
    *)
      echo "e2e: unknown architecture \"$1\" (win32 or win64)" >&2
      exit 2
      ;;
  esac
}

# e2e_init WORKDIR [ARCH]: a fresh work directory; ARCH (default win64) picks the programs and the Wine.
e2e_init() {
  E2E_ARCH=${2:-win64}
  e2e_use_wine "$E2E_ARCH"
  E2E_BIN=${E2E_BIN:-$E2E_ROOT/build/$E2E_ARCH/bin}
  rm -rf "$1"
  mkdir -p "$1"
  E2E_WORK=$(cd "$1" && pwd)
  export WINEDEBUG=-all
  # Wine links the profile's Desktop to $HOME and mirrors shortcuts into the host's menus: keep both
  # inside the work directory so that no test writes into the real home.
  export HOME=$E2E_WORK/home XDG_DATA_HOME=$E2E_WORK/home/.local/share XDG_CONFIG_HOME=$E2E_WORK/home/.config
  mkdir -p "$HOME"
  # No Mono or Gecko installation prompts in a fresh prefix.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  e2e_log "work directory $E2E_WORK, $E2E_ARCH programs from $E2E_BIN"
}

e2e_cleanup() {
  local status=$?
  trap - EXIT
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    e2e_bounded 20 "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  fi
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  exit "$status"
}

# Starts Xvfb at 1024x768x24 on a display it picks itself (a free one) and exports DISPLAY.
e2e_start_xvfb() {
  e2e_step "start Xvfb"
  local displayFile=$E2E_WORK/xvfb.display
  : >"$displayFile"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayFile" >"$E2E_WORK/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local waited=0
  while [ ! -s "$displayFile" ]; do
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb ended at once (see $E2E_WORK/xvfb.log)"
    [ $waited -lt 100 ] || e2e_fail "Xvfb named no display within 10 s"
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=":$(tr -d '[:space:]' <"$displayFile")"
  e2e_log "Xvfb pid $E2E_XVFB_PID on display $DISPLAY"
}

# Gives the test its own Wine prefix, E2E_WORK/prefix, and exports WINEPREFIX: a copy of the prepared
# E2E_PREFIX_TEMPLATE of this architecture when there is one, else a freshly booted prefix.
e2e_new_prefix() {
  export WINEPREFIX=$E2E_WORK/prefix
  rm -rf "$WINEPREFIX"
  if [ -n "${E2E_PREFIX_TEMPLATE:-}" ]; then
    e2e_step "copy the prepared $E2E_ARCH Wine prefix"
    e2e_copy_template "$E2E_PREFIX_TEMPLATE"
    e2e_start_wineserver
  else
    e2e_step "create a fresh $E2E_ARCH Wine prefix"
    mkdir -p "$WINEPREFIX"
    e2e_start_wineserver
    e2e_boot_prefix
  fi
  [ -d "$WINEPREFIX/drive_c/windows/system32" ] || e2e_fail "the prefix has no C:\\windows\\system32"
  e2e_hold_desktop
}

# Keeps Wine's desktop process up for the whole test (e2e_driver hold, ended by the cleanup): without a
# program on the desktop it ends, and each driver command would start it again.
e2e_hold_desktop() {
  [ -f "$E2E_BIN/e2e_driver.exe" ] || return 0
  e2e_start "$E2E_BIN/e2e_driver.exe" hold
}

# One persistent server for the whole test, started apart from every pipe of this script; the cleanup
# ends it with -k.
e2e_start_wineserver() {
  e2e_bounded 30 "$E2E_WINESERVER" -p </dev/null >/dev/null 2>&1 || e2e_fail "wineserver did not start"
}

e2e_boot_prefix() {
  e2e_bounded 300 "$E2E_WINE" wineboot --init >"$E2E_WORK/wineboot.log" 2>&1 </dev/null ||
    e2e_fail "wineboot --init did not finish (see $E2E_WORK/wineboot.log)"
}

# Copies a prepared work directory's prefix and home into this one. The prefix's links into the old home
# (the profile's Desktop, Documents ...) are pointed at the new one.
e2e_copy_template() {
  local from=$1 link target
  [ -d "$from/prefix/drive_c" ] || e2e_fail "no prepared prefix in $from"
  cp -a "$from/prefix" "$WINEPREFIX"
  rm -rf "$HOME" && cp -a "$from/home" "$HOME"
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    case "$target" in "$from"/*) ln -sfn "$E2E_WORK/${target#"$from"/}" "$link" ;; esac
  done < <(find "$WINEPREFIX" -type l -print0)
}

# Prepares a prefix for the tests of this architecture to copy (E2E_PREFIX_TEMPLATE=WORKDIR): after
# e2e_init WORKDIR ARCH, boots WORKDIR/prefix in its own Xvfb and ends its Wine processes.
e2e_prepare_template() {
  e2e_start_xvfb
  E2E_PREFIX_TEMPLATE="" e2e_new_prefix
  e2e_bounded 30 "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  e2e_bounded 30 "$E2E_WINESERVER" -w >/dev/null 2>&1 || true
}

# Runs a Windows program to its end, bounded: e2e_wine SECONDS PROGRAM ARGS...
e2e_wine() {
  local seconds=$1
  shift
  e2e_bounded "$seconds" "$E2E_WINE" "$@"
}

# Runs a Windows program to its end, bounded, its output to the file OUT and its errors to the file ERR:
# e2e_wine_to OUT ERR SECONDS PROGRAM ARGS... Every program these tests run says why when it fails. A
# failure status with not a word on either stream therefore means that the process was lost before it
# could answer (it crashed, or Wine or the system ended it); that run is logged with its status and made
# once more. A program that failed in its own words, or ran out of time, is not run again.
e2e_wine_to() {
  local out=$1 err=$2 seconds=$3 status attempt
  shift 3
  for attempt in 1 2; do
    status=0
    e2e_bounded "$seconds" "$E2E_WINE" "$@" >"$out" 2>"$err" </dev/null || status=$?
    if [ $status -eq 0 ] || [ $status -eq 124 ] || [ -s "$out" ] || [ -s "$err" ]; then break; fi
    e2e_log "$* ended with status $status and printed nothing (run $attempt)"
  done
  return $status
}

# Starts a Windows program in the background; its pid goes to E2E_LAST_PID and the cleanup list.
e2e_start() {
  "$E2E_WINE" "$@" >>"$E2E_WORK/programs.log" 2>&1 </dev/null &
  E2E_LAST_PID=$!
  E2E_PIDS+=("$E2E_LAST_PID")
  e2e_log "started $* (pid $E2E_LAST_PID)"
}

# Waits for a program started with e2e_start to end: e2e_wait_exit PID SECONDS. Its exit status goes
# to E2E_EXIT_STATUS.
e2e_wait_exit() {
  local pid=$1 seconds=$2 waited=0
  while kill -0 "$pid" 2>/dev/null; do
    [ $waited -lt $((seconds * 10)) ] || e2e_fail "program (pid $pid) still running after $seconds s"
    sleep 0.1
    waited=$((waited + 1))
  done
  E2E_EXIT_STATUS=0
  wait "$pid" || E2E_EXIT_STATUS=$?
}

# Runs one driver command; prints its output; fails the step when the driver reports a failure.
# Output goes through a file, never a pipe: a Wine process that the command starts on the way (the
# desktop, services) could keep a pipe open long after the driver has ended.
e2e_driver() {
  local out=$E2E_WORK/driver.out err=$E2E_WORK/driver.err status=0
  e2e_wine_to "$out" "$err" 120 "$E2E_BIN/e2e_driver.exe" "$@" || status=$?
  if [ $status -ne 0 ]; then
    tr -d '\r' <"$err" >&2
    e2e_fail "driver: $* (status $status)"
  fi
  tr -d '\r' <"$out"
}

# Saves a screenshot of the whole screen as E2E_WORK/NAME.png and prints its path.
e2e_screenshot() {
  local file=$E2E_WORK/$1.png
  e2e_bounded 20 import -window root "$file" && printf '%s\n' "$file"
}

# Writes HKLM\Software and HKCU\Software of the prefix, as reg export gives them, to NAME.HKLM.txt and
# NAME.HKCU.txt in the work directory, leaving out Wine's own settings and the network cards it fills in
# when a program first asks: e2e_export_software NAME
e2e_export_software() {
  local hive
  for hive in HKLM HKCU; do
    e2e_wine_to "$E2E_WORK/reg.out" "$E2E_WORK/reg.err" 60 reg export "$hive\\Software" "Z:$E2E_WORK/$1.$hive.reg" /y ||
      e2e_fail "reg export $hive: $(tr -d '\r' <"$E2E_WORK/reg.err" | tail -n 3)"
    iconv -f UTF-16 -t UTF-8 "$E2E_WORK/$1.$hive.reg" | tr -d '\r' |
      awk '/^\[/ { skip = ($0 ~ /\\NetworkCards\\|^\[HKEY_[A-Z_]*\\Software\\Wine\\/) } !skip' >"$E2E_WORK/$1.$hive.txt"
  done
}

# Prints a registry value's data (empty NAME: the default value); status 1 when the key or value is
# missing. e2e_reg_query KEY NAME
e2e_reg_query() {
  local key=$1 name=$2 out=$E2E_WORK/reg.out
  if [ -z "$name" ]; then
    e2e_wine_to "$out" "$E2E_WORK/reg.err" 30 reg query "$key" /ve || return 1
  else
    e2e_wine_to "$out" "$E2E_WORK/reg.err" 30 reg query "$key" /v "$name" || return 1
  fi
  # "    (Default)    REG_SZ    data" or "    Name    REG_SZ    data"
  tr -d '\r' <"$out" | sed -n 's/^    .*    REG_[A-Z_]*//p' | sed 's/^    //' | head -n 1
}

# True when the registry key exists. What reg printed, and its status, stay in E2E_WORK/reg-exists.out for
# a failure message.
e2e_reg_exists() {
  local status=0
  e2e_wine_to "$E2E_WORK/reg-exists.out" "$E2E_WORK/reg-exists.err" 30 reg query "$1" || status=$?
  cat "$E2E_WORK/reg-exists.err" >>"$E2E_WORK/reg-exists.out"
  printf 'reg query status %d\n' "$status" >>"$E2E_WORK/reg-exists.out"
  return "$status"
}

# The last e2e_reg_exists answer, on one line.
e2e_reg_said() {
  tr -d '\r' <"$E2E_WORK/reg-exists.out" | tr '\n' ' ' | cut -c 1-400
}

# Writes a string value (empty NAME: the default value): e2e_reg_add KEY NAME DATA
e2e_reg_add() {
  local key=$1 name=$2 data=$3
  local out=$E2E_WORK/reg-add.out err=$E2E_WORK/reg-add.err
  if [ -z "$name" ]; then
    e2e_wine_to "$out" "$err" 30 reg add "$key" /ve /t REG_SZ /d "$data" /f
  else
    e2e_wine_to "$out" "$err" 30 reg add "$key" /v "$name" /t REG_SZ /d "$data" /f
  fi || e2e_fail "reg add $key $name: $(tr -d '\r' <"$err" | tr '\n' ' ')"
}

# The architecture of a Windows program, from the machine field of its PE header: win32, win64 or unknown.
e2e_pe_arch() {
  local peOffset machine
  peOffset=$(od -An -tu4 -j 60 -N 4 "$1" 2>/dev/null | tr -d ' ')
  machine=$(od -An -tx2 -j $((${peOffset:-0} + 4)) -N 2 "$1" 2>/dev/null | tr -d ' ')
  case "$machine" in 014c) echo win32 ;; 8664) echo win64 ;; *) echo unknown ;; esac
}

# Fails unless every given program is of the test's architecture.
e2e_expect_arch() {
  local program
  for program in "$@"; do
    [ "$(e2e_pe_arch "$program")" = "$E2E_ARCH" ] || e2e_fail "$program is $(e2e_pe_arch "$program"), not $E2E_ARCH"
  done
}

# The Unix path of a path on drive C: of the prefix ("C:\Program Files\X" -> .../drive_c/Program Files/X).
e2e_unix_path() {
  local path=${1#[Cc]:}
  printf '%s/drive_c%s\n' "$WINEPREFIX" "$(printf '%s' "$path" | tr '\\' '/')"
}

# Polls until a condition command succeeds: e2e_wait_for SECONDS DESCRIPTION COMMAND...
e2e_wait_for() {
  local seconds=$1 description=$2 waited=0
  shift 2
  until "$@"; do
    [ $waited -lt $((seconds * 10)) ] || e2e_fail "$description: not within $seconds s"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# A Windows path for a Unix one (Wine's drive Z: is the Unix root).
e2e_z_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }

# Ends the Wine processes of the test's prefix (its desktop holder among them), so that e2e_new_prefix
# can give the test a fresh one.
e2e_end_prefix() {
  e2e_bounded 20 "$E2E_WINESERVER" -k >/dev/null 2>&1 || true
  e2e_bounded 20 "$E2E_WINESERVER" -w >/dev/null 2>&1 || true
}

# Sets E2E_WIZARD_PAGE to the wizard page on screen (account, path, finish) and succeeds, or fails when
# none of them shows yet: e2e_wizard_page CAPTION
e2e_wizard_page() {
  local dump
  dump=$(e2e_bounded 60 "$E2E_WINE" "$E2E_BIN/e2e_driver.exe" --class TfrmSetup dump "$1" 2>/dev/null | tr -d '\r') ||
    return 1
  if grep -q 'visible=1 .*text="Username:"' <<<"$dump"; then E2E_WIZARD_PAGE=account
  elif grep -q 'visible=1 enabled=1 text="Finish"' <<<"$dump"; then E2E_WIZARD_PAGE=finish
  elif grep -q 'class=TDirLabel .*visible=1' <<<"$dump"; then E2E_WIZARD_PAGE=path
  else return 1
  fi
}

# Answers the confirmation box whose message contains TEXT: e2e_answer_confirm TEXT BUTTON. The setup's
# boxes come one after the other, each once the one before has gone, so waiting for the next one's text
# is enough.
e2e_answer_confirm() {
  e2e_driver --class '#32770' waitmsg Confirm "$1" 120 >/dev/null
  e2e_driver answer Confirm "$2" >/dev/null
}

# Walks a product's wizard the way a user does, to the end, into its default destination:
#   e2e_walk_wizard SETUP CAPTION BACKUP SHORTCUTS
# CAPTION is the wizard's; BACKUP and SHORTCUTS are the answers ("&Yes" or "&No") to those questions.
# The account page, where the product shows it, gets a user name and a password; the question whether
# to create the destination, where it comes, is answered Yes; the finish page's boxes stay unchecked.
# Fails unless the setup ends with exit status 0.
e2e_walk_wizard() {
  local setup=$1 caption=$2 backup=$3 shortcuts=$4 pid
  e2e_step "wizard of $caption: welcome page"
  e2e_start "$setup"
  pid=$E2E_LAST_PID
  e2e_driver --class TfrmSetup wait "$caption" 60 >/dev/null
  e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
  e2e_step "wizard of $caption: the next page"
  e2e_wait_for 30 "the account or the path page" e2e_wizard_page "$caption"
  if [ "$E2E_WIZARD_PAGE" = account ]; then
    e2e_driver --class TfrmSetup settext "$caption" class=Edit:0 user >/dev/null
    e2e_driver --class TfrmSetup settext "$caption" class=Edit:1 secret >/dev/null
    e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
    e2e_wait_for 30 "the path page" e2e_wizard_page_is "$caption" path
  fi
  e2e_step "wizard of $caption: path page and questions"
  e2e_driver --class TfrmSetup click "$caption" "&Next >>" >/dev/null
  e2e_driver --class '#32770' wait Confirm 30 >/dev/null
  if e2e_driver --class '#32770' msgtext Confirm | grep -q "does not exist"; then
    e2e_answer_confirm "does not exist" "&Yes"
  fi
  e2e_answer_confirm "backup replaced files" "$backup"
  e2e_answer_confirm "Create shortcuts" "$shortcuts"
  e2e_step "wizard of $caption: finish page"
  e2e_wait_for 120 "the finish page" e2e_wizard_page_is "$caption" finish
  e2e_driver --class TfrmSetup click "$caption" "Finish" >/dev/null
  e2e_wait_exit "$pid" 30
  [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the setup ended with exit status $E2E_EXIT_STATUS after Finish"
}

# Builds a product's setup program with setuppack build: e2e_build_setup PRODUCT_INI BIN SETUP. BIN is the
# folder {bin} stands for; what the tool printed is in E2E_WORK/build.out. SETUPPACK may name a native
# setuppack to use instead of the architecture's setuppack.exe under Wine.
e2e_build_setup() {
  local product=$1 bin=$2 setup=$3
  if [ -n "${SETUPPACK:-}" ]; then
    "$SETUPPACK" build "$product" --bin "$bin" --stub "$E2E_BIN/setup.exe" -o "$setup" >"$E2E_WORK/build.out" 2>&1 ||
      { cat "$E2E_WORK/build.out"; e2e_fail "setuppack build"; }
  else
    e2e_wine 120 "$E2E_BIN/setuppack.exe" build "Z:$product" --bin "Z:$bin" --stub "Z:$E2E_BIN/setup.exe" \
      -o "Z:$setup" >"$E2E_WORK/build.out" 2>&1 </dev/null || { cat "$E2E_WORK/build.out"; e2e_fail "setuppack.exe build"; }
  fi
  [ -f "$setup" ] || e2e_fail "no $setup"
}

# Builds the demo product Norvane's setup from examples/norvane with its programs of this architecture:
# E2E_SETUP is its path.
e2e_build_norvane_setup() {
  e2e_step "build Norvane's setup with setuppack build"
  local bin=$E2E_WORK/bin
  mkdir -p "$bin"
  cp "$E2E_BIN/Norvane.exe" "$E2E_BIN/unnorv.exe" "$bin/"
  E2E_SETUP=$E2E_WORK/NorvaneSetup.exe
  e2e_build_setup "$E2E_ROOT/examples/norvane/product.ini" "$bin" "$E2E_SETUP"
}

# The prefix's user folder (E2E_PROFILE) and the three shortcuts the setup makes for a program of that
# name there, in the Start menu's programs, Send To and on the Desktop (E2E_SHORTCUTS): e2e_shortcuts NAME
e2e_shortcuts() {
  E2E_PROFILE="C:\\users\\$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)"
  E2E_SHORTCUTS=("$E2E_PROFILE\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\$1.lnk"
                 "$E2E_PROFILE\\AppData\\Roaming\\Microsoft\\Windows\\SendTo\\$1.lnk"
                 "$E2E_PROFILE\\Desktop\\$1.lnk")
}

# True when the wizard shows that page: e2e_wizard_page_is CAPTION PAGE
e2e_wizard_page_is() { e2e_wizard_page "$1" && [ "$E2E_WIZARD_PAGE" = "$2" ]; }

# Runs a program with exactly the given command line to its end while watching for windows:
#   e2e_run_unattended COMMANDLINE [SECONDS]
# The driver's run command looks for visible top-level windows of the process every 10 ms; meanwhile the
# driver's list is polled here. Fails when either saw a window that was not there before. The exit code
# goes to E2E_EXIT_STATUS.
e2e_run_unattended() {
  local commandLine=$1 seconds=${2:-120} out=$E2E_WORK/run.out err=$E2E_WORK/run.err runner status=0 polls=0
  e2e_driver list >"$E2E_WORK/windows-before.txt"
  : >"$E2E_WORK/windows-during.txt"
  "$E2E_WINE" "$E2E_BIN/e2e_driver.exe" run "$commandLine" "$seconds" >"$out" 2>"$err" </dev/null &
  runner=$!
  E2E_PIDS+=("$runner")
  while kill -0 "$runner" 2>/dev/null; do
    e2e_bounded 60 "$E2E_WINE" "$E2E_BIN/e2e_driver.exe" list >>"$E2E_WORK/windows-during.txt" 2>/dev/null </dev/null || true
    polls=$((polls + 1))
  done
  wait "$runner" || status=$?
  [ $status -eq 0 ] || { tr -d '\r' <"$err" >&2; e2e_fail "driver run $commandLine (status $status)"; }
  E2E_EXIT_STATUS=$(tr -d '\r' <"$out" | head -n 1)
  if tr -d '\r' <"$out" | grep -q '^window: '; then
    tr -d '\r' <"$out" | sed 's/^/    /' >&2
    e2e_fail "a window of the program appeared (above)"
  fi
  tr -d '\r' <"$E2E_WORK/windows-during.txt" | sort -u | while IFS= read -r line; do
    grep -qxF "$line" <(tr -d '\r' <"$E2E_WORK/windows-before.txt") || printf '%s\n' "$line"
  done >"$E2E_WORK/windows-new.txt"
  if [ -s "$E2E_WORK/windows-new.txt" ]; then
    sed 's/^/    /' "$E2E_WORK/windows-new.txt" >&2
    e2e_fail "a top-level window appeared while the program ran (above)"
  fi
  e2e_log "$commandLine: exit code $E2E_EXIT_STATUS, no window (the driver's list ran $polls times meanwhile)"
}

# Builds the driver's hook library fit_hook.dll (tests/e2e/fit) with the preset's compiler into the work
# directory and sets E2E_FIT_HOOK to its Windows path, for the driver's fit command. The cache names the
# compiler's archiver beside it (.../x86_64-w64-mingw32-gcc-ar-posix); the exports are undecorated, so
# that the driver finds the 32-bit TextFitHook by that name too.
e2e_build_fit_hook() {
  e2e_step "build the driver's hook library fit_hook.dll with the preset's compiler"
  local compiler
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER_AR:[A-Z]*=\(.*\)gcc-ar/\1g++/p' "$E2E_BIN/../CMakeCache.txt")
  [ -x "$compiler" ] || e2e_fail "no C++ compiler in $E2E_BIN/../CMakeCache.txt"
  "$compiler" -std=c++20 -O2 -Wall -Wextra -Werror -shared -static -s -Wl,--kill-at -o "$E2E_WORK/fit_hook.dll" \
    "$E2E_ROOT"/tests/e2e/fit/*.cpp -luser32 -lgdi32 || e2e_fail "fit_hook.dll did not build"
  E2E_FIT_HOOK=$(e2e_z_path "$E2E_WORK/fit_hook.dll")
}
