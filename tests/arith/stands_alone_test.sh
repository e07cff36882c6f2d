#!/usr/bin/env bash
# The arithmetic stands on its own: its folder alone, copied out of the
# source tree, configures and compiles, with no file of the windowing layer
# or the windows to reach and no toolkit to find.
#
#   stands_alone_test.sh SOURCE_DIR CXX_COMPILER
set -u
source_dir=$1
compiler=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; cat "$scratch/log"; exit 1; }

mkdir "$scratch/tree"
cp -r "$source_dir/arith" "$scratch/tree/"
# The project's warning options are the one thing the folder takes from
# around it.
cat >"$scratch/tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(arith_alone LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
add_library(fraction_warnings INTERFACE)
add_library(fraction::warnings ALIAS fraction_warnings)
target_compile_options(fraction_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
add_subdirectory(arith)
CMAKE
# Ninja where it is there, as the project's own build has it: make started a
# cmake of its own for every step, a tenth of the test's CPU.
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake "${generator[@]}" -S "$scratch/tree" -B "$scratch/build" -DCMAKE_CXX_COMPILER="$compiler" >"$scratch/log" 2>&1 ||
  fail "arith/ alone does not configure"
cmake --build "$scratch/build" >>"$scratch/log" 2>&1 || fail "arith/ alone does not compile"
for library in libarith.a libarith_errors.a; do
  [ -f "$scratch/build/arith/$library" ] || fail "arith/ alone built no $library"
done
echo "arith/ configures and compiles alone"
