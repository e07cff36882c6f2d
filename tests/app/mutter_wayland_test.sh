#!/usr/bin/env bash
# The program under GNOME's mutter as a Wayland compositor, nested in a window
# of a private Xvfb display (its clicks there are real pointer input to the
# program), with a session bus of its own. EXIT while the exit box is open
# brings the same box forward with the focus by the compositor's activation,
# asked for on behalf of the button's press: the box keeps its place and its
# surface. Mutter refuses activation asked for with the serial of a release,
# and the program would then show the box anew, at a place mutter chooses.
#
# What is where comes from the program's own account of the Wayland
# protocol (WAYLAND_DEBUG): a window is found by moving the pointer over it,
# the compositor naming the surface entered and the point within it.
#
#   mutter_wayland_test.sh PROGRAM
set -u
program=$1
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb mutter xdotool
# shellcheck source=../../scripts/session_bus.sh
. "$here/../../scripts/session_bus.sh"
run_with_own_session_bus "$0" "$@"
# shellcheck source=../../scripts/layout.sh
. "$here/../../scripts/layout.sh"
read -r exit_x exit_y < <(ui_centre "$here/../../ui/prog6.ui" ExitButton) || fail "the layouts in ui/ could not be read"
scratch
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
# One xdotool for every move and click of the pointer.
start_xdotool
# Where the pointer is once every command given before has been done, as
# "X Y".
mouse_at() { xdotool_done && echo "$xdotool_x $xdotool_y"; }
log=$scratch/app.log
on_failure() {
  echo "the program wrote (the end of it):"; grep -v '^\[' "$log" | tail -n 20
  echo "mutter wrote:"; tail -n 20 "$scratch/mutter.log"
  [ -n "${KEEP_LOG:-}" ] && cp "$log" "$KEEP_LOG"
}

# Mutter's settings, caches and runtime files stay in the scratch folder,
# its settings in memory.
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CACHE_HOME=$scratch/cache XDG_CONFIG_HOME=$scratch/config \
  XDG_DATA_HOME=$scratch/data GSETTINGS_BACKEND=memory HOME=$scratch/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
socket=wayland-test-$$
# Its window (800x600) is at the top-left corner of the display, where a
# point of the display is the same point of mutter's one output.
# It draws through Mesa's software renderer: in its own thread rather than in
# one a processor, and with the shaders it compiles kept in
# $WM_SHADER_CACHE where that is set (ctest sets it), from one run to the
# next, as scripts/window_manager.sh has mutter on X11 do.
mesa=(LP_NUM_THREADS=0)
[ -z "${WM_SHADER_CACHE:-}" ] || mesa+=(MESA_SHADER_CACHE_DIR="$WM_SHADER_CACHE")
env "${mesa[@]}" mutter --nested --wayland --no-x11 --wayland-display="$socket" --sm-disable >"$scratch/mutter.log" 2>&1 &
mutter_pid=$!
keep "$mutter_pid"
# Its socket once it has made it, or "gone" once it has ended.
made_socket() {
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
  kill -0 "$mutter_pid" 2>/dev/null || { echo gone; return 0; }
  return 1
}
started=$(poll made_socket) || fail "mutter made no socket"
[ "$started" != gone ] || fail "mutter did not start"

# Waits until a line after line $1 of the program's protocol log matches
# the extended regular expression $2, and prints the first such line.
matching_after() { tail -n "+$(($1 + 1))" "$log" | grep -E -m 1 -- "$2"; }
after() { poll matching_after "$@"; }
lines() { wc -l <"$log"; }
# The surfaces that lines give the keyboard focus to.
surface_of() { sed -n 's/.*wl_keyboard@[0-9]*\.enter([0-9]*, wl_surface@\([0-9]*\),.*/\1/p'; }
# Waits until a surface other than $2 has had the keyboard focus since line
# $1 of the log, and prints it.
focus_other() { tail -n "+$(($1 + 1))" "$log" | surface_of | grep -vx -- "$2" | head -n 1 | grep .; }
until_focus_other() { poll focus_other "$@"; }

WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" >"$log" 2>&1 &
keep $!
calc=$(until_focus_other 0 none) || fail "the calculator did not take the focus"
pointer=$(after 0 'get_pointer\(new id wl_pointer@' | sed 's/.*wl_pointer@\([0-9]*\).*/\1/')
[ -n "$pointer" ] || fail "the program has no pointer"

# Which surface the pointer is in, and where in it, as "SURFACE X Y" (whole
# pixels), or "none": the last the compositor told the program's pointer.
pointer_at() {
  awk -v p="wl_pointer@$pointer." '
    index($0, p "enter(") { s = $0; sub(/.*enter\([0-9]+, wl_surface@/, "", s); split(s, f, /[,)] */)
                            surface = f[1]; x = f[2]; y = f[3] }
    index($0, p "motion(") { s = $0; sub(/.*motion\([0-9]+, /, "", s); split(s, f, /[,)] */); x = f[1]; y = f[2] }
    index($0, p "leave(") { surface = "" }
    END { if (surface == "") print "none"; else printf "%s %d %d\n", surface, x + 0.5, y + 0.5 }' "$log"
}
# Moves the pointer to X Y; returns once the compositor has told the program
# all of that move (a pointer frame ends each account), non-zero if it does
# not. Only a move over one of the program's windows, or out of one, is told.
point() {
  local mark
  [ "$(mouse_at)" = "$1 $2" ] && return 0
  mark=$(lines)
  xdotool_do mousemove "$1" "$2"
  after "$mark" "wl_pointer@$pointer\\.frame\\(" >/dev/null
}
click_at() { point "$1" "$2" || fail "the pointer's move to $1,$2 did not reach the program"; xdotool_do click 1; }
# pointer_at for the point X Y, or "lost". The pointer comes from the anchor
# point on the calculator, so that the move is news to the program.
probe() {
  point "$anchor_x" "$anchor_y" && point "$1" "$2" || { echo lost; return; }
  pointer_at
}
# probe once the answer holds still: mutter grows a window into place as it
# appears, and meanwhile a point of the output is not the point of the
# window that it will be, nor of any window, when no move there is told (a
# slow machine showed the calculator still growing after it had the focus).
# So here a move not told within a few seconds is asked again, within the
# one bound of the wait; "lost" comes only if none is told by then.
# The last answer is kept in a file.
same_again() {
  local now
  now=$(TEST_WAIT=5 probe "$1" "$2")
  [ "$now" != lost ] && [ "$now" = "$(cat "$scratch/last-probe")" ] && { echo "$now"; return 0; }
  echo "$now" >"$scratch/last-probe"
  return 1
}
settled() {
  TEST_WAIT=5 probe "$1" "$2" >"$scratch/last-probe"
  poll same_again "$1" "$2" || cat "$scratch/last-probe"
}

# Mutter 43's nested window passes the pointer's moves on only once it has
# had a button press: a click on the free bottom-left corner of the output.
xdotool_do mousemove 4 596 click 1
# The calculator: the middle of the output, which mutter's placement of a
# first window covers.
point 400 300 || fail "no pointer events over the output"
anchor_x=4 anchor_y=300                                   # outside the calculator, for now
read -r surface x y < <(settled 400 300)
[ "$surface" = "$calc" ] || fail "the calculator is not at the middle of the output (pointer in: $surface)"
calc_x=$((400 - x)) calc_y=$((300 - y))
# Qt draws the windows' frames itself here: a window's client area starts
# 3 px in and 30 px down its surface.
at_calc() { echo $((calc_x + 3 + $1)) $((calc_y + 30 + $2)); }
read -r anchor_x anchor_y < <(at_calc "$exit_x" "$exit_y")           # EXIT, only pointed at

mark=$(lines)
click_at $(at_calc "$exit_x" "$exit_y")                               # EXIT
box=$(until_focus_other "$mark" "$calc") || fail "the exit box did not open with the focus"

# Where mutter put the box: the pointer goes over a grid finer than the box.
box_x=
for gy in 50 150 250 350 450 550; do
  for gx in 50 150 250 350 450 550 650 750; do
    read -r surface x y < <(probe "$gx" "$gy")
    [ "$surface" != lost ] || fail "the pointer's moves did not reach the program"
    if [ "$surface" = "$box" ]; then
      read -r surface x y < <(settled "$gx" "$gy")
      [ "$surface" = "$box" ] && box_x=$((gx - x)) box_y=$((gy - y)) && break 2
    fi
  done
done
[ -n "$box_x" ] || fail "the exit box was found nowhere on the output"

# The person drags the box by its title bar onto the calculator, left of EXIT.
point $((box_x + 40)) $((box_y + 12)) || fail "the pointer's move to the box's title bar did not reach the program"
mark=$(lines)
xdotool_do mousedown 1
# The title bar asks mutter to move the window; mutter takes the keyboard
# from the program while it moves it, and gives it back to the box after.
after "$mark" '-> xdg_toplevel@[0-9]+\.move\(' >/dev/null && after "$mark" 'wl_keyboard@[0-9]+\.leave\(' >/dev/null ||
  { xdotool_do mouseup 1; fail "the box's title bar did not start a move"; }
to_x=$((calc_x + 60)) to_y=$((calc_y + 220))
mark=$(lines)
xdotool_do mousemove $(((box_x + to_x) / 2 + 40)) $(((box_y + to_y) / 2 + 12)) \
  mousemove $((to_x + 40)) $((to_y + 12)) mouseup 1
after "$mark" "wl_keyboard@[0-9]+\\.enter\\([0-9]+, wl_surface@$box," >/dev/null || fail "the move of the box did not end"
# A point of the box's own area: in the box, wherever mutter let it go.
body_x=$((to_x + 76)) body_y=$((to_y + 90))
read -r surface moved_x moved_y < <(settled "$body_x" "$body_y")
[ "$surface" = "$box" ] || fail "the dragged box is not under the pointer (pointer in: $surface)"
[ $((body_x - moved_x - box_x)) -ne 0 ] || [ $((body_y - moved_y - box_y)) -ne 0 ] || fail "the box did not move"

mark=$(lines)
click_at $(at_calc 20 200)                                # the calculator takes the focus
after "$mark" "wl_keyboard@[0-9]+\\.enter\\([0-9]+, wl_surface@$calc," >/dev/null ||
  fail "the calculator did not take the focus"

mark=$(lines)
click_at $(at_calc "$exit_x" "$exit_y")                               # EXIT again
line=$(after "$mark" "wl_keyboard@[0-9]+\\.enter\\([0-9]+, wl_surface@$box,|wl_surface@$box\\.destroy\\(") ||
  fail "EXIT did not give the open exit box the focus"
case $line in
  *destroy*) fail "EXIT showed the exit box anew instead of bringing it forward" ;;
esac
# Within a pixel or two: the pointer's point in a window comes in fractions.
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
read -r surface x y < <(settled "$body_x" "$body_y")
[ "$surface" = "$box" ] && near "$x" "$moved_x" && near "$y" "$moved_y" ||
  fail "the exit box left its place: at $body_x,$body_y the pointer is in $surface at $x,$y, not $box at $moved_x,$moved_y"
tail -n "+$((mark + 1))" "$log" | grep -q "wl_surface@$box\\.destroy(" &&
  fail "EXIT showed the exit box anew instead of bringing it forward"
pass
