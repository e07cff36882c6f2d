#!/usr/bin/env bash
# Configures and builds the project in build/ (or $BUILD_DIR); extra arguments
# go to CMake's configure step. With $BUILD_TARGET set, builds only that
# target and what it needs. $CMAKE_BUILD_PARALLEL_LEVEL, when set, is how many
# jobs build at once; otherwise the build tool decides.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
# Whether the folder's last configure went through (it writes build.ninja
# after the cache), gave each -DNAME=VALUE argument the value given, came
# after the last change to the installed packages (CMake may find something
# that was missing then), and no file that CMake read has changed since (as
# Ninja sees it). Then there is nothing to configure.
configured_so() {
  local cache=$build_dir/CMakeCache.txt option name value
  [ -f "$build_dir/build.ninja" ] && [ ! "$cache" -nt "$build_dir/build.ninja" ] || return 1
  [ ! /var/lib/dpkg/status -nt "$cache" ] || return 1
  local -A cached=()
  while IFS= read -r option; do
    [[ $option =~ ^([A-Za-z0-9_.+-]+):[A-Z]+=(.*)$ ]] && cached[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
  done <"$cache"
  for option in "$@"; do
    [[ $option =~ ^-D([A-Za-z0-9_.+-]+)(:[A-Z]+)?=(.*)$ ]] || return 1
    name=${BASH_REMATCH[1]} value=${BASH_REMATCH[3]}
    [ "${cached[$name]+set}" = set ] && [ "${cached[$name]}" = "$value" ] || return 1
  done
  [ -n "${cached[CMAKE_MAKE_PROGRAM]:-}" ] &&
    [[ $("${cached[CMAKE_MAKE_PROGRAM]}" -C "$build_dir" -n build.ninja 2>/dev/null) == *"no work to do."* ]]
}
if [ -f "$build_dir/CMakeCache.txt" ]; then
  configured_so "$@" || cmake -S . -B "$build_dir" "$@" >/dev/null
else
  # The first configure looks for the compiler and every library, which takes
  # a while: CMake says what it finds as it goes.
  echo "build: configuring $build_dir/"
  cmake -S . -B "$build_dir" -G Ninja "$@"
fi
target=()
[ -n "${BUILD_TARGET:-}" ] && target=(--target "$BUILD_TARGET")
# --parallel without a number would override CMAKE_BUILD_PARALLEL_LEVEL.
parallel=(--parallel ${CMAKE_BUILD_PARALLEL_LEVEL:+"$CMAKE_BUILD_PARALLEL_LEVEL"})
cmake --build "$build_dir" "${parallel[@]}" "${target[@]}"
