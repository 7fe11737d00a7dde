#!/usr/bin/env bash
# Builds CanalSweep for the browser with Debian's emscripten into build/web/ (index.html, .js,
# .wasm, .data, the web app manifest, icons and the offline service worker), each compressible
# file also as .gz and .br for scripts/serve_web.sh. SDL2, SDL2_mixer, Box2D and Recast/Detour
# are compiled from their Debian source packages once, into build/web-cache/; later runs reuse
# them. The fonts are cut down to the glyphs the game draws (fonttools).
#   scripts/web.sh            build (installs the Debian packages it needs when run as root)
#   JOBS=N scripts/web.sh     parallel jobs (default 2; every compile runs under nice)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=$root/build/web-cache
prefix=$cache/prefix
jobs=${JOBS:-2}
run() { nice -n 15 "$@"; }

# --- Debian packages -------------------------------------------------------------------------
scripts/deps.sh
web_packages=(emscripten node-acorn dpkg-dev chromium fonttools brotli)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The web build needs: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
fi
# Debian's emcc runs its JavaScript optimizer under node, which needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs
# NOTE: Debian ships emscripten's system libraries prebuilt in a frozen cache; EM_CACHE must
# stay unset or every compile fails looking for them elsewhere.
unset EM_CACHE
mkdir -p "$cache/src" "$prefix"

# --- Debian sources --------------------------------------------------------------------------
# apt-get source needs a deb-src entry; it is made from the machine's own Debian entry so that
# the same mirror is used and none is named here.
have_deb_src() { grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; }
add_deb_src() {
  have_deb_src && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt-get source needs a deb-src entry; run scripts/web.sh once as root" >&2
    exit 1
  fi
  local out=/etc/apt/sources.list.d/canalsweep-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$out.sources"
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$out.list"
  else
    echo "no Debian sources entry to copy a deb-src entry from" >&2
    exit 1
  fi
  apt-get update >&2
}

# Unpacks Debian source package $1 into build/web-cache/src and prints its folder.
fetch_source() {
  local pkg=$1 dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    add_deb_src
    (cd "$cache/src" && apt-get source -q "$pkg" >&2) || {
      echo "apt-get source $pkg failed: the mirror does not serve its source files" >&2
      return 1
    }
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  echo "$dir"
}

# Configures, builds and installs a CMake project into the prefix, once.
build_dep() {
  local name=$1 src=$2
  shift 2
  [ -f "$cache/$name.done" ] && return 0
  echo "web: building $name from $(basename "$src")" >&2
  rm -rf "$cache/build-$name"
  run emcmake cmake -S "$src" -B "$cache/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/$name.log"
  run cmake --build "$cache/build-$name" -j "$jobs" >>"$cache/$name.log"
  cmake --install "$cache/build-$name" >>"$cache/$name.log"
  touch "$cache/$name.done"
}

sdl_src=$(fetch_source libsdl2)
build_dep sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
mixer_src=$(fetch_source libsdl2-mixer)
# Every sound is synthesised in code, so no decoder is needed.
build_dep sdl2_mixer "$mixer_src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
box2d_src=$(fetch_source box2d)
build_dep box2d "$box2d_src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
# NOTE: Debian's mirror serves the recastnavigation .dsc but answers 404 for its tarballs, so
# the build goes on without it and navigation runs on the engine's grid backend. Where the
# source can be fetched, Recast/Detour is built and used as on desktop.
if [ ! -f "$cache/recast.done" ] && recast_src=$(fetch_source recastnavigation); then
  build_dep recast "$recast_src" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
fi

# Header-only libraries come straight from their Debian packages.
mkdir -p "$prefix/include"
for dir in /usr/include/glm /usr/include/nlohmann /usr/include/stb; do
  [ -d "$prefix/include/$(basename "$dir")" ] || cp -r "$dir" "$prefix/include/"
done
cp -u /usr/include/tiny_gltf.h "$prefix/include/"

# --- Fonts: only the glyphs the game can draw ------------------------------------------------
# Text: printable ASCII, Latin-1, common punctuation and arrows, and any other character the
# content uses. Icons: the code points sprites name ("icon": "e5cd"), in content or in code.
fonts=$root/build/web-fonts
mkdir -p "$fonts"
content_chars=$(find assets -name '*.json' -exec cat {} + | /usr/bin/python3 -c '
import sys
text = sys.stdin.buffer.read().decode("utf-8", "replace")
print(",".join(sorted({"U+%04X" % ord(c) for c in text if ord(c) > 0x7e})))')
text_chars="U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-2193,U+2212,U+2264-2265,U+FFFD"
[ -n "$content_chars" ] && text_chars="$text_chars,$content_chars"
icon_chars=$(grep -rhoE '"icon": *"[0-9a-fA-F]{4,5}"' assets engine game app |
  grep -oE '[0-9a-fA-F]{4,5}"$' | tr -d '"' | sort -u | sed 's/^/U+/' | paste -sd, -)
dejavu=/usr/share/fonts/truetype/dejavu
icons=/usr/share/fonts/truetype/material-design-icons-iconfont
mkdir -p "$fonts$dejavu" "$fonts$icons"
for face in DejaVuSans DejaVuSans-Bold; do
  pyftsubset "$dejavu/$face.ttf" --unicodes="$text_chars" --no-hinting \
    --output-file="$fonts$dejavu/$face.ttf"
done
pyftsubset "$icons/MaterialIcons-Regular.ttf" --unicodes="$icon_chars" --no-hinting \
  --layout-features='' --output-file="$fonts$icons/MaterialIcons-Regular.ttf"

# --- The game ----------------------------------------------------------------------------------
run emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release -DCS_WEB_PREFIX="$prefix" \
  -DCS_WEB_FONTS="$fonts" -DCS_BUILD_TESTS=OFF -DCS_BUILD_BENCH=OFF >build/web-build.log
run cmake --build build/web-build -j "$jobs" --target canalsweep

# --- The page --------------------------------------------------------------------------------
rm -rf build/web
mkdir -p build/web
cp build/web-build/app/canalsweep.js build/web-build/app/canalsweep.wasm \
  build/web-build/app/canalsweep.data app/web/manifest.webmanifest build/web/
/usr/bin/python3 scripts/make_web_icons.py build/web
# The build's name: the service worker keeps one cache per build and swaps on the next start.
version=$(cat build/web/canalsweep.* app/web/index.html app/web/sw.js | sha256sum | cut -c1-12)
sizes=$(cd build/web && for f in canalsweep.js canalsweep.wasm canalsweep.data; do
  printf '"%s": %s, ' "$f" "$(stat -c %s "$f")"; done)
sed -e "s|{/\*FILES\*/}|{${sizes%, }}|" -e "s|/\*VERSION\*/|$version|" app/web/index.html >build/web/index.html
sed -e "s|/\*VERSION\*/|$version|" app/web/sw.js >build/web/sw.js
# Precompressed copies; scripts/serve_web.sh sends the smallest one the browser accepts.
for f in build/web/*.html build/web/*.js build/web/*.wasm build/web/*.data build/web/*.webmanifest; do
  gzip -9 -k -n -f "$f"
  brotli -q 11 -k -f "$f"
done
echo "web: build/web/ is ready (build $version); scripts/serve_web.sh serves it"
