# Sourced by the tests that click the program's windows or check their
# sizes: what the layouts in ui/ say, so that a test follows a layout that
# changes.
#
#   ui_rect FILE NAME    "X Y W H" of the widget NAME in the layout FILE (a
#                        form's own rectangle has no corner: 0 0 W H)
#   ui_centre FILE NAME  "X Y", the middle of that widget, where a click goes
#   ui_size FILE         "W H" of the layout's form
#   ui_offset FILE       "X Y" of the form from its monitor's corner (below)
#   ui_centres NAME=FORM:WIDGET...
#                        sets NAME_x and NAME_y to the middle of each WIDGET
#                        of the layout ui/FORM.ui, the click points a test
#                        uses; fails if a layout lacks one
ui_rect() {
  awk -v name="$2" '
    /<widget / { inside = index($0, "name=\"" name "\"") > 0; next }
    inside && /name="geometry"/ {
      x = y = 0
      if (match($0, /<x>-?[0-9]+<\/x>/)) x = substr($0, RSTART + 3, RLENGTH - 7)
      if (match($0, /<y>-?[0-9]+<\/y>/)) y = substr($0, RSTART + 3, RLENGTH - 7)
      match($0, /<width>[0-9]+<\/width>/); w = substr($0, RSTART + 7, RLENGTH - 15)
      match($0, /<height>[0-9]+<\/height>/); h = substr($0, RSTART + 8, RLENGTH - 17)
      print x, y, w, h; found = 1; exit
    }
    END { if (!found) exit 1 }' "$1"
}
ui_centre() {
  local x y w h
  read -r x y w h < <(ui_rect "$1" "$2") || return 1
  echo "$((x + w / 2)) $((y + h / 2))"
}
ui_size() {
  local w h
  read -r _ _ w h < <(awk '/name="geometry"/ { print; exit }' "$1" |
    sed -E 's/.*<width>([0-9]+)<\/width><height>([0-9]+)<\/height>.*/0 0 \1 \2/') || return 1
  echo "$w $h"
}
# ui_offset FILE         "X Y", where the form's frame goes from the corner
#                        of its monitor: the layout's own corner where it
#                        gives one, else the one its form's code sets
#                        (SetLeft and SetTop in the .cpp beside it)
ui_offset() {
  local x y
  read -r x y < <(awk '/name="geometry"/ { print; exit }' "$1" |
    sed -nE 's/.*<x>(-?[0-9]+)<\/x><y>(-?[0-9]+)<\/y>.*/\1 \2/p')
  if [ -z "$x" ]; then
    x=$(sed -nE 's/.*SetLeft\((-?[0-9]+)\).*/\1/p' "${1%.ui}.cpp" | head -n 1)
    y=$(sed -nE 's/.*SetTop\((-?[0-9]+)\).*/\1/p' "${1%.ui}.cpp" | head -n 1)
  fi
  [ -n "$x" ] && [ -n "$y" ] || return 1
  echo "$x $y"
}
ui_layouts=$(dirname "${BASH_SOURCE[0]}")/../ui
ui_centres() {
  local request name form widget x y
  for request in "$@"; do
    name=${request%%=*} form=${request#*=}
    widget=${form#*:} form=${form%%:*}
    read -r x y < <(ui_centre "$ui_layouts/$form.ui" "$widget") || return 1
    printf -v "${name}_x" %s "$x"
    printf -v "${name}_y" %s "$y"
  done
}
