#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
#
#   scripts/test.sh                  the suite, built in build/
#   scripts/test.sh --sanitize       the suite under AddressSanitizer and UndefinedBehaviorSanitizer,
#                                    built in build-sanitize/; any finding fails its test
#   scripts/test.sh --sanitize host  the same for the host's tests alone (loaders, store, input,
#                                    physics, drawing, sound)
# SKOKAN_JOBS=N bounds the compile and test jobs (default: one per core). CI runs the first form;
# the sanitized suite is a second whole build, run by hand (see README.md, "Checking").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check-tree.sh
if [[ "${1:-}" == "--sanitize" ]]; then
  dirs="host/core;host/physics;host/render;host/input;host/audio;host/store;host/tilemap;movement;flow;menu;camera;level;levels;audio;powerups;scenarios"
  if [[ "${2:-}" == "host" ]]; then dirs="host/core;host/physics;host/render;host/input;host/audio;host/store;host/tilemap"; fi
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # An hour of play is ten times slower here; a tenth of it still shows a leak.
  export SKOKAN_SOAK_FRAMES="${SKOKAN_SOAK_FRAMES:-21600}"
  export SKOKAN_CAMPAIGN_ROUNDS="${SKOKAN_CAMPAIGN_ROUNDS:-3}"
  SKOKAN_BUILD_DIR=build-sanitize SKOKAN_CMAKE_ARGS="-DSKOKAN_WERROR=ON -DSKOKAN_SANITIZE=ON -DSKOKAN_BENCH=OFF -DSKOKAN_TEST_DIRS=$dirs" \
    scripts/build.sh
  cd build-sanitize && ctest --output-on-failure -j "${SKOKAN_JOBS:-$(nproc)}"
  exit
fi
SKOKAN_CMAKE_ARGS="-DSKOKAN_WERROR=ON" scripts/build.sh
cd build && ctest --output-on-failure -j "${SKOKAN_JOBS:-$(nproc)}"
