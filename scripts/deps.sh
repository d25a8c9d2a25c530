#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Quick when everything is already there: it only calls apt-get for what is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libopenal-dev libsndfile1-dev libimgui-dev
  nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  desktop-file-utils dpkg-dev
  zlib1g-dev libpugixml-dev clang-format
  tiled
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# shellcheck source=lib/apt.sh
. "$(dirname "$0")/lib/apt.sh"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The GUI's SDL backends are compiled from libimgui-dev's documented examples; systems that drop
# /usr/share/doc at install time need the package unpacked again with those files kept.
backends=/usr/share/doc/libimgui-dev/examples/backends
if [ ! -f "$backends/imgui_impl_sdlrenderer.cpp" ]; then
  echo "Unpacking the GUI backends of libimgui-dev into $backends"
  apt_get install -y -qq --reinstall \
    -o Dpkg::Options::="--path-include=/usr/share/doc/libimgui-dev/*" libimgui-dev
fi
