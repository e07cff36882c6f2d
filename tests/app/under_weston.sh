#!/usr/bin/env bash
# Runs a command under a real Wayland compositor of its own: weston, with
# QT_QPA_PLATFORM=wayland, on a private runtime folder and socket. Weston runs
# in a window of a private Xvfb display (its x11 back end), which gives it a
# seat with a keyboard and a pointer: its headless back end has none, and
# without a seat a compositor gives no window the focus. The Xvfb display is
# passed on as WESTON_X_DISPLAY, so that a test can move weston's pointer
# and click with the display's. Ends with the command's exit code.
#
#   under_weston.sh COMMAND [ARGUMENT...]
set -u
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require weston Xvfb
scratch
runtime=$scratch
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
start_xvfb "$runtime/xvfb.log"
keep "$xvfb_pid"
export XDG_RUNTIME_DIR=$runtime
socket=wayland-test-$$
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" --idle-time=0 \
  --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
keep "$weston_pid"
on_failure() { echo "weston wrote:"; cat "$runtime/weston.log"; }
# Its socket once it has made it, or "gone" once it has ended.
made_socket() {
  [ -S "$runtime/$socket" ] && return 0
  kill -0 "$weston_pid" 2>/dev/null || { echo gone; return 0; }
  return 1
}
started=$(poll made_socket) || fail "weston made no socket"
[ "$started" != gone ] || fail "weston did not start"
on_failure() { :; }
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
export WESTON_X_DISPLAY=$DISPLAY
unset DISPLAY
# Under AddressSanitizer, whole call stacks: Mesa's EGL, which leaks as Qt's
# Wayland plugin starts it, has no frame pointers to walk by.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
"$@"
