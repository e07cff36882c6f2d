#!/usr/bin/env bash
# The program on a desktop of two monitors under a window manager (openbox on
# a private Xvfb display, monitors made with xrandr --setmonitor): a laptop
# panel as the primary monitor at +0+312 and a second monitor to its right.
# The calculator opens on the panel at its offset; moved to the other
# monitor, the exit box and the author window open there, and the exit box
# stays above the author window.
#
#   desktop_test.sh PROGRAM
set -u
program=$1
for tool in Xvfb xdotool xrandr xprop openbox; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
scratch=$(mktemp -d)
# shellcheck source=../../scripts/xvfb.sh
. "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$scratch/xvfb.log" 2048x1080
app_pid= wm_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$scratch/app.log" ] && { echo "the program wrote:"; cat "$scratch/app.log"; }
  exit 1
}

xrandr --setmonitor PANEL 1024/270x768/200+0+312 screen >/dev/null || fail "xrandr --setmonitor PANEL"
xrandr --setmonitor OTHER 1024/270x1080/200+1024+0 none >/dev/null || fail "xrandr --setmonitor OTHER"
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done

window() { timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# The top-left corner of a window's client area, as "X Y".
corner() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
# Waits until a window's client area has its corner within a frame's reach
# (a title bar and borders) right of and below X Y.
near() {
  for _ in $(seq 200); do
    read -r x y < <(corner "$1")
    [ "$x" -ge "$2" ] && [ "$x" -le $(($2 + 8)) ] && [ "$y" -ge "$3" ] && [ "$y" -le $(($3 + 40)) ] && return 0
    sleep 0.05
  done
  echo "at $x,$y"
  return 1
}

"$program" >"$scratch/app.log" 2>&1 &
app_pid=$!
calc=$(window '^Fraction Calculator ~')
[ -n "$calc" ] || fail "the calculator window did not appear"
near "$calc" 100 362 || fail "the calculator did not open at 100,362, its offset on the panel"

xdotool windowmove --sync "$calc" 1200 100
click "$calc" 477 192                                     # EXIT
box=$(window '^Confirm Exit$')
[ -n "$box" ] || fail "the exit box did not appear"
near "$box" 1346 276 || fail "the exit box did not open at its offset on the calculator's monitor"
click "$calc" 477 300                                     # picture button
author=$(window 'secret screen of the Author')
[ -n "$author" ] || fail "the author window did not appear"
near "$author" 1099 75 || fail "the author window did not open at its offset on the calculator's monitor"
on_top() {
  for _ in $(seq 200); do
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    top=$(for id in $stacking; do printf '%d\n' "$id"; done | grep -E "^($box|$author)\$" | tail -n 1)
    [ "$top" = "$box" ] && return 0
    sleep 0.05
  done
  return 1
}
on_top || fail "the exit box is below the author window"
echo "1 passed, 0 failed"
