#!/usr/bin/env bash
# Start-up against the number of installed fonts: the first drawing and the
# resident memory of the calculator and of the Qt window with one caption,
# on sets of fonts of growing size given to both through FONTCONFIG_FILE,
# on a private Xvfb display with no window manager and a private session
# bus, as bench/startup.sh runs them. The sets:
#   - parts of the system's fonts (SIZES, a count each): the faces that stand
#     in for the layouts' fonts (the packages in dist/font-packages) first,
#     then the others in the order fontconfig lists them, in a scratch folder
#     of links, under the system's own rules;
#   - the system's set itself;
#   - the system's set with the fonts in FONT_DIRS added (colon-separated
#     folders, for example the unpacked Debian packages that fonts-noto
#     recommends), when given.
# Runs alternate program by program and set by set in every round; the
# table gives medians. With COUNT=1, each program is also started once on
# each set under callgrind (valgrind) and the instructions it ran until it
# was ended, 300 ms after its first drawing, are given: unlike the times,
# they do not change with the load of a busy machine.
#
#   bash bench/startup/fonts.sh [BUILD_DIR [NAME=COMMAND...]]   RUNS=9 SIZES="30 100 200"
#
# Each NAME=COMMAND is timed on every set too, as bench/startup.sh does.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
. "$(dirname "$0")/common.sh"
start_bench "$@"
shift $(($# > 0 ? 1 : 0))
runs=${RUNS:-9}
sizes=${SIZES:-30 100 200}
here=$bench_dir
for tool in fc-list fc-cache; do
  command -v "$tool" >/dev/null || { echo "fonts.sh: $tool is missing (package fontconfig)" >&2; exit 1; }
done
if [ "${COUNT:-0}" = 1 ] && ! command -v valgrind >/dev/null; then
  echo "fonts.sh: COUNT=1 needs valgrind (scripts/setup.sh installs it)" >&2
  exit 1
fi

start_display_and_scratch

system_config=${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}
unset FONTCONFIG_FILE

# A configuration of the system's rules with the fonts in the folders given.
write_config() {
  local file=$1
  shift
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
    # First, so that the caches of the scratch folders are written here.
    echo "<cachedir>$scratch/cache</cachedir>"
    echo "<include ignore_missing=\"yes\">$system_config</include>"
    [ "${1:-}" = keep ] && shift || echo '<reset-dirs/>'
    for dir in "$@"; do echo "<dir>$dir</dir>"; done
    echo '</fontconfig>'
  } >"$file"
  FONTCONFIG_FILE=$file fc-cache >/dev/null 2>&1 || true
}

# The system's font files: the stand-ins' first.
mapfile -t listed < <(FONTCONFIG_FILE=$system_config fc-list -f '%{file}\n' | sort -u)
declare -A first=()
if command -v dpkg >/dev/null; then
  while read -r package; do
    while read -r file; do first[$file]=1; done < <(dpkg -L "$package" 2>/dev/null || true)
  done < <(grep '^[a-z0-9]' "$here/../../dist/font-packages")
fi
ordered=()
for file in "${listed[@]}"; do [ -n "${first[$file]:-}" ] && ordered+=("$file"); done
for file in "${listed[@]}"; do [ -z "${first[$file]:-}" ] && ordered+=("$file"); done

sets=()
configs=()
for size in $sizes; do
  [ "$size" -lt "${#ordered[@]}" ] || continue
  mkdir -p "$scratch/part-$size"
  for ((i = 0; i < size; i++)); do ln -s "${ordered[$i]}" "$scratch/part-$size/$i-$(basename "${ordered[$i]}")"; done
  write_config "$scratch/part-$size.conf" "$scratch/part-$size"
  configs+=("$scratch/part-$size.conf")
done
configs+=("$system_config")
if [ -n "${FONT_DIRS:-}" ]; then
  IFS=: read -r -a extra <<<"$FONT_DIRS"
  write_config "$scratch/more.conf" keep "${extra[@]}"
  configs+=("$scratch/more.conf")
fi
for config in "${configs[@]}"; do
  # Fonts as fontconfig counts them: a file may hold several.
  sets+=("$(FONTCONFIG_FILE=$config fc-list | wc -l)")
done

names=(calculator caption)
commands=("$build/app/fraction-calculator" "$build/bench/bare_window caption")
add_variants "$@"

for ((round = 0; round < runs; round++)); do
  for s in "${!configs[@]}"; do
    for i in "${!names[@]}"; do
      # shellcheck disable=SC2086 # a command and its arguments
      FONTCONFIG_FILE=${configs[$s]} "$probe" ${commands[$i]} >>"$scratch/$s.${names[$i]}"
    done
  done
done
if [ "${COUNT:-0}" = 1 ]; then
  for s in "${!configs[@]}"; do
    for i in "${!names[@]}"; do
      # A program too slow under callgrind to draw within the probe's 20 s has no count.
      # shellcheck disable=SC2086
      FONTCONFIG_FILE=${configs[$s]} "$probe" "$(command -v valgrind)" --tool=callgrind \
        --callgrind-out-file="$scratch/$s.${names[$i]}.callgrind" ${commands[$i]} >/dev/null || true
      awk '/^summary:/ { printf "%.0f\n", $2 / 1e6 }' "$scratch/$s.${names[$i]}.callgrind" \
        >"$scratch/$s.${names[$i]}.count" 2>/dev/null || true
    done
  done
fi

column() { awk -v c="$3" '{ print $c }' "$scratch/$1.$2" | median; }
spread() {  # the middle half of the runs, as "low-high"
  awk '{ print $2 }' "$scratch/$1.$2" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%s-%s", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}

echo "Medians of $runs runs each, alternating, on a private Xvfb display with no window manager; first paint in ms"
echo "(the middle half of the runs in brackets), resident memory in KiB once drawn."
echo
header="| fonts | calculator paint | one caption paint | ratio | calculator KiB | one caption KiB | ratio |"
rule="|------:|-----------------:|------------------:|------:|---------------:|----------------:|------:|"
for name in "${names[@]:2}"; do
  header+=" $name paint | $name KiB |"
  rule+="------:|------:|"
done
if [ "${COUNT:-0}" = 1 ]; then
  for name in "${names[@]}"; do
    header+=" $name Minstr |"
    rule+="------:|"
  done
  header+=" ratio |"
  rule+="------:|"
fi
echo "$header"
echo "$rule"
for s in "${!configs[@]}"; do
  p=$(column "$s" calculator 2)
  P=$(column "$s" caption 2)
  r=$(column "$s" calculator 3)
  R=$(column "$s" caption 3)
  line=$(awk -v n="${sets[$s]}" -v p="$p" -v P="$P" -v r="$r" -v R="$R" -v sp="$(spread "$s" calculator)" \
    -v sP="$(spread "$s" caption)" 'BEGIN {
    printf "| %5d | %6.1f (%s) | %6.1f (%s) | %.2fx | %7d | %7d | %.2fx |", n, p, sp, P, sP, p / P, r, R, r / R }')
  for name in "${names[@]:2}"; do line+=" $(column "$s" "$name" 2) | $(column "$s" "$name" 3) |"; done
  if [ "${COUNT:-0}" = 1 ]; then
    for name in "${names[@]}"; do line+=" $(cat "$scratch/$s.$name.count" 2>/dev/null || true) |"; done
    line+=$(awk -v c="$(cat "$scratch/$s.calculator.count" 2>/dev/null)" -v C="$(cat "$scratch/$s.caption.count" 2>/dev/null)" \
      'BEGIN { if (c > 0 && C > 0) printf " %.2fx |", c / C; else printf " - |" }')
  fi
  echo "$line"
done
echo
echo "Goals: first paint within 1.3x and memory within 1.2x of the window with one caption, whatever the fonts."
