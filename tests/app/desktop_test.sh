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
#   desktop_test.sh PROGRAM DOCK SHOWN WINDOW_MANAGER [LAYOUT...]
#
# (DOCK and SHOWN are tests/app/dock.cpp and tests/app/shown.cpp, built.)
set -u
program=$1
dock_program=$2
shown_program=$3
wm=$4
shift 4
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb xdotool xrandr xprop xwininfo xmessage
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
# shellcheck source=../../scripts/window_manager.sh
. "$here/../../scripts/window_manager.sh"
# shellcheck source=../../scripts/layout.sh
. "$here/../../scripts/layout.sh"
{
  ui_centres exit=prog6:ExitButton picture=prog6:BitBtn1 no=ExitForm:ExitNO return=AboutMe:Return &&
    read -r calc_w calc_h < <(ui_size "$ui_layouts/prog6.ui") &&
    read -r box_w box_h < <(ui_size "$ui_layouts/ExitForm.ui") &&
    read -r author_w author_h < <(ui_size "$ui_layouts/AboutMe.ui") &&
    read -r calc_ox calc_oy < <(ui_offset "$ui_layouts/prog6.ui") &&
    read -r box_ox box_oy < <(ui_offset "$ui_layouts/ExitForm.ui") &&
    read -r author_ox author_oy < <(ui_offset "$ui_layouts/AboutMe.ui")
} || { echo "FAIL: the layouts in ui/ could not be read"; exit 1; }

# The layouts: name, the X screen's size, its monitors (NAME:WxH+X+Y, the
# primary one marked *), Qt's scale (QT_SCALE_FACTOR, or one factor a
# monitor in their order for QT_SCREEN_SCALE_FACTORS), docks (X,Y,W,H,EDGE
# made by the test's dock, or tint2:EDGE:SIZE for Debian's tint2 panel on
# the first monitor; - for none), and the monitor the pointer is on
# as the program starts, where its calculator is expected (the primary one
# where this is -).
layouts=(
  "one-monitor        1024x768  *A:1024x768+0+0                              1     -                  -"
  "panel-below-left   2048x1080 *PANEL:1024x768+0+312 BIG:1024x1080+1024+0   1     -                  -"
  "primary-right      2048x768  LEFT:1024x768+0+0 *RIGHT:1024x768+1024+0     1     -                  -"
  "640x480            640x480   *A:640x480+0+0                               1     -                  -"
  "1366x768-at-1.5    1366x768  *A:1366x768+0+0                              1.5   -                  -"
  "top-dock           1024x768  *A:1024x768+0+0                              1     0,0,1024,80,top    -"
  "dock-on-second     2048x768  *A:1024x768+0+0 B:1024x768+1024+0            1     1024,0,1024,80,top -"
  "scales-1-and-2     3840x1200 *A:1920x1080+0+0 B:1920x1200+1920+0          1;2   -                  -"
  "scales-2-and-1     3840x1200 *A:1920x1080+0+0 B:1920x1200+1920+0          2;1   -                  -"
  "tint2-panel        2048x768  *A:1024x768+0+0 B:1024x768+1024+0            1     tint2:top:64       -"
  "pointer-on-second  3926x1440 *A:1366x768+0+0 B:2560x1440+1366+0          1     -                  B"
)

# xfwm4 knows the monitors through GTK, which counts a monitor of the X
# server only where it has an output (Xvfb has one), unless none has: then it
# takes the Xinerama heads, which the X server makes of the same monitors. So
# under xfwm4 no monitor takes the output, and the output is turned off.
first_output=screen
case $wm in
  xfwm4) first_output=none ;;
esac

scratch
# What each layout's run printed, shown once all have ended, in their order.
fail() {
  echo "FAIL: $wm, $layout: $*"
  [ -s "$run/app.log" ] && { echo "the program wrote:"; sed 's/^/  /' "$run/app.log"; }
  exit 1
}

# A window's frame as "X Y W H": its client's place and size on the root
# window, widened by the frame extents the window manager gives it; then
# the client's size, "W H".
frame_and_client() {
  local x y w h l r t b
  read -r x y w h < <(client "$1") || return 1
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,//gp')
  [ -n "$b" ] || return 1
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) $w $h"
}
frame() { frame_and_client "$1" | cut -d' ' -f1-4; }
# A window's client area on the root window, as "X Y W H".
client() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { if (h != "") print x, y, w, h; else exit 1 }'
}
client_size() { local x y w h; read -r x y w h < <(client "$1") && echo "${w}x$h"; }

# Monitor N's free area, as "X Y W H": the monitor, inside the window
# manager's work area of the current desktop where that crosses it, less the
# strips the docks reserve where they cross it.
free_area() {
  local x y w h dock dx dy dw dh edge wx wy ww wh
  read -r x y w h <<<"${monitor_rects[$1]}"
  read -r wx wy ww wh < <(xprop -root _NET_CURRENT_DESKTOP _NET_WORKAREA 2>/dev/null | awk -F' = ' '
    /^_NET_CURRENT_DESKTOP/ { desktop = $2 } /^_NET_WORKAREA/ { n = split($2, v, ", ") }
    END { i = desktop * 4 < n ? desktop * 4 : 0; if (n >= 4) print v[i + 1], v[i + 2], v[i + 3], v[i + 4] }')
  if [ -n "$wh" ] && [ $((wx < x + w && wx + ww > x && wy < y + h && wy + wh > y)) -eq 1 ]; then
    local right=$((x + w < wx + ww ? x + w : wx + ww)) bottom=$((y + h < wy + wh ? y + h : wy + wh))
    x=$((x > wx ? x : wx)) y=$((y > wy ? y : wy))
    w=$((right - x)) h=$((bottom - y))
  fi
  for dock in "${docks[@]}"; do
    IFS=, read -r dx dy dw dh edge <<<"$dock"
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
# (Worked out in the shell: the checks run every 50 ms, many side by side.)
scaled() {
  local s=${monitor_scales[$1]} fraction=000
  [[ $s == *.* ]] && fraction=${s#*.}000
  echo $((($2 * (${s%%.*} * 1000 + 10#${fraction:0:3}) + 500) / 1000))
}

# The one tolerance, under every window manager: a frame's corner is within
# this many of the X server's pixels of its place.
tolerance=2
# Whether window ID's frame is at the offset OX,OY (the program's pixels)
# from the corner of monitor N kept inside its free area, within the
# tolerance, and whole inside that area along each axis it fits on; and its
# client W x H of the program's pixels at that monitor's scale (exactly at
# scale 1, within a pixel elsewhere, where the window system's pixel may be
# one beside the program's).
at_place() {
  local id=$1 n=$2 ox=$3 oy=$4 w=$5 h=$6 mx my ax ay aw ah fx fy fw fh ex ey cw ch slack=0
  read -r mx my _ <<<"${monitor_rects[$n]}"
  read -r ax ay aw ah < <(free_area "$n")
  [ "${monitor_scales[$n]}" = 1 ] || slack=1
  read -r fx fy fw fh cw ch < <(frame_and_client "$id") || return 1
  near "$cw" "$(scaled "$n" "$w")" "$slack" && near "$ch" "$(scaled "$n" "$h")" "$slack" || return 1
  read -r ex ey < <(inside $((mx + $(scaled "$n" "$ox")))  $((my + $(scaled "$n" "$oy"))) "$fw" "$fh" "$ax" "$ay" "$aw" "$ah")
  near "$fx" "$ex" $tolerance && near "$fy" "$ey" $tolerance || return 1
  { [ "$fw" -gt "$aw" ] || { [ "$fx" -ge "$ax" ] && [ $((fx + fw)) -le $((ax + aw)) ]; }; } &&
    { [ "$fh" -gt "$ah" ] || { [ "$fy" -ge "$ay" ] && [ $((fy + fh)) -le $((ay + ah)) ]; }; }
}
near() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }
# Waits for at_place, and tells what was seen where it does not come.
placed_at() {
  poll at_place "$@" && return 0
  local id=$1 n=$2 mx my ax ay aw ah fx fy fw fh
  read -r mx my _ <<<"${monitor_rects[$n]}"
  read -r ax ay aw ah < <(free_area "$n")
  read -r fx fy fw fh < <(frame "$id")
  echo "  frame at $fx $fy ${fw}x$fh, client $(client_size "$id"); expected frame corner" \
    "$(inside $((mx + $(scaled "$n" "$3")))  $((my + $(scaled "$n" "$4"))) "${fw:-0}" "${fh:-0}" "$ax" "$ay" "$aw" "$ah" | tr ' ' ,)" \
    "within $tolerance, client $(scaled "$n" "$5")x$(scaled "$n" "$6") (free area $ax,$ay ${aw}x$ah)"
  # What the window manager made of the window, for a failure seen once only.
  xprop -id "$id" _NET_FRAME_EXTENTS WM_STATE _NET_WM_STATE _MOTIF_WM_HINTS WM_NORMAL_HINTS 2>&1 | sed 's/^/    /'
  [ -s "$run/wm.log" ] && { echo "  $wm wrote:"; tail -n 20 "$run/wm.log" | sed 's/^/    /'; }
  return 1
}
# Whether window ID's frame lies mostly on monitor N.
on_monitor() {
  local mx my mw mh fx fy fw fh
  read -r mx my mw mh <<<"${monitor_rects[$2]}"
  read -r fx fy fw fh < <(frame "$1") || return 1
  [ $((fx + fw / 2)) -ge "$mx" ] && [ $((fx + fw / 2)) -lt $((mx + mw)) ] &&
    [ $((fy + fh / 2)) -ge "$my" ] && [ $((fy + fh / 2)) -lt $((my + mh)) ]
}
# Whether window ID's client is its layout's size at monitor N's scale, within a pixel.
size_is() {
  local w h
  read -r _ _ w h < <(client "$1") && near "$w" "$(scaled "$2" "$3")" 1 && near "$h" "$(scaled "$2" "$4")" 1
}
# A click at X,Y of the program's pixels in window ID on monitor N, once the
# screen shows the window there as it drew it: mutter zooms a window in as
# it maps it, and drops a click on a window without the focus that lands
# beside the picture while it is smaller.
click_on() {
  local x y
  x=$(scaled "$2" "$3") y=$(scaled "$2" "$4")
  poll "$shown_program" "$1" "$x" "$y" || echo "  (window $1 was not shown whole at $x,$y)"
  click "$1" "$x" "$y"
}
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
one_box() { [ "$(xdotool search --onlyvisible --name '^Confirm Exit$' | wc -l)" -eq 1 ]; }

# Opens each window from the calculator on monitor N: the exit box, then the
# author window, whose Return brings the calculator back where it was.
open_each() {
  local n=$1
  click_on "$calc" "$n" "$exit_x" "$exit_y"                                       # EXIT
  box=$(window '^Confirm Exit$') || fail "the exit box did not appear on monitor $n"
  placed_at "$box" "$n" "$box_ox" "$box_oy" "$box_w" "$box_h" || fail "the exit box is not at its offset on monitor $n"
  # A person answers it from the keyboard at once, the first time included.
  poll focused "$box" ||
    fail "the exit box on monitor $n does not have the focus (it is on $(xdotool getwindowfocus 2>/dev/null))"
  # The person clicks the calculator, then EXIT again: the same box comes back with the focus.
  click_on "$calc" "$n" 20 20
  poll focused "$calc" || fail "a click on the calculator did not give it the focus"
  click_on "$calc" "$n" "$exit_x" "$exit_y"                                       # EXIT
  poll focused "$box" ||
    fail "EXIT clicked again did not give the open exit box the focus (it is on $(xdotool getwindowfocus 2>/dev/null))"
  one_box || fail "EXIT clicked again opened another exit box"
  click_on "$calc" "$n" "$picture_x" "$picture_y"                                 # the picture button
  author=$(window 'secret screen of the Author') || fail "the author window did not appear on monitor $n"
  placed_at "$author" "$n" "$author_ox" "$author_oy" "$author_w" "$author_h" ||
    fail "the author window is not at its offset on monitor $n"
  # Mapped anew above the author window, the box stays on screen.
  poll viewable "$box" || fail "the exit box left the screen when the author window opened"
  poll box_above_author || fail "the exit box is below the author window"
  click_on "$box" "$n" "$no_x" "$no_y"                                            # NO
  gone '^Confirm Exit$' || fail "NO did not close the exit box on monitor $n"
  click_on "$author" "$n" "$return_x" "$return_y"                                 # Return
  gone 'secret screen of the Author' || fail "Return did not close the author window"
  calc=$(window '^Fraction Calculator ~') || fail "the calculator did not come back"
  poll on_monitor "$calc" "$n" || fail "the calculator came back off monitor $n: $(frame "$calc")"
}

# One layout, on a display, window manager and docks of its own: in a
# subshell of its own, which a failure ends.
run_layout() {
  local size monitors scale dock_list pointer entry name geometry n=0 primary=0 start output=$first_output
  new_scope
  run=$scratch/$layout
  mkdir "$run"
  read -r -a fields <<<"$1"
  size=${fields[1]}
  pointer=${fields[-1]}
  dock_list=${fields[-2]}
  scale=${fields[-3]}
  monitors=("${fields[@]:2:${#fields[@]}-5}")
  monitor_rects=() monitor_scales=() docks=() names=()
  [ "$dock_list" = - ] || IFS=';' read -r -a docks <<<"$dock_list"

  start_xvfb "$run/xvfb.log" "$size"
  keep "$xvfb_pid"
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
    xrandr --setmonitor "$name" "$w/$((w / 4))x$h/$((h / 4))+$x+$y" "$output" >/dev/null || fail "xrandr --setmonitor $name"
    output=none
    n=$((n + 1))
  done
  if [ "$first_output" = none ]; then
    xrandr --fb "$size" --output screen --off >/dev/null || fail "xrandr --output screen --off"
  fi
  start=$primary
  if [ "$pointer" != - ]; then
    for n in "${!names[@]}"; do [ "${names[n]}" = "$pointer" ] && start=$n; done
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

  at_exit stop_window_manager
  start_window_manager "$wm" "$run/wm.log" || fail "$wm did not start: $(tail -n 20 "$run/wm.log")"
  local dock_ids=() i
  for i in "${!docks[@]}"; do
    entry=${docks[i]}
    if [[ $entry == tint2:* ]]; then
      start_panel "$entry"
      entry=$(poll panel_window) || fail "tint2 showed no panel: $(tail -n 5 "$run/tint2.log")"
      # Where it is: the strip along its edge that it reserves.
      read -r x y w h < <(client "$entry")
      docks[i]="$x,$y,$w,$h,$(cut -d: -f2 <<<"${docks[i]}")"
    else
      "$dock_program" ${entry//,/ } >"$run/dock.out" 2>&1 &
      keep $!
      entry=$(poll grep -m 1 '^0x' "$run/dock.out") || fail "the dock did not appear"
    fi
    dock_ids+=("$entry")
  done
  # Every dock is framed or stacked as one once the window manager lists it.
  for entry in "${dock_ids[@]}"; do
    poll listed "$entry" || fail "$wm did not take the dock"
  done

  # The person works on the monitor the pointer is on.
  local sx sy sw sh
  read -r sx sy sw sh <<<"${monitor_rects[$start]}"
  xdotool mousemove $((sx + sw / 2)) $((sy + sh / 2))
  env "${env[@]}" "$program" >"$run/app.log" 2>&1 &
  keep $!
  calc=$(window '^Fraction Calculator ~') || fail "the calculator window did not appear"
  placed_at "$calc" "$start" "$calc_ox" "$calc_oy" "$calc_w" "$calc_h" ||
    fail "the calculator is not at its offset on the monitor the pointer is on (${names[start]})"
  open_each "$start"
  placed_at "$calc" "$start" "$calc_ox" "$calc_oy" "$calc_w" "$calc_h" || fail "the calculator did not come back to its place"

  [ ${#monitors[@]} -gt 1 ] || exit 0
  # The person moves the calculator onto the other monitor, below any dock, and back.
  local other=$(((start + 1) % 2)) mx my
  for n in "$other" "$start"; do
    read -r mx my _ <<<"${monitor_rects[$n]}"
    xdotool windowmove "$calc" $((mx + 40)) $((my + 120)) 2>/dev/null
    poll on_monitor "$calc" "$n" || fail "the calculator could not be moved onto monitor $n"
    poll size_is "$calc" "$n" "$calc_w" "$calc_h" ||
      fail "the calculator on monitor $n is $(client_size "$calc"), not its layout at scale ${monitor_scales[$n]}"
    open_each "$n"
  done
  exit 0
}
listed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "$(printf '0x%x' "$1")"; }
# Debian's tint2 as a desktop runs it, with a home of its own: a panel of
# SIZE pixels along EDGE of the first monitor, reserving the strip it
# covers, with the taskbar alone in it.
start_panel() {
  local edge size
  IFS=: read -r _ edge size <<<"$1"
  require tint2
  mkdir -p "$run/tint2-home"
  printf '%s\n' 'panel_items = T' 'panel_monitor = 1' "panel_position = $edge center horizontal" \
    "panel_size = 100% $size" 'panel_layer = top' 'strut_policy = follow_size' 'autohide = 0' \
    'taskbar_mode = single_desktop' >"$run/tint2rc"
  HOME=$run/tint2-home XDG_CONFIG_HOME=$run/tint2-home tint2 -c "$run/tint2rc" >"$run/tint2.log" 2>&1 &
  keep $!
}
panel_window() {
  local id
  id=$(xdotool search --classname '^tint2$' 2>/dev/null | head -n 1) && [ -n "$id" ] &&
    xprop -id "$id" _NET_WM_STRUT_PARTIAL 2>/dev/null | grep -q '= ' && viewable "$id" && echo "$id"
}

# Every layout at once, each on its own display.
chosen=() pids=()
for row in "${layouts[@]}"; do
  read -r layout _ <<<"$row"
  if [ $# -gt 0 ] && [[ " $* " != *" $layout "* ]]; then continue; fi
  chosen+=("$layout")
  (run_layout "$row") >"$scratch/$layout.out" 2>&1 &
  pids+=($!)
done
passed=0 failed=0
for i in "${!chosen[@]}"; do
  layout=${chosen[i]}
  if wait "${pids[i]}"; then
    passed=$((passed + 1))
    echo "ok: $wm, $layout"
  else
    failed=$((failed + 1))
    cat "$scratch/$layout.out"
    grep -q '^FAIL' "$scratch/$layout.out" || echo "FAIL: $wm, $layout ended before its end"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
