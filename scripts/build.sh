#!/usr/bin/env bash
# Configures and builds the project in build/ (or $BUILD_DIR); extra arguments
# go to CMake's configure step. With $BUILD_TARGET set, builds only that
# target and what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" "$@" >/dev/null
target=()
[ -n "${BUILD_TARGET:-}" ] && target=(--target "$BUILD_TARGET")
cmake --build "$build_dir" --parallel "${target[@]}"
