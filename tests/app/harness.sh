# Sourced first by the shell tests of the program: what each of them needs,
# done one way.
#
#   require TOOL...       ends the test at once, failed, if a tool is missing
#   scratch               a private folder ($scratch), removed at the end
#   at_exit COMMAND...    run at the end of the test (or of the subshell that
#                         called new_scope), the last given first
#   keep PID              a process of the test's own, ended at the end
#   end PID...            ends these processes of the test's own now, and
#                         leaves them out of the end's clean-up
#   running PID           succeeds while PID runs (not once it has ended,
#                         reaped or not)
#   ended PID             waits until PID, a child of the test, has ended;
#                         then sets $status to its exit code and leaves it
#                         out of the end's clean-up. Non-zero if it has not
#                         ended within the wait
#   new_scope             in a subshell: its own clean-up, run as it ends,
#                         leaving the caller's to the caller
#   poll COMMAND...       runs COMMAND until it succeeds and prints what that
#                         run printed; non-zero if it has not within the wait
#   start_probe           starts the test's probe of its X display
#                         (tests/app/window_probe.cpp, $WINDOW_PROBE) on
#                         $DISPLAY, ended at the end
#   ask REQUEST...        the probe's answer to REQUEST, in $answer; non-zero
#                         if the probe has gone
#   window NAME           the id of the first window on screen whose name
#                         matches the extended regular expression NAME,
#                         once there is one (X11, with the probe)
#   gone NAME             waits until no window on screen matches NAME
#   click ID X Y          a click of the first button at X,Y of window ID
#   shows_window PID      succeeds while a viewable window of process PID
#                         (by its _NET_WM_PID) is on the probe's display
#   start_xdotool         one xdotool for the test's keys and pointer, on
#                         $DISPLAY, reading its commands a line at a time
#                         (needs $scratch); ended at the end
#   xdotool_do COMMAND... gives it a command (key KEYS, type TEXT,
#                         mousemove X Y, click 1, ...); they are done in order
#   xdotool_done          returns once it has done every command given so
#                         far, with the pointer's place in $xdotool_x and
#                         $xdotool_y; non-zero if it has not within the wait
#   fail MESSAGE...       prints "FAIL: MESSAGE", then what the test's own
#                         on_failure function shows where it has one, and
#                         ends the test (or its subshell) with 1
#   pass [N]              prints "N passed, 0 failed" (1 unless given)
#
# The one rule for waiting: a test waits only for the event it needs, and
# for that polls until it happens or until $TEST_WAIT seconds of wall time
# (60 unless set) have gone since the wait began, however long each poll
# takes on a busy machine. Nothing is waited for by a count of polls or a
# fixed sleep. Between two polls it rests 50 ms, or, once the probe runs,
# until the display changes (within 50 ms): a window that appears is seen
# at once, and a display that stays as it is costs nothing.
#
# A poll starts no program of its own: the command runs in the test's shell
# (its output kept in a file), the rest is bash's, and questions about the
# display go to the probe, which answers many in the time one xprop starts.
# shellcheck shell=bash

TEST_WAIT=${TEST_WAIT:-60}
_at_exit=()

require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
  done
}

_run_at_exit() {
  local i
  for ((i = ${#_at_exit[@]} - 1; i >= 0; i--)); do eval "${_at_exit[i]}"; done
  _at_exit=()
}
at_exit() {
  local words
  printf -v words '%q ' "$@"
  _at_exit+=("$words")
}
running() {
  local stat=
  kill -0 "$1" 2>/dev/null && { read -r stat <"/proc/$1/stat"; } 2>/dev/null && [[ $stat != *") Z "* ]]
}
_end_pid() {
  local pid left=()
  for pid in "$@"; do kill "$pid" 2>/dev/null && left+=("$pid"); done
  # Given 5 s, then ended outright: a process that does not end on a plain
  # request holds up no test, and nothing is checked of how it ends.
  local deadline=$((${EPOCHREALTIME/./} + 5000000)) still
  while [ ${#left[@]} -gt 0 ] && [ "${EPOCHREALTIME/./}" -lt $deadline ]; do
    still=()
    for pid in "${left[@]}"; do running "$pid" && still+=("$pid"); done
    left=("${still[@]}")
    [ ${#left[@]} -eq 0 ] || nap
  done
  for pid in "${left[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  for pid in "$@"; do wait "$pid" 2>/dev/null; done
  return 0
}
# Leaves PID out of the end's clean-up: once reaped, its number may go to
# another process.
_forget() {
  local i words
  printf -v words '%q ' _end_pid "$1"
  for i in "${!_at_exit[@]}"; do [ "${_at_exit[i]}" != "$words" ] || unset '_at_exit[i]'; done
  _at_exit=("${_at_exit[@]}")
}
keep() { at_exit _end_pid "$1"; }
end() {
  local pid
  for pid in "$@"; do _forget "$pid"; done
  _end_pid "$@"
}
_has_ended() { ! running "$1"; }
ended() {
  poll _has_ended "$1" || return 1
  wait "$1"
  # shellcheck disable=SC2034 # for the test to read
  status=$?
  _forget "$1"
}
new_scope() {
  _at_exit=()
  trap _run_at_exit EXIT
}
trap _run_at_exit EXIT

scratch() {
  scratch=$(mktemp -d)
  chmod 700 "$scratch"
  at_exit rm -rf "$scratch"
}

# Where each shell keeps what its poll's command printed, and a pipe that
# never speaks, for resting on without starting sleep.
_poll_dir=$(mktemp -d)
at_exit rm -rf "$_poll_dir"
mkfifo "$_poll_dir/quiet"
exec {_quiet}<>"$_poll_dir/quiet"
nap() {
  ask wait 50 || read -r -t 0.05 -u "$_quiet"
  return 0
}
poll() {
  # (a file for each shell and depth of calls: a polled command may poll)
  local deadline=$((${EPOCHREALTIME/./} + TEST_WAIT * 1000000)) out file=$_poll_dir/$BASHPID.${#FUNCNAME[@]}
  while :; do
    if "$@" >"$file"; then
      out=
      IFS= read -r -d '' out <"$file"
      while [[ $out == *$'\n' ]]; do out=${out%$'\n'}; done
      [ -z "$out" ] || printf '%s\n' "$out"
      return 0
    fi
    [ "${EPOCHREALTIME/./}" -lt $deadline ] || return 1
    nap
  done
}

start_probe() {
  [ -x "${WINDOW_PROBE:-}" ] || { echo "FAIL: no window probe (WINDOW_PROBE, which ctest sets)"; exit 1; }
  # (a probe that ends by itself, before the test ends it, says how)
  coproc _probe { "$WINDOW_PROBE"; echo "the window probe ended with exit code $?" >&2; }
  keep "$_probe_PID"
}
ask() {
  [ -n "${_probe[1]:-}" ] && printf '%s\n' "$*" >&"${_probe[1]}" && IFS= read -r answer <&"${_probe[0]}" && return 0
  [ -z "${_probe_PID:-}" ] || running "$_probe_PID" || echo "the window probe has ended" >&2
  return 1
}

_first_window() { ask find name "$1" && [ -n "$answer" ] && echo "${answer%% *}"; }
_no_window() { ask find name "$1" && [ -z "$answer" ]; }
window() { poll _first_window "$1"; }
gone() { poll _no_window "$1"; }
# Events reach the program in the order they are sent, so a click needs no pause.
click() { ask click "$1" "$2" "$3" && [ "$answer" = ok ]; }
shows_window() {
  local id
  ask find name '.*' || return 1
  for id in $answer; do
    ask prop "$id" _NET_WM_PID && [ "$answer" = "$1" ] && return 0
  done
  return 1
}

# (one xdotool started for each key or move was a test's largest cost after
# the programs it tests)
start_xdotool() {
  mkfifo "$scratch/xdotool-in" "$scratch/xdotool-out"
  xdotool - <"$scratch/xdotool-in" >"$scratch/xdotool-out" 2>"$scratch/xdotool.log" &
  _xdotool_pid=$!
  keep "$_xdotool_pid"
  exec {_xdotool_in}>"$scratch/xdotool-in" {_xdotool_out}<"$scratch/xdotool-out"
}
xdotool_do() {
  running "$_xdotool_pid" || fail "xdotool has ended: $(cat "$scratch/xdotool.log")"
  printf '%s\n' "$*" >&"$_xdotool_in"
}
# (xdotool answers a question of its own only after the commands before it)
xdotool_done() {
  local line i
  xdotool_do getmouselocation --shell
  # shellcheck disable=SC2034 # for the test to read
  xdotool_x='' xdotool_y=''
  for i in 1 2 3 4; do  # X=, Y=, SCREEN=, WINDOW=
    IFS= read -r -t "$TEST_WAIT" line <&"$_xdotool_out" || return 1
    # shellcheck disable=SC2034 # for the test to read
    case $line in X=*) xdotool_x=${line#X=} ;; Y=*) xdotool_y=${line#Y=} ;; esac
  done
}

fail() {
  echo "FAIL: $*"
  declare -F on_failure >/dev/null && on_failure
  exit 1
}
pass() { echo "${1:-1} passed, 0 failed"; }
