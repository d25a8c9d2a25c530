#!/usr/bin/env bash
# Checks of the tree itself, run by scripts/test.sh before the build:
#   - every C++ source is formatted with the project's .clang-format;
#   - no two paths are equal but for case (a clone on a case-insensitive disk would lose one);
#   - no script under tools/ names the maps, templates or scenes folders: those files are the
#     levels' sources, edited in Tiled or by hand, and a script writing them would undo an edit.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

clashes=$(git ls-files | sort -f | uniq -Di)
if [ -n "$clashes" ]; then
  echo "check-tree: paths equal but for case:" >&2
  echo "$clashes" | sed 's/^/  /' >&2
  status=1
fi

writers=$(git grep -lE "[\"'](\.\./)?(assets/)?(maps|templates|scenes)[\"'/]" -- 'tools/*.py' || true)
if [ -n "$writers" ]; then
  echo "check-tree: scripts that name assets/maps, assets/templates or assets/scenes (those are edited in Tiled or by hand):" >&2
  echo "$writers" | sed 's/^/  /' >&2
  status=1
fi

if command -v clang-format >/dev/null; then
  mapfile -t unformatted < <(git ls-files -z '*.cpp' '*.h' |
    xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run -Werror 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-tree: not formatted with .clang-format (run: clang-format -i FILE):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    status=1
  fi
else
  echo "check-tree: clang-format is missing (scripts/deps.sh installs it)" >&2
  status=1
fi
exit $status
