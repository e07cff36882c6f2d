#!/usr/bin/env bash
# Builds the toolkit-free core (arith/, ui/operations) and its
# GoogleTest programs for other targets, and runs them there: Windows x86-64
# (MinGW-w64, under Wine), 32-bit x86 Linux, and s390x Linux (big-endian,
# under QEMU). GoogleTest is built from Debian's sources with each toolchain.
#
#   bash scripts/cross-test.sh [TARGET...]   targets: windows i686 s390x (all by default)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh cross

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(windows i686 s390x)

toolchain() {
  case $1 in
    windows) echo x86_64-w64-mingw32 ;;
    i686) echo i686-linux-gnu ;;
    s390x) echo s390x-linux-gnu ;;
    *) echo "cross-test: unknown target $1 (windows, i686, s390x)" >&2; exit 2 ;;
  esac
}

# Wine keeps its Windows installation in a prefix of its own, made once here,
# quietly and without a display.
export WINEPREFIX=$PWD/build-cross/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

status=0
for target in "${targets[@]}"; do
  chain=$(toolchain "$target")
  dir=build-cross/$target
  echo "-- $target ($chain)"
  if [ "$target" = windows ] && [ ! -d "$WINEPREFIX" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot --init >/dev/null 2>&1 || true
  fi
  BUILD_DIR=$dir bash scripts/build.sh -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$chain.cmake" \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DFRACTION_GUI=OFF -DFRACTION_BENCHMARKS=OFF \
    -DFRACTION_WERROR=ON -DFRACTION_GTEST_SOURCE=/usr/src/googletest
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" || status=1
done
exit $status
