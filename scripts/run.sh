#!/usr/bin/env bash
# Installs what building and running the calculator need (and nothing for
# its tests), builds the calculator and starts it. Says what it does as it
# goes: the packages it installs with apt's progress, CMake's findings on the
# first configure, and the build's counter.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}

echo "run: checking the Debian packages the calculator needs"
bash scripts/setup.sh run

# A new build folder leaves out the tests, benchmarks and fuzzers, whose
# libraries the run set does not install. One configured already (by
# scripts/test.sh, say) keeps its options, so that its tests stay there.
options=()
[ -f "$build_dir/CMakeCache.txt" ] || options=(-DBUILD_TESTING=OFF -DFRACTION_BENCHMARKS=OFF -DFRACTION_FUZZERS=OFF)
echo "run: building the calculator in $build_dir/"
BUILD_TARGET=fraction-calculator bash scripts/build.sh "${options[@]}"

echo "run: starting $build_dir/app/fraction-calculator"
exec "$build_dir/app/fraction-calculator"
