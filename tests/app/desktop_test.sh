#!/usr/bin/env bash
# Where the program's windows open under a real window manager, on each
# layout of monitors below (a private Xvfb display a layout, monitors made
# with xrandr --setmonitor, docks made by tests/app/dock.cpp). For each
# window, where the window manager put its frame (the client's place less
# _NET_FRAME_EXTENTS) is checked against its offset from the corner of the
# monitor the person works on, kept inside that monitor's free area, title
# bar included. The exit box opens with the focus, and EXIT clicked again
# while it is open gives it the focus back; it stays on screen above the
# author window. On layouts of two monitors the calculator is then moved to
# the second one: the exit box and the author window open there, and every
# window keeps its layout whole at that monitor's scale (its controls are
# clicked at their places there).
#
#   desktop_test.sh PROGRAM DOCK WINDOW_MANAGER [LAYOUT...]
set -u
program=$1
dock_program=$2
wm=$3
shift 3
here=$(dirname "$0")
for tool in Xvfb xdotool xrandr xprop xwininfo xmessage; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
# shellcheck source=../../scripts/window_manager.sh
. "$here/../../scripts/window_manager.sh"
# shellcheck source=../../scripts/layout.sh
. "$here/../../scripts/layout.sh"
ui=$here/../../ui
read -r exit_x exit_y < <(ui_centre "$ui/prog6.ui" ExitButton) || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }
read -r picture_x picture_y < <(ui_centre "$ui/prog6.ui" BitBtn1) || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }
read -r no_x no_y < <(ui_centre "$ui/ExitForm.ui" ExitNO) || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }
read -r return_x return_y < <(ui_centre "$ui/AboutMe.ui" Return) || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }
read -r calc_w calc_h < <(ui_size "$ui/prog6.ui") || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }
read -r box_w box_h < <(ui_size "$ui/ExitForm.ui") || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }
read -r author_w author_h < <(ui_size "$ui/AboutMe.ui") || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }

# The layouts: name, the X screen's size, its monitors (NAME:WxH+X+Y, the
# primary one marked *), Qt's scale (QT_SCALE_FACTOR, or one factor a
# monitor in their order for QT_SCREEN_SCALE_FACTORS), and docks
# (X,Y,W,H,EDGE; - for none).
layouts=(
  "one-monitor        1024x768  *A:1024x768+0+0                              1     -"
  "panel-below-left   2048x1080 *PANEL:1024x768+0+312 BIG:1024x1080+1024+0   1     -"
  "primary-right      2048x768  LEFT:1024x768+0+0 *RIGHT:1024x768+1024+0     1     -"
  "640x480            640x480   *A:640x480+0+0                               1     -"
  "1366x768-at-1.5    1366x768  *A:1366x768+0+0                              1.5   -"
  "top-dock           1024x768  *A:1024x768+0+0                              1     0,0,1024,80,top"
  "dock-on-second     2048x768  *A:1024x768+0+0 B:1024x768+1024+0            1     1024,0,1024,80,top"
  "scales-1-and-2     3840x1200 *A:1920x1080+0+0 B:1920x1200+1920+0          1;2   -"
  "scales-2-and-1     3840x1200 *A:1920x1080+0+0 B:1920x1200+1920+0          2;1   -"
)

# xfwm4 knows the monitors through GTK, which counts a monitor of the X
# server only where it has an output (Xvfb has one), unless none has: then it
# takes the Xinerama heads, which the X server makes of the same monitors. So
# under xfwm4 no monitor takes the output, and the output is turned off.
# Its borders of 5 and 29 pixels are 2.5 and 14.5 of the program's at scale
# 2, each rounded up where the program sees them: a frame the program moved
# in from the area's right or bottom edge stops short of it by up to the
# scale's pixels there, whole inside.
first_output=screen borders_rounded=
case $wm in
  xfwm4) first_output=none borders_rounded=1 ;;
esac

scratch=$(mktemp -d)
app_pid= dock_pids=() xvfb_pid=
end_layout() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  app_pid=
  for pid in "${dock_pids[@]}"; do kill "$pid" 2>/dev/null; done
  dock_pids=()
  stop_window_manager
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}
trap 'end_layout; rm -rf "$scratch"' EXIT
passed=0 failed=0
failure=
fail() {
  echo "FAIL: $wm, $layout: $*"
  [ -s "$scratch/app.log" ] && { echo "the program wrote:"; sed 's/^/  /' "$scratch/app.log"; }
  failure=1
  return 1
}

# Polls a condition (a command) until it holds, for up to 30 s.
eventually() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.05; done
  return 1
}
window() { timeout 30 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# A window's frame as "X Y W H": its client's place and size on the root
# window, widened by the frame extents the window manager gives it.
frame() {
  local x y w h extents l r t b
  read -r x y w h < <(client "$1") || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  [ -n "$extents" ] || return 1
  read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# A window's client area on the root window, as "X Y W H".
client() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { if (h != "") print x, y, w, h; else exit 1 }'
}
client_size() { local x y w h; read -r x y w h < <(client "$1") && echo "${w}x$h"; }

# Monitor N's rectangle and free area, as "X Y W H".
monitor() { echo "${monitor_rects[$1]}"; }
free_area() {
  local x y w h dock dx dy dw dh edge
  read -r x y w h <<<"${monitor_rects[$1]}"
  for dock in "${docks[@]}"; do
    IFS=, read -r dx dy dw dh edge <<<"$dock"
    # A strip reserved along an edge of the root window, where it crosses this monitor.
    [ $((dx < x + w && dx + dw > x && dy < y + h && dy + dh > y)) -eq 1 ] || continue
    case $edge in
      top) [ $((dy + dh)) -gt "$y" ] && { h=$((h - (dy + dh - y))); y=$((dy + dh)); } ;;
      bottom) [ "$dy" -lt $((y + h)) ] && h=$((dy - y)) ;;
      left) [ $((dx + dw)) -gt "$x" ] && { w=$((w - (dx + dw - x))); x=$((dx + dw)); } ;;
      right) [ "$dx" -lt $((x + w)) ] && w=$((dx - x)) ;;
    esac
  done
  echo "$x $y $w $h"
}
# Where a frame of W x H whose corner is meant for X Y lies once kept inside
# the area AX AY AW AH: whole where it fits, from the area's edge where not.
inside() {
  local x=$1 y=$2 w=$3 h=$4 ax=$5 ay=$6 aw=$7 ah=$8
  if [ "$w" -gt "$aw" ]; then x=$ax; else x=$((x < ax ? ax : x > ax + aw - w ? ax + aw - w : x)); fi
  if [ "$h" -gt "$ah" ]; then y=$ay; else y=$((y < ay ? ay : y > ay + ah - h ? ay + ah - h : y)); fi
  echo "$x $y"
}
# Logical pixels of the program on monitor N, in the X server's pixels.
scaled() { awk -v v="$2" -v s="${monitor_scales[$1]}" 'BEGIN { printf "%d", v * s + 0.5 }'; }

# Waits for window ID's frame to be at the offset OX,OY (the program's
# pixels) from the corner of monitor N, kept inside its free area (whole
# where it fits, from the area's top-left edge where not), and its client to
# be W x H of the program's pixels at that monitor's scale. At a scale other
# than 1 the window system's pixel may be one beside the program's.
placed_at() {
  local id=$1 n=$2 ox=$3 oy=$4 w=$5 h=$6 mx my mw mh ax ay aw ah fx= fy= fw fh ex= ey= slack=0 cw ch
  read -r mx my mw mh <<<"${monitor_rects[$n]}"
  read -r ax ay aw ah < <(free_area "$n")
  [ "${monitor_scales[$n]}" = 1 ] || slack=1
  within() { [ $(($1 - $2)) -le "$slack" ] && [ $(($2 - $1)) -le "$slack" ]; }
  # Whole inside START LENGTH of the area AREA_START AREA_LENGTH, or from its start.
  fits() {
    if [ "$2" -gt "$4" ]; then within "$1" "$3"; else [ "$1" -ge "$3" ] && [ $(($1 + $2)) -le $(($3 + $4)) ]; fi
  }
  # Short of the area's edge by up to this many pixels, where borders are rounded.
  local short=0
  [ -n "$borders_rounded" ] && [[ ${monitor_scales[$n]} =~ ^[2-9]$ ]] && short=${monitor_scales[$n]}
  # START at EXPECTED, or short of it where that was moved in from ASKED.
  near() { within "$1" "$2" || { [ "$2" -lt "$3" ] && [ "$1" -lt "$2" ] && [ $(($2 - $1)) -le "$short" ]; }; }
  check() {
    read -r fx fy fw fh < <(frame "$id") || return 1
    read -r _ _ cw ch < <(client "$id") || return 1
    within "$cw" "$(scaled "$n" "$w")" && within "$ch" "$(scaled "$n" "$h")" || return 1
    local asked_x=$((mx + $(scaled "$n" "$ox"))) asked_y=$((my + $(scaled "$n" "$oy")))
    read -r ex ey < <(inside "$asked_x" "$asked_y" "$fw" "$fh" "$ax" "$ay" "$aw" "$ah")
    near "$fx" "$ex" "$asked_x" && near "$fy" "$ey" "$asked_y" && fits "$fx" "$fw" "$ax" "$aw" && fits "$fy" "$fh" "$ay" "$ah"
  }
  eventually check && return 0
  echo "  frame at $(frame "$id"), client $(client_size "$id"); expected frame corner $ex,$ey, client $(scaled "$n" "$w")x$(scaled "$n" "$h") (free area $ax,$ay ${aw}x$ah)"
  # What the window manager made of the window, for a failure seen once only.
  xprop -id "$id" _NET_FRAME_EXTENTS WM_STATE _NET_WM_STATE _MOTIF_WM_HINTS WM_NORMAL_HINTS 2>&1 | sed 's/^/    /'
  [ -s "$scratch/wm.log" ] && { echo "  $wm wrote:"; tail -n 20 "$scratch/wm.log" | sed 's/^/    /'; }
  return 1
}
# Waits for window ID's frame to lie mostly on monitor N.
on_monitor() {
  local mx my mw mh fx fy fw fh
  read -r mx my mw mh <<<"${monitor_rects[$2]}"
  read -r fx fy fw fh < <(frame "$1") || return 1
  [ $((fx + fw / 2)) -ge "$mx" ] && [ $((fx + fw / 2)) -lt $((mx + mw)) ] &&
    [ $((fy + fh / 2)) -ge "$my" ] && [ $((fy + fh / 2)) -lt $((my + mh)) ]
}
# A click at X,Y of the program's pixels in window ID on monitor N.
click() { xdotool mousemove --window "$1" "$(scaled "$2" "$3")" "$(scaled "$2" "$4")" click 1; }
# Whether window ID holds the X input focus, and is the active window where
# the window manager names one (_NET_ACTIVE_WINDOW).
focused() {
  local active
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] || return 1
  active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p' | cut -d, -f1)
  [ -z "$active" ] || [ $((active)) -eq "$1" ]
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
box_above_author() {
  local stacking top
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  top=$(for id in $stacking; do printf '%d\n' "$id"; done | grep -E "^($box|$author)\$" | tail -n 1)
  [ "$top" = "$box" ]
}

# Opens each window from the calculator on monitor N: the exit box, then the
# author window, whose Return brings the calculator back where it was.
open_each() {
  local n=$1
  click "$calc" "$n" "$exit_x" "$exit_y"                                    # EXIT
  box=$(window '^Confirm Exit$')
  [ -n "$box" ] || { fail "the exit box did not appear on monitor $n"; return 1; }
  placed_at "$box" "$n" 322 276 "$box_w" "$box_h" || { fail "the exit box is not at its offset on monitor $n"; return 1; }
  # A person answers it from the keyboard at once, the first time included.
  eventually focused "$box" ||
    { fail "the exit box on monitor $n does not have the focus (it is on $(xdotool getwindowfocus 2>/dev/null))"; return 1; }
  # The person clicks the calculator, then EXIT again: the same box comes back with the focus.
  click "$calc" "$n" 20 20
  eventually focused "$calc" || { fail "a click on the calculator did not give it the focus"; return 1; }
  click "$calc" "$n" "$exit_x" "$exit_y"                                    # EXIT
  eventually focused "$box" ||
    { fail "EXIT clicked again did not give the open exit box the focus (it is on $(xdotool getwindowfocus 2>/dev/null))"; return 1; }
  [ "$(xdotool search --onlyvisible --name '^Confirm Exit$' | wc -l)" -eq 1 ] || { fail "EXIT clicked again opened another exit box"; return 1; }
  click "$calc" "$n" "$picture_x" "$picture_y"                                    # the picture button
  author=$(window 'secret screen of the Author')
  [ -n "$author" ] || { fail "the author window did not appear on monitor $n"; return 1; }
  placed_at "$author" "$n" 75 75 "$author_w" "$author_h" || { fail "the author window is not at its offset on monitor $n"; return 1; }
  # Mapped anew above the author window, the box stays on screen.
  eventually viewable "$box" || { fail "the exit box left the screen when the author window opened"; return 1; }
  eventually box_above_author || { fail "the exit box is below the author window"; return 1; }
  click "$box" "$n" "$no_x" "$no_y"                                      # NO
  eventually gone '^Confirm Exit$' || { fail "NO did not close the exit box on monitor $n"; return 1; }
  click "$author" "$n" "$return_x" "$return_y"                                  # Return
  eventually gone 'secret screen of the Author' || { fail "Return did not close the author window"; return 1; }
  calc=$(window '^Fraction Calculator ~')
  [ -n "$calc" ] || { fail "the calculator did not come back"; return 1; }
  eventually on_monitor "$calc" "$n" || { fail "the calculator came back off monitor $n: $(frame "$calc")"; return 1; }
}

run_layout() {
  local size monitors scale dock_list entry name geometry n=0 primary=0 output=$first_output
  read -r -a fields <<<"$1"
  size=${fields[1]}
  dock_list=${fields[-1]}
  scale=${fields[-2]}
  monitors=("${fields[@]:2:${#fields[@]}-4}")
  monitor_rects=() monitor_scales=() docks=() names=()
  [ "$dock_list" = - ] || IFS=';' read -r -a docks <<<"$dock_list"

  start_xvfb "$scratch/xvfb.log" "$size"
  for entry in "${monitors[@]}"; do
    name=${entry%%:*} geometry=${entry#*:}
    [[ $name == \** ]] && primary=$n
    local w=${geometry%%x*} rest=${geometry#*x}
    local h=${rest%%+*} x=${rest#*+}
    x=${x%%+*}
    local y=${geometry##*+}
    monitor_rects[n]="$x $y $w $h"
    names[n]=${name#\*}
    # The first monitor takes the screen's output, so that the screen's own is gone.
    xrandr --setmonitor "$name" "$w/$((w / 4))x$h/$((h / 4))+$x+$y" "$output" >/dev/null ||
      { fail "xrandr --setmonitor $name"; return; }
    output=none
    n=$((n + 1))
  done
  if [ "$first_output" = none ]; then
    xrandr --fb "$size" --output screen --off >/dev/null || { fail "xrandr --output screen --off"; return; }
  fi
  local env=(QT_SCALE_FACTOR=1) factors=()
  IFS=';' read -r -a factors <<<"$scale"
  if [ ${#factors[@]} -gt 1 ]; then
    # Qt names a screen after its monitor.
    local list= i
    for i in "${!factors[@]}"; do list+="${list:+;}${names[i]}=${factors[i]}"; monitor_scales[i]=${factors[i]}; done
    env=(QT_SCREEN_SCALE_FACTORS="$list")
  else
    for i in "${!monitors[@]}"; do monitor_scales[i]=$scale; done
    env=(QT_SCALE_FACTOR="$scale")
  fi

  start_window_manager "$wm" "$scratch/wm.log" || { fail "$wm did not start: $(cat "$scratch/wm.log")"; return; }
  for entry in "${docks[@]}"; do
    "$dock_program" ${entry//,/ } >"$scratch/dock.out" 2>&1 &
    dock_pids+=($!)
    eventually grep -q '^0x' "$scratch/dock.out" || { fail "the dock did not appear"; return; }
  done
  # Every dock is framed or stacked as one once the window manager lists it.
  [ ${#docks[@]} -eq 0 ] || eventually xprop -root _NET_CLIENT_LIST | grep -q "$(sed -n 1p "$scratch/dock.out")" ||
    { fail "$wm did not take the dock"; return; }

  # The person works on the primary monitor: the program opens under the pointer.
  local px py pw ph
  read -r px py pw ph <<<"${monitor_rects[$primary]}"
  xdotool mousemove $((px + pw / 2)) $((py + ph / 2))
  env "${env[@]}" "$program" >"$scratch/app.log" 2>&1 &
  app_pid=$!
  calc=$(window '^Fraction Calculator ~')
  [ -n "$calc" ] || { fail "the calculator window did not appear"; return; }
  placed_at "$calc" "$primary" 100 50 "$calc_w" "$calc_h" || { fail "the calculator is not at its offset on the primary monitor"; return; }
  open_each "$primary" || return
  placed_at "$calc" "$primary" 100 50 "$calc_w" "$calc_h" || { fail "the calculator did not come back to its place"; return; }

  [ ${#monitors[@]} -gt 1 ] || return
  # The person moves the calculator onto the other monitor, below any dock, and back.
  local other=$(((primary + 1) % 2)) mx my
  for n in "$other" "$primary"; do
    read -r mx my _ <<<"${monitor_rects[$n]}"
    xdotool windowmove "$calc" $((mx + 40)) $((my + 120)) 2>/dev/null
    eventually on_monitor "$calc" "$n" || { fail "the calculator could not be moved onto monitor $n"; return; }
    eventually size_is "$calc" "$n" ||
      { fail "the calculator on monitor $n is $(client_size "$calc"), not its layout at scale ${monitor_scales[$n]}"; return; }
    open_each "$n" || return
  done
}
size_is() {
  local w h
  read -r _ _ w h < <(client "$1") && [ $((w - $(scaled "$2" "$calc_w"))) -ge -1 ] && [ $((w - $(scaled "$2" "$calc_w"))) -le 1 ] &&
    [ $((h - $(scaled "$2" "$calc_h"))) -ge -1 ] && [ $((h - $(scaled "$2" "$calc_h"))) -le 1 ]
}

for row in "${layouts[@]}"; do
  read -r layout _ <<<"$row"
  if [ $# -gt 0 ] && [[ " $* " != *" $layout "* ]]; then continue; fi
  failure=
  run_layout "$row"
  end_layout
  if [ -n "$failure" ]; then failed=$((failed + 1)); else passed=$((passed + 1)); echo "ok: $wm, $layout"; fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
