#!/usr/bin/env bash
# Builds the Debian package build/skokan_VERSION_ARCH.deb (installs what is missing first).
#   scripts/package.sh          build the package
#   scripts/package.sh --test   also install it into a temporary prefix and run it from
#                               elsewhere, then install the .deb on this machine with apt-get,
#                               run `skokan --version` from the PATH, remove it again and
#                               check that nothing but the player's saves is left behind
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SKOKAN_CMAKE_ARGS:-} >/dev/null
cmake --build build -j "$(nproc)" --target skokan
(cd build && cpack -G DEB >/dev/null)
deb=$(ls -t build/skokan_*.deb | head -1)
echo "built $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends

[ "${1:-}" = "--test" ] || exit 0

packaging/test_install.sh build

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if dpkg-query -W -f='${Status}' skokan 2>/dev/null | grep -q "install ok installed"; then
  echo "skokan is already installed here; not touching it"; exit 1
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb" >/dev/null
files=$(dpkg -L skokan | while read -r f; do [ -f "$f" ] && echo "$f"; done)
version=$(cd / && skokan --version)
echo "from the PATH: $version ($(command -v skokan))"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq skokan >/dev/null
left=""
for f in $files; do [ -e "$f" ] && left="$left $f"; done
if [ -n "$left" ]; then echo "left behind after removal:$left"; exit 1; fi
echo "package installed, ran and removed cleanly ($(echo "$files" | wc -l) files)"
