#!/usr/bin/env bash
# Builds a static libzip for the Windows cross build from Debian's own source package,
# since Debian ships libzip for mingw-w64 in no binary package: the zip reader of the
# episodes, with zlib only (no bzip2, lzma, zstd or encryption, which episodes do not use).
# zlib comes from Debian's libz-mingw-w64-dev.
# Usage: mingw_libzip.sh PREFIX
# Installs include/zip.h, include/zipconf.h and lib/libzip.a under PREFIX; add PREFIX to
# -DMUROV_MINGW_PREFIX of the Windows build. A PREFIX built before by this same script is
# kept as it is, without a download. The source is fetched and checked by
# scripts/debian_source.sh.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
package=libzip
fail() { echo "mingw_libzip: $*" >&2; exit 1; }

recipe=$(cat "$script" "$source_dir/scripts/debian_source.sh" "$source_dir/cmake/mingw-w64-x86_64.cmake" |
         sha256sum | cut -d' ' -f1)
stamp=$prefix/built-from.txt
if [ -f "$stamp" ] && [ -f "$prefix/lib/libzip.a" ] && [ -f "$prefix/include/zip.h" ] &&
   grep -qx "recipe $recipe" "$stamp"; then
  echo "mingw_libzip: $(head -n1 "$stamp") in $prefix (built before)"
  exit 0
fi

command -v x86_64-w64-mingw32-gcc-posix >/dev/null ||
  fail "x86_64-w64-mingw32-gcc-posix is missing (bash scripts/deps.sh installs it)"
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] || fail "libz-mingw-w64-dev is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tag=mingw_libzip
source "$source_dir/scripts/debian_source.sh"
debian_source "$package" "$work" "$work/libzip"
version=$debian_source_version

echo "mingw_libzip: building $package $version for mingw-w64"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
# Only the static library, and only what the DLLs Windows ships give it: the Windows
# cryptography (bcrypt.dll) is off with every other optional part.
cmake -S "$work/libzip" -B "$work/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
      -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
      -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
      -DENABLE_WINDOWS_CRYPTO=OFF \
      >"$work/configure.log" 2>&1 ||
  fail "configuring libzip failed: $(cat "$work/configure.log")"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
  fail "building libzip failed: $(tail -n 40 "$work/build.log")"
rm -rf "${prefix:?}/include" "${prefix:?}/lib"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  fail "installing libzip failed: $(cat "$work/install.log")"
printf '%s %s\nrecipe %s\n' "$package" "$version" "$recipe" >"$stamp"
echo "mingw_libzip: $package $version in $prefix"
