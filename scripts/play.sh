#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display nobody would see the window: say how to run the game headless instead.
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$(uname -s)" = Linux ]; then
  cat >&2 <<'TEXT'
play.sh: no display here (DISPLAY and WAYLAND_DISPLAY are unset), so a window would show nobody.
Run the game headless instead, for example:
  build/skokan --headless --scene Level01 --frames 600 --input tests/menu/level01_to_goal.input \
               --report --screenshot level01.png
or give --headless to this script: scripts/play.sh --headless --frames 600 --report
TEXT
  exit 2
fi
scripts/deps.sh
scripts/build.sh
exec build/skokan "$@"
