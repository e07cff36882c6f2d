#!/usr/bin/env bash
# Configures and builds the project in build/ (or $BUILD_DIR); extra arguments
# go to CMake's configure step. With $BUILD_TARGET set, builds only that
# target and what it needs. $CMAKE_BUILD_PARALLEL_LEVEL, when set, is how many
# jobs build at once; otherwise the build tool decides.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
if [ -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" "$@" >/dev/null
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
