# Shared functions of the end-to-end tests under Wine. Source it, then call e2e_init WORKDIR.
#
# Every wait is bounded; every failure names its step (e2e_step) and ends the script with status 1. On
# exit the cleanup ends what the test started, each by its id: the programs it started in the
# background, Wine's processes of the test's own prefix (wineserver -k) and the Xvfb server.
#
# Variables after e2e_init / e2e_start_xvfb / e2e_new_prefix:
#   E2E_WORK    the scratch directory (prefix, screenshots, logs)
#   DISPLAY     the test's own X display
#   WINEPREFIX  the test's own fresh Wine prefix (E2E_WORK/prefix)
#   E2E_BIN     the folder with the 64-bit Windows programs (e2e_driver.exe, unnorv.exe ...)

E2E_WINE=${E2E_WINE:-/usr/lib/wine/wine64}
E2E_WINESERVER=${E2E_WINESERVER:-/usr/lib/wine/wineserver64}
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

e2e_init() {
  E2E_BIN=${E2E_BIN:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/win64/bin}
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

# Creates a fresh Wine prefix under the work directory and exports WINEPREFIX.
e2e_new_prefix() {
  e2e_step "create a fresh Wine prefix"
  export WINEPREFIX=$E2E_WORK/prefix
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # One persistent server for the whole test, started apart from every pipe of this script; the
  # cleanup ends it with -k.
  e2e_bounded 30 "$E2E_WINESERVER" -p </dev/null >/dev/null 2>&1 || e2e_fail "wineserver did not start"
  e2e_bounded 240 "$E2E_WINE" wineboot --init >"$E2E_WORK/wineboot.log" 2>&1 </dev/null ||
    e2e_fail "wineboot --init did not finish (see $E2E_WORK/wineboot.log)"
  [ -d "$WINEPREFIX/drive_c/windows" ] || e2e_fail "the prefix has no C:\\windows"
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
