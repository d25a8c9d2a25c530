#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks into build/ (Release with asserts off).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SKOKAN_CMAKE_ARGS:-} >/dev/null
cmake --build build -j "$jobs"
