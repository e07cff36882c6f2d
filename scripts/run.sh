#!/usr/bin/env bash
# Installs what is missing, builds the calculator (and nothing else) and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_TARGET=fraction-calculator bash scripts/build.sh
exec "${BUILD_DIR:-build}/app/fraction-calculator"
