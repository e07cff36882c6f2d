#!/usr/bin/env bash
# Installs what is missing for building, running and testing, builds
# everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The options are given each time, as a build folder made by scripts/run.sh
# has the tests off, and was hardened only if dpkg-buildflags was there then.
bash scripts/build.sh -DBUILD_TESTING=ON -DFRACTION_DEBIAN_BUILD_FLAGS=ON -DFRACTION_WERROR=ON -DFRACTION_BENCHMARKS=ON
# Twice as many tests at once as there are processors: several spend most of
# their time waiting on a program of theirs (a paste that is never answered,
# a bus that never answers, a screen reader's speech), and with as many as
# processors, a machine of two ran one test at a time behind them.
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$((2 * $(nproc)))"
