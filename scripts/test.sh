#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
SKOKAN_CMAKE_ARGS="-DSKOKAN_WERROR=ON" scripts/build.sh
cd build && ctest --output-on-failure -j "$(nproc)"
