#!/usr/bin/env bash
# Runs a command under sway, a tiling Wayland compositor with a stacking
# policy of its own, with QT_QPA_PLATFORM=wayland. Sway runs in a window of a
# private Xvfb display (its x11 back end), which gives it a seat with a
# keyboard and a pointer, on private runtime folders and sockets; its IPC
# socket is passed on as SWAYSOCK, so that a test can ask sway what is where
# and have it move its pointer and click. Ends with the command's exit code.
#
# Each --scale gives sway an output of that whole scale, 1024x768 of its own
# pixels, side by side from the left in the order given (X11-1, X11-2, ...);
# without one, a single output of scale 1. New windows open on the first.
#
# Sway refuses to run as root. Started by root (as CI is), it runs as the
# system's unprivileged user nobody, with no groups and an environment of
# only what it needs; it can reach nothing of root's but the runtime folder
# made for it and the private X display. The command itself runs as the
# caller.
#
#   under_sway.sh [--scale S]... COMMAND [ARGUMENT...]
set -u
scales=()
while [ "${1:-}" = --scale ]; do
  scales+=("$2")
  shift 2
done
[ ${#scales[@]} -gt 0 ] || scales=(1)
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require sway swaymsg jq Xvfb setpriv
scratch
chmod 711 "$scratch"  # the compositor's user passes through to its own folder
compositor_runtime=$scratch/sway
client_runtime=$scratch/client
mkdir -m 700 "$compositor_runtime" "$client_runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$compositor_runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# No bar, no background program, no X11 server of its own.
{
  echo "xwayland disable"
  left=0
  for i in "${!scales[@]}"; do
    scale=${scales[$i]}
    echo "output X11-$((i + 1)) mode $((1024 * scale))x$((768 * scale)) position $left 0 scale $scale"
    left=$((left + 1024))
  done
} >"$scratch/config"
chmod 644 "$scratch/config"
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$compositor_runtime" XDG_RUNTIME_DIR="$compositor_runtime" \
  DISPLAY="$DISPLAY" WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=${#scales[@]} \
  sway --config "$scratch/config" >"$scratch/sway.log" 2>&1 &
sway_pid=$!
keep "$sway_pid"
on_failure() { echo "sway wrote:"; cat "$scratch/sway.log"; }
# Its two sockets, once it has made them.
sockets() {
  local socket ipc
  socket=$(find "$compositor_runtime" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
  ipc=$(find "$compositor_runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
  [ -n "$socket" ] && [ -n "$ipc" ] && echo "$socket $ipc" && return 0
  kill -0 "$sway_pid" 2>/dev/null || { echo gone; return 0; }
  return 1
}
read -r socket ipc < <(poll sockets)
[ "$socket" != gone ] || fail "sway did not start"
[ -n "$socket" ] && [ -n "$ipc" ] || fail "sway made no sockets"
# The client's own runtime folder, with the compositor's socket in it.
ln -s "$socket" "$client_runtime/wayland-wt-sway"
export SWAYSOCK=$ipc
outputs() { [ "$(swaymsg -t get_outputs -r 2>/dev/null | jq length)" = ${#scales[@]} ]; }
poll outputs || fail "sway did not make its ${#scales[@]} outputs"
swaymsg -q focus output X11-1 || fail "sway has no output X11-1"
on_failure() { :; }
export XDG_RUNTIME_DIR=$client_runtime WAYLAND_DISPLAY=wayland-wt-sway QT_QPA_PLATFORM=wayland
unset DISPLAY
# Under AddressSanitizer, whole call stacks: Mesa's EGL, which leaks as Qt's
# Wayland plugin starts it, has no frame pointers to walk by.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
"$@"
