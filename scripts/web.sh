#!/usr/bin/env bash
# Builds the game for web browsers: the engine compiled to WebAssembly by Debian's
# emscripten over the web back end (src/platform/web/), into build-web/, and packs
# dist/murov-VERSION-web.zip with the page (index.html, murov.js, murov.wasm, murov.data and
# LICENSE.txt), which any static web server serves (docs/web.md).
# Usage: bash scripts/web.sh [NATIVE_BUILD_DIR]
# The page's data is the shipped content a native build makes with the project's tools:
# NATIVE_BUILD_DIR's (brought up to date), else build/'s when it holds it, else a native
# build of the content alone in build-web/native. zlib and libzip, which read the episodes,
# are built with emcc from Debian's source packages (scripts/debian_source.sh) into
# build-web/libzip once. As root the script installs the Debian packages it needs;
# otherwise it names them.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
script=$source_dir/scripts/web.sh
web_build=$source_dir/build-web
fail() { echo "web: $*" >&2; exit 1; }
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
started=$(date +%s)
step() { echo "== web: $* ($(( $(date +%s) - started )) s)"; }

# --- What the build needs from Debian -----------------------------------------------------
packages=(emscripten cmake ninja-build python3 dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
      fail "could not install ${missing[*]}"
  else
    fail "missing Debian packages; install them with: sudo apt-get install ${missing[*]}"
  fi
fi
# Debian's emscripten runs its JavaScript tools on the machine's node, which must find
# Debian's acorn and its other modules there.
[ -d /usr/share/nodejs ] && export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$web_build"

# --- The shipped content, made by the native tools ----------------------------------------
content_targets=(murov_levels murov_texture_pack murov_sounds murov_music murov_episode_package)
native=${1:-}
if [ -z "$native" ] && [ -f "$source_dir/build/assets/map.dat" ] &&
   [ -f "$source_dir/build/episodes/station.zip" ]; then
  native=$source_dir/build
fi
if [ -z "$native" ]; then
  step "the shipped content, built natively in build-web/native"
  bash "$source_dir/scripts/deps.sh"
  native=$web_build/native
  cmake -S "$source_dir" -B "$native" -G Ninja -DMUROV_TESTS=OFF -DMUROV_BENCHMARKS=OFF >/dev/null
fi
native=$(cd "$native" && pwd)
if [ -f "$native/build.ninja" ]; then
  cmake --build "$native" -j "$jobs" --target "${content_targets[@]}" >/dev/null ||
    fail "building the shipped content in $native failed"
fi
[ -f "$native/assets/map.dat" ] && [ -f "$native/episodes/station.zip" ] ||
  fail "$native holds no shipped content (assets/map.dat, episodes/station.zip)"

# --- zlib and libzip for emscripten ---------------------------------------------------------
prefix=$web_build/libzip
recipe=$(cat "$script" "$source_dir/scripts/debian_source.sh" | sha256sum | cut -d' ' -f1)
stamp=$prefix/built-from.txt
if [ -f "$stamp" ] && [ -f "$prefix/lib/libzip.a" ] && grep -qx "recipe $recipe" "$stamp"; then
  step "zlib and libzip for emscripten: $(head -n1 "$stamp") (built before)"
else
  step "zlib and libzip for emscripten, from Debian's source packages"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  tag=web
  source "$source_dir/scripts/debian_source.sh"
  debian_source zlib "$work" "$work/zlib"
  zlib_version=$debian_source_version
  debian_source libzip "$work" "$work/libzip"
  libzip_version=$debian_source_version
  rm -rf "$prefix"
  mkdir -p "$prefix/include" "$prefix/lib" "$work/zlib-objects"
  # zlib's own build files are for other systems in Debian's source; its library is these
  # files, its configuration header the plain one.
  cp "$work/zlib/zconf.h.in" "$work/zlib/zconf.h"
  for file in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$work/zlib/$file.c" -o "$work/zlib-objects/$file.o" || fail "compiling zlib's $file.c failed"
  done
  emar rcs "$prefix/lib/libz.a" "$work"/zlib-objects/*.o
  cp "$work/zlib/zlib.h" "$work/zlib/zconf.h" "$prefix/include/"
  # libzip with zlib alone, as for the Windows build. CMake's size checks do not run under
  # emscripten, so the sizes of wasm32 are given.
  emcmake cmake -S "$work/libzip" -B "$work/libzip-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_COMMONCRYPTO=OFF \
        -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        >"$work/libzip-configure.log" 2>&1 ||
    fail "configuring libzip failed: $(tail -n 30 "$work/libzip-configure.log")"
  cmake --build "$work/libzip-build" -j "$jobs" >"$work/libzip-build.log" 2>&1 ||
    fail "building libzip failed: $(grep -m 10 'error' "$work/libzip-build.log")"
  cmake --install "$work/libzip-build" >/dev/null || fail "installing libzip failed"
  printf 'zlib %s, libzip %s\nrecipe %s\n' "$zlib_version" "$libzip_version" "$recipe" >"$stamp"
fi

# --- The page -------------------------------------------------------------------------------
step "the engine for the browser"
emcmake cmake -S "$source_dir" -B "$web_build" -G Ninja -DMUROV_WERROR=ON \
      -DMUROV_WEB_PREFIX="$prefix" -DMUROV_WEB_CONTENT="$native" >"$web_build/configure.log" 2>&1 ||
  fail "configuring the browser build failed: $(tail -n 30 "$web_build/configure.log")"
cmake --build "$web_build" -j "$jobs" >"$web_build/build.log" 2>&1 ||
  fail "the browser build failed: $(grep -m 20 -E 'error|warning' "$web_build/build.log")"

# One licence file: the project's, the notices of what it ships (freedoom's licence and
# contributors among them) and of what the browser build adds.
{
  cat "$source_dir/LICENSE"
  printf '\n\n'
  cat "$source_dir/THIRD-PARTY-NOTICES.txt"
  printf '\n\n'
  cat "$source_dir/src/platform/web/web-notices.txt"
  printf '\n\nFREEDOOM-LICENSE.txt\n====================\n'
  cat "$source_dir/content/textures/FREEDOOM-LICENSE.txt"
  printf '\n\nFREEDOOM-CREDITS.txt\n====================\n'
  cat "$source_dir/content/textures/FREEDOOM-CREDITS.txt"
} >"$web_build/LICENSE.txt"

version=$(sed -n 's/^project(murov_engine VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
zip=$source_dir/dist/murov-$version-web.zip
mkdir -p "$source_dir/dist"
python3 - "$zip" "$web_build" index.html murov.js murov.wasm murov.data LICENSE.txt <<'EOF'
import os, sys, zipfile
out, folder, names = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED) as archive:
    for name in names:
        info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
        info.external_attr = 0o644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(os.path.join(folder, name), "rb") as f:
            archive.writestr(info, f.read())
os.replace(out + ".part", out)
EOF
step "dist/$(basename "$zip"): $(du -h "$zip" | cut -f1)"
