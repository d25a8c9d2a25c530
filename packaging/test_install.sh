#!/usr/bin/env bash
# Installs the built game into a temporary prefix, runs the installed program from another
# working directory (with no build tree to fall back on) and checks that it found the
# installed assets; validates the desktop entry when desktop-file-validate is there.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/skokan share/skokan/project.json share/applications/skokan.desktop \
         share/icons/hicolor/48x48/apps/skokan.png share/icons/hicolor/256x256/apps/skokan.png \
         share/man/man6/skokan.6; do
  [ -e "$tmp/prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
report=$(XDG_DATA_HOME="$tmp/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
         "$tmp/prefix/bin/skokan" --headless --frames 60 --report)
echo "$report" | grep -q "\"assetsFrom\": \"installed\"" || { echo "not the installed assets: $report"; exit 1; }
echo "$report" | grep -q "\"assets\": \"$tmp/prefix/share/skokan\"" || { echo "wrong assets folder: $report"; exit 1; }
echo "$report" | grep -q "\"frame\": 60" || { echo "did not run 60 frames: $report"; exit 1; }
[ -z "$(ls -A "$tmp/prefix/share/skokan" | grep -i settings || true)" ] || { echo "a save landed beside the game"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/prefix/share/applications/skokan.desktop"
fi
"$tmp/prefix/bin/skokan" --version | grep -q "^skokan [0-9]"
echo "installed game runs from $tmp/prefix"
