#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks into build/ (Release with asserts off),
# or into $SKOKAN_BUILD_DIR, with $SKOKAN_JOBS compile jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${SKOKAN_JOBS:-$(nproc)}
dir=${SKOKAN_BUILD_DIR:-build}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SKOKAN_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j "$jobs"
