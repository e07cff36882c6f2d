#!/usr/bin/env bash
# The program under sway (run by tests/app/under_sway.sh), driven with real
# clicks into sway's window on its Xvfb display; what is where and what has
# the focus is sway's own account of it (swaymsg). Sway floats both the
# calculator (its size is fixed) and the exit box (it belongs to the
# calculator). The first EXIT opens the box in front with the focus. A click
# on the calculator puts the calculator in front of the box: sway raises
# whichever floating window is clicked, owner or not, and no client can
# change that. EXIT then brings the same box back in front with the focus:
# sway marks an activated window urgent only, unless told otherwise, and the
# box is shown anew. Told to focus an activated window, sway does so and the
# box keeps its place.
#
#   under_sway.sh bash sway_test.sh PROGRAM
set -u
program=$1
for tool in swaymsg jq xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done
[ -n "${SWAYSOCK:-}" ] && [ -n "${SWAY_X_DISPLAY:-}" ] || { echo "FAIL: run this under tests/app/under_sway.sh"; exit 1; }
scratch=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "sway's windows, bottom to top: $(floating | tr '\n' '|'); focused: $(focused)"
  [ -s "$scratch/app.log" ] && { echo "the program wrote:"; cat "$scratch/app.log"; }
  exit 1
}

tree() { swaymsg -t get_tree -r; }
# The floating windows of the workspace, bottom to top, by title.
floating() { tree | jq -r '.. | objects | select(.type == "workspace" and .name != "__i3_scratch") | .floating_nodes[].name'; }
focused() { tree | jq -r '.. | objects | select(.focused == true) | .name'; }
# Where the client area of the window whose title matches starts, as "X Y".
content() {
  tree | jq -r --arg title "$1" '.. | objects | select(.type == "floating_con" and (.name | test($title)))
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"' | head -n 1
}
# Waits until the window whose title matches is the top floating window and
# has the focus.
until_in_front() {
  for _ in $(seq 600); do
    floating | tail -n 1 | grep -Eq "$1" && focused | grep -Eq "$1" && return 0
    sleep 0.05
  done
  return 1
}
click() {
  read -r x y < <(content "$1")
  [ -n "$x" ] || fail "no window '$1' to click"
  DISPLAY=$SWAY_X_DISPLAY xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

"$program" >"$scratch/app.log" 2>&1 &
app_pid=$!
calc='^Fraction Calculator ~' box='^Confirm Exit$'
until_in_front "$calc" || fail "the calculator did not appear with the focus"

click "$calc" 477 192                                     # EXIT
until_in_front "$box" || fail "the exit box did not open in front with the focus"

click "$calc" 20 200                                      # the calculator
until_in_front "$calc" || fail "the calculator did not take the focus"

click "$calc" 477 192                                     # EXIT again
until_in_front "$box" || fail "EXIT did not bring the open exit box back in front with the focus"
[ "$(floating | grep -Ec "$box")" = 1 ] || fail "a second exit box opened"

# Told to act on activation, sway gives the box the focus where it is: the
# box is activated, not shown anew (which would centre it again). Sway 1.7
# leaves it behind the calculator then.
swaymsg -q focus_on_window_activation focus || fail "sway did not take focus_on_window_activation"
before=$(content "$box")
swaymsg -q "[title=\"$box\"] move position 40 40" || fail "sway did not move the box"
for _ in $(seq 600); do [ "$(content "$box")" != "$before" ] && break; sleep 0.05; done
was=$(content "$box")
[ "$was" != "$before" ] || fail "sway did not move the box"
click "$calc" 20 200
until_in_front "$calc" || fail "the calculator did not take the focus"
click "$calc" 477 192                                     # EXIT
for _ in $(seq 600); do focused | grep -Eq "$box" && break; sleep 0.05; done
focused | grep -Eq "$box" || fail "EXIT did not give the box the focus through activation"
[ "$(content "$box")" = "$was" ] || fail "the box moved from $was to $(content "$box"): it was shown anew"

click "$box" 102 65                                       # NO
for _ in $(seq 600); do floating | grep -Eq "$box" || break; sleep 0.05; done
floating | grep -Eq "$box" && fail "NO did not put the box away"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "1 passed, 0 failed"
