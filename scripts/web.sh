#!/usr/bin/env bash
# The game for web browsers (WebAssembly).
#
#   scripts/web.sh            installs what is missing, builds the libraries once, builds build-web/
#   scripts/web.sh --serve    the same, then serves build-web/ on http://localhost:8080 (PORT=...)
#   scripts/web.sh --test     the same, then runs the browser test in headless Chromium
#
# The libraries (SDL2, SDL2_image with PNG, SDL2_ttf with FreeType, Box2D, Dear ImGui, libsndfile,
# nlohmann/json, glm, pugixml) are built from their Debian source packages with emscripten, once,
# into a cache folder ($SKOKAN_WEB_CACHE, default ~/.cache/skokan-web). The system's apt set-up is left
# alone: the source lists live in a temporary folder. See docs/web.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${SKOKAN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skokan-web}
out=$root/build-web
jobs=${SKOKAN_JOBS:-$(nproc)}
mode=build
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "scripts/web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
esac

say() { printf '== %s\n' "$*"; }
# shellcheck source=lib/apt.sh
. "$root/scripts/lib/apt.sh"

# --- Tools --------------------------------------------------------------------------------------
tools=(emscripten dpkg-dev cmake make pkg-config python3 nodejs ca-certificates brotli)
[ "$mode" = test ] && tools+=(chromium)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come from Debian or with a nodejs build of its own.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  say "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Library sources ----------------------------------------------------------------------------
# Source package, then the folder apt-get source unpacks it into (matched with a glob).
sources=(
  "zlib zlib-*" "libpng1.6 libpng1.6-*" "freetype freetype-*" "libsdl2 libsdl2-2*"
  "libsdl2-image libsdl2-image-*" "libsdl2-ttf libsdl2-ttf-*" "box2d box2d-*" "imgui imgui-*"
  "libogg libogg-*" "libvorbis libvorbis-*" "flac flac-*" "opus opus-*"
  "libsndfile libsndfile-*" "nlohmann-json3 nlohmann-json3-*" "glm glm-*" "pugixml pugixml-*"
)
src=$cache/src
prefix=$cache/prefix
mkdir -p "$src" "$prefix"

# One build at a time changes the cache: a second one waits here until the first has its
# libraries, then both build their pages from them (shared lock) while nobody changes them.
exec 8>"$cache/.lock"
if ! flock -n 8; then
  say "Another web build is using $cache; waiting for it"
  flock 8
fi

srcdir() {  # srcdir PACKAGE: the unpacked source folder of a package
  local entry pkg glob d
  for entry in "${sources[@]}"; do
    read -r pkg glob <<<"$entry"
    if [ "$pkg" = "$1" ]; then
      # shellcheck disable=SC2086
      for d in "$src"/$glob; do [ -d "$d" ] && { echo "$d"; return; }; done
    fi
  done
  return 1
}

want=()
for entry in "${sources[@]}"; do
  read -r name _ <<<"$entry"
  srcdir "$name" >/dev/null || want+=("$name")
done
if [ ${#want[@]} -gt 0 ]; then
  say "Fetching Debian sources: ${want[*]}"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  chmod 755 "$tmp"
  mkdir -p "$tmp/parts" "$tmp/lists/partial" "$tmp/cache/archives/partial"
  # The system's own Debian archives, as source lists. Security updates are left out: their pool
  # keeps only the newest upload, which a mirror snapshot may not carry.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /Types:[^\n]*deb/ && !/Suites:[^\n]*security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$f" >"$tmp/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" | grep -v -- '-security' >>"$tmp/parts/from-lists.list" || true
  done
  apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$tmp/parts"
            -o Dir::State::Lists="$tmp/lists" -o Dir::Cache="$tmp/cache" -o Debug::NoLocking=1
            -o APT::Sandbox::User=root)  # the cache folder may be closed to apt's own user
  apt-get "${apt_opts[@]}" update -qq
  (cd "$src" && apt-get "${apt_opts[@]}" source -qq "${want[@]}")
  rm -f "$src"/*.dsc "$src"/*.tar.* "$src"/*.asc
fi

# --- Libraries ----------------------------------------------------------------------------------
# Debian's emscripten ships its system libraries prebuilt. Its JavaScript optimiser needs Debian's
# node-acorn, which a Node.js installed from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
unset PKG_CONFIG_PATH
webflags="-O2"

cmake_lib() {  # cmake_lib PACKAGE [CMAKE ARGS...]: builds and installs one library into the prefix
  local name=$1 dir stamp
  shift
  stamp=$prefix/.built-$name
  [ -f "$stamp" ] && return 0
  dir=$(srcdir "$name")
  say "Building $name with emscripten"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$webflags" -DCMAKE_CXX_FLAGS="$webflags" \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log"; exit 1; }
  { cmake --build "$cache/build/$name" -j "$jobs" && cmake --install "$cache/build/$name"; } \
    >>"$cache/build-$name.log" 2>&1 || { tail -30 "$cache/build-$name.log"; exit 1; }
  touch "$stamp"
}

# zlib's CMake file wants the Windows resources that Debian's source leaves out: its sources are
# few, so they are compiled here.
if [ ! -f "$prefix/.built-zlib" ]; then
  say "Building zlib with emscripten"
  dir=$(srcdir zlib)
  b=$cache/build/zlib
  rm -rf "$b" && mkdir -p "$b" "$prefix/include" "$prefix/lib/pkgconfig"
  # (zlib's own CMake file renames zconf.h away when it runs in the source tree.)
  [ -f "$dir/zconf.h" ] || cp "$dir/zconf.h.in" "$dir/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    emcc $webflags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$dir/$f.c" -I"$dir" -o "$b/$f.o"
  done
  emar rcs "$prefix/lib/libz.a" "$b"/*.o
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$prefix
Name: zlib
Description: zlib compression library, built with emscripten
Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$dir/zlib.h")
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lz
EOF
  touch "$prefix/.built-zlib"
fi
cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DZLIB_ROOT="$prefix" -DM_LIBRARY=""
cmake_lib freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TESTS=OFF
cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# Their CMake files write pkg-config files only for shared builds; the game finds them by these.
for pc in "SDL2_image libsdl2-image libpng16" "SDL2_ttf libsdl2-ttf freetype2"; do
  read -r lib pkg needs <<<"$pc"
  version=$(basename "$(srcdir "$pkg")" | sed 's/^[a-z0-9-]*-\([0-9.]*\).*/\1/')
  cat >"$prefix/lib/pkgconfig/$lib.pc" <<EOF
prefix=$prefix
Name: $lib
Description: $lib, built with emscripten
Version: $version
Requires: sdl2
Requires.private: $needs
Libs: -L\${prefix}/lib -l$lib
Cflags: -I\${prefix}/include/SDL2
EOF
done
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# The sounds are Ogg Vorbis: libsndfile reads them through the Xiph libraries, and takes FLAC and
# Opus along (it builds its Ogg support only with all of them). A cache from before they were
# wanted has a libsndfile without them, which is built again.
[ -f "$prefix/.built-libvorbis" ] || rm -f "$prefix/.built-libsndfile"
# (libogg's type-size checks cannot read the sizes out of an emscripten program: they are given.)
sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  sizes+=("-DHAVE_${t%:*}_SIZE=TRUE" "-D${t%:*}_SIZE=${t#*:}")
done
cmake_lib libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
cmake_lib libvorbis -DOGG_ROOT="$prefix"
cmake_lib flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
  -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF
# (Debian's opus source leaves out the file its CMake file includes for a default build type;
# the build type is given here anyway.)
[ -f "$(srcdir opus)/opus_buildtype.cmake" ] || touch "$(srcdir opus)/opus_buildtype.cmake"
cmake_lib opus -DOPUS_BUILD_PROGRAMS=OFF -DOPUS_BUILD_TESTING=OFF -DOPUS_STACK_PROTECTOR=OFF
cmake_lib libsndfile -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
  -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF \
  -DBUILD_REGTEST=OFF
cmake_lib nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
cmake_lib pugixml -DPUGIXML_BUILD_TESTS=OFF

# glm is headers only; its CMake files install nothing, so they are copied with a config file.
if [ ! -f "$prefix/.built-glm" ]; then
  say "Installing glm headers"
  dir=$(srcdir glm)
  rm -rf "$prefix/include/glm"
  mkdir -p "$prefix/include" "$prefix/lib/cmake/glm"
  cp -r "$dir/glm" "$prefix/include/glm"
  find "$prefix/include/glm" -name '*.txt' -delete
  cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<'EOF'
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF
  touch "$prefix/.built-glm"
fi

# Dear ImGui: Debian builds the core with a makefile of its own; here it is five sources. The SDL
# backends are compiled by the game from the same source tree, as on the desktop.
if [ ! -f "$prefix/.built-imgui" ]; then
  say "Building imgui with emscripten"
  dir=$(srcdir imgui)
  b=$cache/build/imgui
  rm -rf "$b" && mkdir -p "$b" "$prefix/include/imgui" "$prefix/share/imgui"
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
    em++ $webflags -c "$dir/$f.cpp" -I"$dir" -o "$b/$f.o"
  done
  emar rcs "$prefix/lib/libimgui.a" "$b"/*.o
  cp "$dir"/imgui.h "$dir"/imconfig.h "$dir"/imgui_internal.h "$dir"/imstb_*.h "$prefix/include/imgui/"
  rm -rf "$prefix/share/imgui/backends"
  cp -r "$dir/backends" "$prefix/share/imgui/backends"
  cat >"$prefix/lib/pkgconfig/imgui.pc" <<EOF
prefix=$prefix
Name: imgui
Description: Dear ImGui core, built with emscripten
Version: $(sed -n 's/^#define IMGUI_VERSION *"\(.*\)"/\1/p' "$dir/imgui.h")
Cflags: -I\${prefix}/include/imgui
Libs: -L\${prefix}/lib -limgui
EOF
  touch "$prefix/.built-imgui"
fi

say "Libraries ready in $prefix"
flock -s 8

# --- The game -----------------------------------------------------------------------------------
# The same CMake project as the desktop build, configured for emscripten; tests and benchmarks are
# desktop programs and stay out.
say "Building the game with emscripten"
mkdir -p "$out"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DSKOKAN_WERROR=ON \
  -DSKOKAN_TESTS=OFF -DSKOKAN_BENCH=OFF "${launcher[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSKOKAN_IMGUI_BACKENDS="$prefix/share/imgui/backends" \
  -DSKOKAN_IMGUI_BACKENDS_INCLUDE="$prefix/share/imgui/backends" >"$out/configure.log" 2>&1 ||
  { tail -30 "$out/configure.log"; exit 1; }
cmake --build "$out/cmake" -j "$jobs" >"$out/build.log" 2>&1 ||
  { grep -E -B2 -A6 "error|undefined symbol" "$out/build.log" | cut -c1-300 | head -80; exit 1; }
web=$root/src/app/web
cp "$out/cmake/skokan.js" "$out/cmake/skokan.wasm" "$out/cmake/skokan.data" "$out/"
cp "$web/loader.js" "$web/manifest.webmanifest" "$out/"
mkdir -p "$out/icons"
cp "$root"/packaging/icons/skokan-{32,128,192,256,512}.png "$out/icons/"
# The page, with the sizes its loading screen counts against; the service worker, with this
# version's number (from the files' contents) and the files it keeps for offline play.
python3 - "$out" "$out/cmake/skokan.html" "$web/sw.js" <<'PY'
import hashlib, json, os, sys
out, page, worker = sys.argv[1:4]
sizes = {f: os.path.getsize(os.path.join(out, f)) for f in ("skokan.wasm", "skokan.data")}
html = open(page, encoding="utf-8").read()
marker = '<script id="skokan-files" type="application/json">{}</script>'
assert marker in html, "the page has no #skokan-files block"
html = html.replace(marker, marker.replace("{}", json.dumps(sizes)))
open(os.path.join(out, "index.html"), "w", encoding="utf-8").write(html)
files = ["./", "index.html", "loader.js", "skokan.js", "skokan.wasm", "skokan.data", "manifest.webmanifest"]
files += ["icons/" + f for f in sorted(os.listdir(os.path.join(out, "icons")))]
digest = hashlib.sha256()
for f in files[1:]:
    digest.update(f.encode() + b"\0" + open(os.path.join(out, f), "rb").read())
sw = open(worker, encoding="utf-8").read()
sw = sw.replace("__SKOKAN_VERSION__", digest.hexdigest()[:16]).replace("__SKOKAN_FILES__", json.dumps(files))
open(os.path.join(out, "sw.js"), "w", encoding="utf-8").write(sw)
PY
# Served precompressed: each file beside its .br and .gz, which the server sends to a browser
# that asks for them (tests/web/serve.mjs; docs/web.md has the same for other servers).
for f in index.html loader.js sw.js skokan.js skokan.wasm skokan.data manifest.webmanifest; do
  gzip -9 -n -k -f "$out/$f"
  brotli -q 11 -k -f "$out/$f"
done
say "The page is in $out/index.html"
printf '   %-20s %9s %9s %9s\n' file bytes gzip brotli
for f in skokan.wasm skokan.data skokan.js index.html loader.js sw.js; do
  printf '   %-20s %9d %9d %9d\n' "$f" "$(stat -c %s "$out/$f")" "$(stat -c %s "$out/$f.gz")" "$(stat -c %s "$out/$f.br")"
done

# --- Serve or test ------------------------------------------------------------------------------
node_dir=$root/tests/web
if [ "$mode" = test ] && [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  say "Installing the browser test's node packages into $node_dir/node_modules"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
case "$mode" in
  serve) exec node "$node_dir/serve.mjs" "$out" ;;
  test) cd "$node_dir" && exec node --test --test-concurrency=1 browser.test.mjs app.test.mjs ;;
esac
