#!/usr/bin/env bash
# The program itself in a real X window on a private Xvfb display, driven with
# xdotool as a person would: a sum, an error box dismissed, the picture button
# and back, then "EXIT" and "YES", after which it must end with exit code 0.
#
# The window's X11 class must be the StartupWMClass of the desktop entry, so
# that a dock matches the window to its launcher. Its icon comes in several
# sizes. Starting must not load Qt's picture plugins.
#
#   real_window_test.sh PROGRAM DESKTOP_ENTRY
set -u
program=$1
desktop_entry=$2
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require Xvfb xdotool xprop
# shellcheck source=../../scripts/xvfb.sh
. "$here/../../scripts/xvfb.sh"
# shellcheck source=../../scripts/layout.sh
. "$here/../../scripts/layout.sh"
ui_centres exit=prog6:ExitButton picture=prog6:BitBtn1 left=prog6:LeftBox right=prog6:RightBox \
  add=prog6:AddButton divide=prog6:DivButton yes=ExitForm:ButtonYES return=AboutMe:Return ||
  fail "the layouts in ui/ could not be read"
scratch
start_xvfb "$scratch/xvfb.log"
keep "$xvfb_pid"
start_probe

"$program" >"$scratch/app.log" 2>&1 &
app_pid=$!
keep "$app_pid"
calc=$(window '^Fraction Calculator ~') || fail "the calculator window did not appear"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
xprop -id "$calc" WM_CLASS | grep -q "\"$wm_class\"\$" ||
  fail "window class $(xprop -id "$calc" WM_CLASS) does not match StartupWMClass=$wm_class"
# The window offers its icon at several sizes, for title bars, panels and
# task switchers at every density.
icon_sizes=$(xprop -len 1000000 -id "$calc" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -dc '0-9x\n' | sort -n | tr '\n' ' ')
[ "$icon_sizes" = "16x16 24x24 32x32 48x48 64x64 " ] || fail "the window's icon sizes are \"$icon_sizes\""
# The windows' pictures are in formats Qt reads itself, and are read as such:
# asked to guess a picture's format, Qt loads each of its picture plugins.
if [ -r "/proc/$app_pid/maps" ] && grep -q '/imageformats/' "/proc/$app_pid/maps"; then
  fail "picture plugins loaded at start-up: $(grep -o '[^/]*/imageformats/[^ ]*' "/proc/$app_pid/maps" | sort -u | tr '\n' ' ')"
fi

click "$calc" "$left_x" "$left_y"; xdotool type --delay 20 "1/2"
click "$calc" "$right_x" "$right_y"; xdotool type --delay 20 "1/3"
click "$calc" "$add_x" "$add_y"                                     # Addition
click "$calc" "$right_x" "$right_y"; xdotool key ctrl+a; xdotool type --delay 20 "0/1"
click "$calc" "$divide_x" "$divide_y"                               # Division: 1/2 over zero
box=$(window '^Fraction Calculator$') || fail "no error box for a division by zero"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
gone '^Fraction Calculator$' || fail "the error box is still open"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error box"

click "$calc" "$picture_x" "$picture_y"                             # picture button
author=$(window 'secret screen of the Author') || fail "the author window did not appear"
gone '^Fraction Calculator ~' || fail "the calculator window stayed up beside the author window"
click "$author" "$return_x" "$return_y"                             # Fizzle
calc=$(window '^Fraction Calculator ~') || fail "the calculator window did not come back"

click "$calc" "$exit_x" "$exit_y"                                   # EXIT
exitbox=$(window '^Confirm Exit$') || fail "the exit box did not appear"
click "$exitbox" "$yes_x" "$yes_y"                                  # YES
ended "$app_pid" || fail "the program did not end after YES"
[ "$status" -eq 0 ] || fail "exit code $status after YES"
pass
