#!/usr/bin/env bash
# The program under GNOME's window manager, mutter, on a private Xvfb display
# with a session bus of its own. Mutter keeps utility windows off the taskbar,
# the pager and the window switcher and does not focus them when they open,
# and names a transient window's owner on its frame: what a window's type and
# owner are decides there whether a person can find the window again.
#
# The calculator is a normal window that belongs to no other and is listed
# in the taskbar and pager; it has no maximise, its size being fixed. The
# author window is a normal window too. The exit box is a dialog that belongs
# to the calculator and has the focus after the first EXIT, and again after
# EXIT while the calculator has it. Behind another program's window, the
# calculator comes back through the taskbar's road (_NET_ACTIVE_WINDOW).
#
#   mutter_test.sh PROGRAM
set -u
program=$1
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb mutter xdotool xprop xlogo xmessage
# shellcheck source=../../scripts/session_bus.sh
. "$here/../../scripts/session_bus.sh"
run_with_own_session_bus "$0" "$@"
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
# shellcheck source=../../scripts/window_manager.sh
. "$here/../../scripts/window_manager.sh"
# shellcheck source=../../scripts/layout.sh
. "$here/../../scripts/layout.sh"
ui_centres exit=prog6:ExitButton picture=prog6:BitBtn1 no=ExitForm:ExitNO ||
  fail "the layouts in ui/ could not be read"
scratch
on_failure() {
  [ -s "$scratch/app.log" ] && { echo "the program wrote:"; cat "$scratch/app.log"; }
  echo "mutter wrote:"; tail -n 20 "$scratch/mutter.log"
}
start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
start_probe

# Mutter's settings, caches and runtime files stay in the scratch folder,
# its settings in memory.
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CACHE_HOME=$scratch/cache XDG_CONFIG_HOME=$scratch/config \
  XDG_DATA_HOME=$scratch/data GSETTINGS_BACKEND=memory
mkdir -m 700 "$XDG_RUNTIME_DIR"
at_exit stop_window_manager
start_window_manager mutter "$scratch/mutter.log" || fail "mutter did not start"

shown_at() { ask shown "$@" && [ "$answer" = yes ]; }
# Waits until `xprop -id WINDOW PROPERTY` prints a line matching PATTERN.
has_prop() { xprop -id "$1" "$2" 2>/dev/null | grep -Eq "$3"; }
until_prop() { poll has_prop "$@" || { echo "  $(xprop -id "$1" "$2" 2>&1)"; return 1; }; }
# Waits until the active window is WINDOW.
active_is() { [ "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p')" = "$(printf '0x%x' "$1")" ]; }
until_active() {
  poll active_is "$1" && return 0
  echo "  active: $(xprop -root _NET_ACTIVE_WINDOW 2>&1), wanted $(printf '0x%x' "$1")"
  return 1
}
first_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/.* = \([A-Z_]*\).*/\1/p'; }

"$program" >"$scratch/app.log" 2>&1 &
keep $!
calc=$(window '^Fraction Calculator ~') || fail "the calculator window did not appear"
# Mutter has taken the window over once it has given it a frame.
until_prop "$calc" _NET_FRAME_EXTENTS '= [0-9]' || fail "mutter did not frame the calculator"

[ "$(first_type "$calc")" = _NET_WM_WINDOW_TYPE_NORMAL ] ||
  fail "the calculator is not a normal window: $(xprop -id "$calc" _NET_WM_WINDOW_TYPE)"
xprop -id "$calc" WM_TRANSIENT_FOR | grep -q 'not found' ||
  fail "the calculator belongs to another window: $(xprop -id "$calc" WM_TRANSIENT_FOR)"
! xprop -id "$calc" _NET_WM_STATE | grep -Eq 'SKIP_TASKBAR|SKIP_PAGER' ||
  fail "the calculator is kept off the taskbar or pager: $(xprop -id "$calc" _NET_WM_STATE)"
until_prop "$calc" _NET_WM_ALLOWED_ACTIONS '_NET_WM_ACTION_CLOSE' || fail "mutter offers no actions for the calculator"
! xprop -id "$calc" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE ||
  fail "the fixed-size calculator can be maximised: $(xprop -id "$calc" _NET_WM_ALLOWED_ACTIONS)"
xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$calc")" || fail "the calculator is not in the client list"
grep -q 'Invalid WM_TRANSIENT_FOR' "$scratch/mutter.log" && fail "mutter found an invalid owner"

click "$calc" "$exit_x" "$exit_y"                                     # EXIT
box=$(window '^Confirm Exit$') || fail "the exit box did not appear"
until_prop "$box" _NET_FRAME_EXTENTS '= [0-9]' || fail "mutter did not frame the exit box"
[ "$(first_type "$box")" = _NET_WM_WINDOW_TYPE_DIALOG ] ||
  fail "the exit box is not a dialog: $(xprop -id "$box" _NET_WM_WINDOW_TYPE)"
until_prop "$box" WM_TRANSIENT_FOR "$(printf '0x%x' "$calc")\$" || fail "the exit box does not belong to the calculator"
until_active "$box" || fail "the exit box did not take the focus when it opened"

# mutter zooms a window in as it maps it, and drops a click on a window
# without the focus that lands beside the smaller picture: the click waits
# until the screen shows the calculator there as it drew it.
poll shown_at "$calc" 20 200 || fail "the calculator is not shown whole at 20,200"
click "$calc" 20 200                                      # the calculator takes the focus back
until_active "$calc" || fail "the calculator did not take the focus"
click "$calc" "$exit_x" "$exit_y"                                     # EXIT again: the same box, with the focus
until_active "$box" || fail "EXIT did not give the open exit box the focus"
[ "$(xdotool search --onlyvisible --name '^Confirm Exit$' | wc -l)" = 1 ] || fail "a second exit box opened"
click "$box" "$no_x" "$no_y"                                       # NO

# Another program in front; the taskbar's road brings the calculator back.
xlogo -geometry 800x700+0+0 >/dev/null 2>&1 &
keep $!
other=$(window '^xlogo$') || fail "the other program's window did not appear"
until_active "$other" || fail "the other program did not take the focus"
xdotool windowactivate "$calc" 2>/dev/null
until_active "$calc" || fail "the calculator could not be brought back in front of another program"

click "$calc" "$picture_x" "$picture_y"                                     # picture button
author=$(window 'secret screen of the Author') || fail "the author window did not appear"
until_prop "$author" _NET_FRAME_EXTENTS '= [0-9]' || fail "mutter did not frame the author window"
[ "$(first_type "$author")" = _NET_WM_WINDOW_TYPE_NORMAL ] ||
  fail "the author window is not a normal window: $(xprop -id "$author" _NET_WM_WINDOW_TYPE)"
! xprop -id "$author" _NET_WM_STATE | grep -Eq 'SKIP_TASKBAR|SKIP_PAGER' ||
  fail "the author window is kept off the taskbar or pager: $(xprop -id "$author" _NET_WM_STATE)"
# No owner of any of the three windows was one mutter could not use.
grep -q 'Invalid WM_TRANSIENT_FOR' "$scratch/mutter.log" && fail "mutter found an invalid owner"
pass
