#!/usr/bin/env bash
# The program under sway (run by tests/app/under_sway.sh with outputs of scale
# 1 and 2), driven with real clicks of sway's pointer; what is where and what
# has the focus is sway's own account of it (swaymsg). Sway floats both the
# calculator (its size is fixed) and the exit box (it belongs to the
# calculator). The first EXIT opens the box in front with the focus. A click
# on the calculator puts the calculator in front of the box: sway raises
# whichever floating window is clicked, owner or not, and no client can
# change that. EXIT then brings the same box back in front with the focus:
# sway marks an activated window urgent only, unless told otherwise, and the
# box is shown anew. Told to focus an activated window, sway does so and the
# box keeps its place.
#
# Moved to the output of scale 2 and back, the calculator keeps its size in
# sway's pixels and draws itself at the output's scale: sway's screenshot
# (grim) of it there, in the output's own pixels, is sharp, and brought to
# scale 1 it is the whole window as it was on the first output. EXIT at its
# new place opens the exit box there, and NO closes it.
#
#   under_sway.sh --scale 1 --scale 2 bash sway_test.sh PROGRAM
set -u
program=$1
here=$(dirname "$0")
# shellcheck source=harness.sh
. "$here/harness.sh"
require swaymsg jq grim convert compare
[ -n "${SWAYSOCK:-}" ] || fail "run this under tests/app/under_sway.sh"
[ "$(swaymsg -t get_outputs -r | jq -r 'map("\(.name)=\(.scale)") | join(" ")')" = "X11-1=1 X11-2=2" ] ||
  fail "run this under_sway.sh --scale 1 --scale 2"
# shellcheck source=../../scripts/layout.sh
. "$here/../../scripts/layout.sh"
ui_centres exit=prog6:ExitButton no=ExitForm:ExitNO || fail "the layouts in ui/ could not be read"
scratch
on_failure() {
  echo "sway's windows, bottom to top: $(floating | tr '\n' '|'); focused: $(focused)"
  [ -s "$scratch/app.log" ] && { echo "the program wrote:"; cat "$scratch/app.log"; }
}

# Sway's account of its windows, read by one jq that runs from here to the
# end: each question is a line naming it (and the title, an extended regular
# expression, that it is about), then sway's tree as swaymsg gives it; the
# answer is jq's lines up to a line of the one character \x1e. (A jq started
# for each look was half the test's CPU, nearly all of it jq's own start.)
mkfifo "$scratch/jq-in" "$scratch/jq-out"
jq --unbuffered -r '
  def floating: [.. | objects | select(.type == "workspace" and .name != "__i3_scratch") | .floating_nodes[]];
  def titled($title): .type == "floating_con" and (.name | test($title));
  def window($title): first(.. | objects | select(titled($title)));
  def focused: .. | objects | select(.focused == true) | .name;
  . as $q | input as $tree
  | (try ($tree
      | if $q.q == "floating" then floating[].name
        elif $q.q == "focused" then focused
        elif $q.q == "content" then window($q.title) | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"
        elif $q.q == "size" then
          window($q.title) | "\(.window_rect.width) \(.window_rect.height) \(.geometry.width) \(.geometry.height)"
        elif $q.q == "output_of" then .nodes[] | select(any(.. | objects; titled($q.title))) | .name
        elif $q.q == "in_front" then (floating | last // {} | "\(.border // "none") \(.name // "")"), focused
        else error("no question \($q.q)") end)
     catch ("jq: \(.)" | stderr | empty)), "\u001e"' <"$scratch/jq-in" >"$scratch/jq-out" 2>"$scratch/jq.log" &
jq_pid=$!
keep "$jq_pid"
exec {jq_in}>"$scratch/jq-in" {jq_out}<"$scratch/jq-out"
# The answer to QUESTION [TITLE] about sway's tree as it is now.
ask_sway() {
  local title=${2:-} line
  running "$jq_pid" || { echo "jq has ended: $(cat "$scratch/jq.log")" >&2; return 1; }
  title=${title//\\/\\\\} title=${title//\"/\\\"}
  printf '{"q": "%s", "title": "%s"}\n' "$1" "$title" >&"$jq_in"
  swaymsg -t get_tree -r >&"$jq_in" || echo null >&"$jq_in"
  while IFS= read -r -t "$TEST_WAIT" line <&"$jq_out"; do
    [ "$line" != $'\x1e' ] || return 0
    printf '%s\n' "$line"
  done
  echo "jq did not answer about sway's tree: $(cat "$scratch/jq.log")" >&2
  return 1
}
# The floating windows of the outputs' workspaces, bottom to top, by title.
floating() { ask_sway floating; }
focused() { ask_sway focused; }
# Where the client area of the first window whose title matches starts, as "X Y".
content() { ask_sway content "$1"; }
# Its size in sway's pixels, as sway gives it room and as the window's
# surface says it is: "W H W H".
size() { ask_sway size "$1"; }
# The output the window whose title matches is on.
output_of() { ask_sway output_of "$1"; }
# Waits until the window whose title matches is the top floating window,
# framed, and has the focus (one look at sway's tree: the top floating
# window's border and title, then the focused ones'). Sway maps a window of
# fixed size without a border and gives it its title bar a moment later,
# once the toolkit has asked for the server's decorations, which moves its
# content down: a click placed from sway's account before then lands beside
# the control.
in_front() {
  local top border focus=() state
  state=$(ask_sway in_front)
  { IFS=' ' read -r border top; mapfile -t focus; } <<<"$state"
  [[ $top =~ $1 ]] && [ "$border" != none ] || return 1
  for state in "${focus[@]}"; do [[ $state =~ $1 ]] && return 0; done
  return 1
}
until_in_front() { poll in_front "$1"; }
click() {
  read -r x y < <(content "$1")
  [ -n "$x" ] || fail "no window '$1' to click"
  swaymsg -q "seat - cursor set $((x + $2)) $((y + $3))" && swaymsg -q "seat - cursor press button1" &&
    swaymsg -q "seat - cursor release button1" || fail "sway did not click"
}

"$program" >"$scratch/app.log" 2>&1 &
app_pid=$!
keep "$app_pid"
calc='^Fraction Calculator ~' box='^Confirm Exit$'
until_in_front "$calc" || fail "the calculator did not appear with the focus"

click "$calc" "$exit_x" "$exit_y"                                     # EXIT
until_in_front "$box" || fail "the exit box did not open in front with the focus"
box_size=$(size "$box")

click "$calc" 20 200                                      # the calculator
until_in_front "$calc" || fail "the calculator did not take the focus"

click "$calc" "$exit_x" "$exit_y"                                     # EXIT again
until_in_front "$box" || fail "EXIT did not bring the open exit box back in front with the focus"
[ "$(floating | grep -Ec "$box")" = 1 ] || fail "a second exit box opened"

# Told to act on activation, sway gives the box the focus where it is: the
# box is activated, not shown anew (which would centre it again). Sway 1.7
# leaves it behind the calculator then.
swaymsg -q focus_on_window_activation focus || fail "sway did not take focus_on_window_activation"
before=$(content "$box")
swaymsg -q "[title=\"$box\"] move position 40 40" || fail "sway did not move the box"
moved() { [ "$(content "$box")" != "$before" ]; }
poll moved || fail "sway did not move the box"
was=$(content "$box")
click "$calc" 20 200
until_in_front "$calc" || fail "the calculator did not take the focus"
click "$calc" "$exit_x" "$exit_y"                                     # EXIT
has_focus() { focused | grep -Eq "$1"; }
poll has_focus "$box" || fail "EXIT did not give the box the focus through activation"
[ "$(content "$box")" = "$was" ] || fail "the box moved from $was to $(content "$box"): it was shown anew"

put_away() { ! floating | grep -Eq "$1"; }
no() {
  click "$box" "$no_x" "$no_y"                                     # NO
  poll put_away "$box" || fail "NO did not put the box away"
}
no

on_output() { [ "$(output_of "$1")" = "$2" ]; }
# The window's client area as sway shows it, in pixels of the given scale.
shot() {
  read -r x y w h _ < <(echo "$(content "$1") $(size "$1")")
  grim -s "$2" -g "$x,$y ${w}x$h" "$3"
}
# How many side-by-side pixel pairs that make up one of sway's pixels at
# scale 2 differ by more than half the range: none in a picture drawn at
# scale 1 and enlarged, whether each pixel is doubled or blended with the
# next; many in text and edges drawn at scale 2.
sharp_pairs() {
  convert "$1" -colorspace gray \( +clone -roll -1+0 \) -compose difference -composite \
    -sample 50%x100% -threshold 55% -format '%[fx:round(mean * w * h)]' info:
}
# How far two pictures of one size differ: 0 the same, 1 the most.
apart() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
below() { awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value != "" && value < limit) }'; }

# Drawn on the first output; the pointer is kept off the window, so that
# no control shows it is under it.
swaymsg -q "seat - cursor set 0 0"
read -r calc_size < <(size "$calc")
shot "$calc" 1 "$scratch/reference.png"
# Whether the calculator is drawn at SCALE as it was on the first output:
# sharp and the same at scale 2, the same at scale 1. How far it was is kept
# for a failure.
drawn_at() {
  local pairs=- off
  shot "$calc" "$1" "$scratch/shot.png" || return 1
  if [ "$1" = 2 ]; then
    convert "$scratch/shot.png" -filter box -resize 50% "$scratch/at1.png"
    pairs=$(sharp_pairs "$scratch/shot.png") off=$(apart "$scratch/at1.png" "$scratch/reference.png")
    echo "$pairs" >"$scratch/pairs"; echo "$off" >"$scratch/off"
    [ "$pairs" -ge 300 ] && below "$off" 0.12
  else
    off=$(apart "$scratch/shot.png" "$scratch/reference.png")
    echo "$pairs" >"$scratch/pairs"; echo "$off" >"$scratch/off"
    below "$off" 0.02
  fi
}
for move in "X11-2 2" "X11-1 1"; do
  read -r output scale <<<"$move"
  swaymsg -q "[title=\"$calc\"] move to output $output" || fail "sway did not move the calculator"
  poll on_output "$calc" "$output" || fail "the calculator is not on $output"
  [ "$(size "$calc")" = "$calc_size" ] || fail "on $output the calculator is $(size "$calc"), not $calc_size"
  # The program draws anew once sway has told it the output's scale.
  swaymsg -q "seat - cursor set 0 0"
  poll drawn_at "$scale" ||
    fail "on $output the calculator is drawn $(cat "$scratch/off") apart from the first output, $(cat "$scratch/pairs") sharp pairs"
  [ "$(size "$calc")" = "$calc_size" ] || fail "on $output the calculator became $(size "$calc"), not $calc_size"
  click "$calc" "$exit_x" "$exit_y"                                   # EXIT
  until_in_front "$box" || fail "on $output EXIT did not open the exit box in front with the focus"
  [ "$(output_of "$box")" = "$output" ] || fail "the exit box opened on $(output_of "$box"), not $output"
  [ "$(size "$box")" = "$box_size" ] || fail "on $output the exit box is $(size "$box"), not $box_size"
  no
done
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
pass
