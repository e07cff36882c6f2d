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
for tool in weston Xvfb; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
runtime=$(mktemp -d)
chmod 700 "$runtime"
# shellcheck source=../../scripts/xvfb.sh
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$runtime/xvfb.log"
export XDG_RUNTIME_DIR=$runtime
socket=wayland-test-$$
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket="$socket" --idle-time=0 \
  --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
cleanup() {
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT
for _ in $(seq 200); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || { echo "FAIL: weston did not start:"; cat "$runtime/weston.log"; exit 1; }
  sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "FAIL: weston made no socket"; cat "$runtime/weston.log"; exit 1; }
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
export WESTON_X_DISPLAY=$DISPLAY
unset DISPLAY
# Under AddressSanitizer, whole call stacks: Mesa's EGL, which leaks as Qt's
# Wayland plugin starts it, has no frame pointers to walk by.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
"$@"
