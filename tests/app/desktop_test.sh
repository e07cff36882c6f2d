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
#
# (DOCK is tests/app/dock.cpp, built; the harness's window probe comes
# through $WINDOW_PROBE.)
set -u
program=$1
dock_program=$2
wm=$3
shift 3
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb xrandr xprop xmessage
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
  "pointer-right-1.5  3840x1080 *A:1920x1080+0+0 B:1920x1080+1920+0          1;1.5 -                  B"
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

# The checks below run in the test's shell and ask the probe (no program
# is started for a check): each sets variables rather than printing.
#
# A window's client area on the root window: sets cx cy cw ch, and cstate
# (viewable, unviewable or unmapped); non-zero if there is no such window.
client() {
  ask client "$1" && [ "$answer" != - ] && read -r cx cy cw ch cstate <<<"$answer"
}
# A window's frame: sets fx fy fw fh, its client's place and size on the root
# window widened by the frame extents the window manager gives it (and cx
# cy cw ch as client does).
frame() {
  local l r t b
  client "$1" && ask prop "$1" _NET_FRAME_EXTENTS && [ "$answer" != - ] &&
    read -r l r t b <<<"$answer" && [ -n "$b" ] || return 1
  fx=$((cx - l)) fy=$((cy - t)) fw=$((cw + l + r)) fh=$((ch + t + b))
}
# The same, as text for a message.
frame_text() { frame "$1" && echo "$fx $fy $fw $fh"; }
client_size() { client "$1" && echo "${cw}x$ch"; }

# Monitor N's free area: sets ax ay aw ah, the monitor, inside the window
# manager's work area of the current desktop where that crosses it, less the
# strips the docks reserve where they cross it.
free_area() {
  local dock dx dy dw dh edge wx wy ww wh i desktop=0 area=()
  read -r ax ay aw ah <<<"${monitor_rects[$1]}"
  ask prop root _NET_CURRENT_DESKTOP && [ "$answer" != - ] && desktop=${answer%% *}
  ask prop root _NET_WORKAREA && [ "$answer" != - ] && read -r -a area <<<"$answer"
  if [ ${#area[@]} -ge 4 ]; then
    i=$((desktop * 4 < ${#area[@]} ? desktop * 4 : 0))
    wx=${area[i]} wy=${area[i + 1]} ww=${area[i + 2]} wh=${area[i + 3]}
    if [ $((wx < ax + aw && wx + ww > ax && wy < ay + ah && wy + wh > ay)) -eq 1 ]; then
      local right=$((ax + aw < wx + ww ? ax + aw : wx + ww)) bottom=$((ay + ah < wy + wh ? ay + ah : wy + wh))
      ax=$((ax > wx ? ax : wx)) ay=$((ay > wy ? ay : wy))
      aw=$((right - ax)) ah=$((bottom - ay))
    fi
  fi
  for dock in "${docks[@]}"; do
    IFS=, read -r dx dy dw dh edge <<<"$dock"
    [ $((dx < ax + aw && dx + dw > ax && dy < ay + ah && dy + dh > ay)) -eq 1 ] || continue
    case $edge in
      top) [ $((dy + dh)) -gt "$ay" ] && { ah=$((ah - (dy + dh - ay))); ay=$((dy + dh)); } ;;
      bottom) [ "$dy" -lt $((ay + ah)) ] && ah=$((dy - ay)) ;;
      left) [ $((dx + dw)) -gt "$ax" ] && { aw=$((aw - (dx + dw - ax))); ax=$((dx + dw)); } ;;
      right) [ "$dx" -lt $((ax + aw)) ] && aw=$((dx - ax)) ;;
    esac
  done
}
# Where a frame of W x H whose corner is meant for X Y lies once kept inside
# the area AX AY AW AH: whole where it fits, from the area's edge where not.
# Sets ex ey.
inside() {
  local x=$1 y=$2 w=$3 h=$4 ax=$5 ay=$6 aw=$7 ah=$8
  if [ "$w" -gt "$aw" ]; then ex=$ax; else ex=$((x < ax ? ax : x > ax + aw - w ? ax + aw - w : x)); fi
  if [ "$h" -gt "$ah" ]; then ey=$ay; else ey=$((y < ay ? ay : y > ay + ah - h ? ay + ah - h : y)); fi
}
# V logical pixels of the program on monitor N, in the X server's pixels:
# sets px.
to_px() {
  local s=${monitor_scales[$1]} fraction=000
  [[ $s == *.* ]] && fraction=${s#*.}000
  px=$((($2 * (${s%%.*} * 1000 + 10#${fraction:0:3}) + 500) / 1000))
}

# The one tolerance, under every window manager: a frame's corner is within
# this many of the X server's pixels of its place.
tolerance=2
# Where the frame of a window of W x H (the program's pixels) on monitor N
# should be, its corner at the offset OX,OY (the program's pixels) from the
# monitor's corner kept inside its free area: sets ex ey, and ax ay aw ah
# (the area). Needs fw fh (frame).
expected_corner() {
  local n=$1 ox=$2 oy=$3 mx my sx
  read -r mx my _ <<<"${monitor_rects[$n]}"
  free_area "$n"
  to_px "$n" "$ox"
  sx=$px
  to_px "$n" "$oy"
  inside $((mx + sx)) $((my + px)) "$fw" "$fh" "$ax" "$ay" "$aw" "$ah"
}
# Whether window ID's frame is at the offset OX,OY (the program's pixels)
# from the corner of monitor N kept inside its free area, within the
# tolerance, and whole inside that area along each axis it fits on; and its
# client W x H of the program's pixels at that monitor's scale (exactly at
# scale 1, within a pixel elsewhere, where the window system's pixel may be
# one beside the program's).
at_place() {
  local id=$1 n=$2 ox=$3 oy=$4 w=$5 h=$6 slack=0
  [ "${monitor_scales[$n]}" = 1 ] || slack=1
  frame "$id" || return 1
  to_px "$n" "$w"
  near "$cw" "$px" "$slack" || return 1
  to_px "$n" "$h"
  near "$ch" "$px" "$slack" || return 1
  expected_corner "$n" "$ox" "$oy"
  near "$fx" "$ex" $tolerance && near "$fy" "$ey" $tolerance || return 1
  { [ "$fw" -gt "$aw" ] || { [ "$fx" -ge "$ax" ] && [ $((fx + fw)) -le $((ax + aw)) ]; }; } &&
    { [ "$fh" -gt "$ah" ] || { [ "$fy" -ge "$ay" ] && [ $((fy + fh)) -le $((ay + ah)) ]; }; }
}
near() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }
# Waits for at_place, and tells what was seen where it does not come.
placed_at() {
  poll at_place "$@" && return 0
  local id=$1 n=$2 sw
  fx= fy= fw=0 fh=0
  frame "$id"
  expected_corner "$n" "$3" "$4"
  to_px "$n" "$5"
  sw=$px
  to_px "$n" "$6"
  echo "  frame at $fx $fy ${fw}x$fh, client $(client_size "$id"); expected frame corner $ex,$ey" \
    "within $tolerance, client ${sw}x$px (free area $ax,$ay ${aw}x$ah)"
  # What the window manager made of the window, for a failure seen once only.
  xprop -id "$id" _NET_FRAME_EXTENTS WM_STATE _NET_WM_STATE _MOTIF_WM_HINTS WM_NORMAL_HINTS 2>&1 | sed 's/^/    /'
  [ -s "$run/wm.log" ] && { echo "  $wm wrote:"; tail -n 20 "$run/wm.log" | sed 's/^/    /'; }
  return 1
}
# Whether window ID's frame lies mostly on monitor N.
on_monitor() {
  local mx my mw mh
  read -r mx my mw mh <<<"${monitor_rects[$2]}"
  frame "$1" || return 1
  [ $((fx + fw / 2)) -ge "$mx" ] && [ $((fx + fw / 2)) -lt $((mx + mw)) ] &&
    [ $((fy + fh / 2)) -ge "$my" ] && [ $((fy + fh / 2)) -lt $((my + mh)) ]
}
# Whether window ID's client is its layout's size at monitor N's scale, within a pixel.
size_is() {
  client "$1" || return 1
  to_px "$2" "$3"
  near "$cw" "$px" 1 || return 1
  to_px "$2" "$4"
  near "$ch" "$px" 1
}
# A click at X,Y of the program's pixels in window ID on monitor N, once the
# screen shows the window there as it drew it: mutter zooms a window in as
# it maps it, and drops a click on a window without the focus that lands
# beside the picture while it is smaller.
click_on() {
  local x
  to_px "$2" "$3"
  x=$px
  to_px "$2" "$4"
  poll shown_at "$1" "$x" "$px" || echo "  (window $1 was not shown whole at $x,$px)"
  # ... and once the program has caught up with what it was doing: one that
  # lags may still move the window it has just shown, away from the click.
  caught_up "$1" || echo "  (the program did not answer for window $1)"
  click "$1" "$x" "$px"
}
# Whether window ID holds the X input focus, and is the active window where
# the window manager names one (_NET_ACTIVE_WINDOW).
focused() {
  local active
  ask focus && [ "$answer" = "$1" ] && ask prop root _NET_ACTIVE_WINDOW || return 1
  active=${answer%% *}
  [ "$active" = - ] || [ "$active" -eq "$1" ]
}
focus_text() { ask focus && echo "$answer"; }
shown_at() { ask shown "$@" && [ "$answer" = yes ]; }
# Whether the program behind window ID has handled what came to it so far:
# a ping answered, then another, which comes after whatever the first
# one's batch of events set going in the program.
caught_up() {
  local i
  for i in 1 2; do ask ping "$1" $((TEST_WAIT * 1000)) && [ "$answer" = yes ] || return 1; done
}
viewable() { client "$1" && [ "$cstate" = viewable ]; }
box_above_author() {
  local id top=
  ask prop root _NET_CLIENT_LIST_STACKING || return 1
  for id in $answer; do
    if [ "$id" = "$box" ] || [ "$id" = "$author" ]; then top=$id; fi
  done
  [ "$top" = "$box" ]
}
one_box() {
  local ids
  ask find name '^Confirm Exit$' && read -r -a ids <<<"$answer" && [ ${#ids[@]} -eq 1 ]
}

# Opens each window from the calculator on monitor N: the exit box, then the
# author window, whose Return brings the calculator back where it was.
open_each() {
  local n=$1
  click_on "$calc" "$n" "$exit_x" "$exit_y"                                       # EXIT
  box=$(window '^Confirm Exit$') || fail "the exit box did not appear on monitor $n (the calculator's frame is at $(frame_text "$calc"))"
  placed_at "$box" "$n" "$box_ox" "$box_oy" "$box_w" "$box_h" || fail "the exit box is not at its offset on monitor $n"
  # A person answers it from the keyboard at once, the first time included.
  poll focused "$box" ||
    fail "the exit box on monitor $n does not have the focus (it is on $(focus_text))"
  # The person clicks the calculator, then EXIT again: the same box comes back with the focus.
  click_on "$calc" "$n" 20 20
  poll focused "$calc" || fail "a click on the calculator did not give it the focus"
  click_on "$calc" "$n" "$exit_x" "$exit_y"                                       # EXIT
  poll focused "$box" ||
    fail "EXIT clicked again did not give the open exit box the focus (it is on $(focus_text))"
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
  poll on_monitor "$calc" "$n" || fail "the calculator came back off monitor $n: $(frame_text "$calc")"
}

# One layout, on a display, window manager and docks of its own: in a
# subshell of its own, which a failure ends.
run_layout() {
  local size monitors scale dock_list pointer entry name geometry edge n=0 primary=0 start output=$first_output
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
  start_probe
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
      client "$entry" || fail "the tint2 panel went"
      IFS=: read -r _ edge _ <<<"${docks[i]}"
      docks[i]="$cx,$cy,$cw,$ch,$edge"
    else
      "$dock_program" ${entry//,/ } >"$run/dock.out" 2>&1 &
      keep $!
      entry=$(poll dock_window) || fail "the dock did not appear"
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
  ask pointer $((sx + sw / 2)) $((sy + sh / 2))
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
    # A person moves it once the program is done showing it: a program that
    # lags may still be putting it in its place, which would undo the move.
    caught_up "$calc" || fail "the calculator does not answer"
    ask move "$calc" $((mx + 40)) $((my + 120))
    poll on_monitor "$calc" "$n" || fail "the calculator could not be moved onto monitor $n"
    poll size_is "$calc" "$n" "$calc_w" "$calc_h" ||
      fail "the calculator on monitor $n is $(client_size "$calc"), not its layout at scale ${monitor_scales[$n]}"
    open_each "$n"
  done
  exit 0
}
listed() { ask prop root _NET_CLIENT_LIST && [[ " $answer " == *" $(($1)) "* ]]; }
# The dock's window (tests/app/dock.cpp prints it once mapped).
dock_window() {
  local line=
  read -r line <"$run/dock.out" && [[ $line == 0x* ]] && echo "$line"
}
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
  ask find class '^tint2$' && [ -n "$answer" ] || return 1
  id=${answer%% *}
  ask prop "$id" _NET_WM_STRUT_PARTIAL && [ "$answer" != - ] && [ -n "$answer" ] && viewable "$id" && echo "$id"
}

# What the window manager's first start in a new home writes there, made
# once for every layout's start (scripts/window_manager.sh).
mkdir "$scratch/wm-settings"
keep_window_manager_settings "$wm" "$scratch/wm-settings" ||
  echo "($wm's settings could not be made beforehand: each layout's start makes its own)"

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
  wait "${pids[i]}"
  code=$?
  if [ $code -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok: $wm, $layout"
  else
    failed=$((failed + 1))
    cat "$scratch/$layout.out"
    grep -q '^FAIL' "$scratch/$layout.out" || echo "FAIL: $wm, $layout ended before its end (exit code $code)"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
