#!/usr/bin/env bash
# Builds a static libpng for the Windows cross build from Debian's own source package, since
# Debian ships libpng for mingw-w64 in no binary package. zlib comes from Debian's
# libz-mingw-w64-dev.
# Usage: mingw_libpng.sh PREFIX
# Installs include/png.h and lib/libpng16.a under PREFIX; configure the Windows build with
# -DMUROV_MINGW_PREFIX=PREFIX to use them. A PREFIX built before by this same script is
# kept as it is, without a download.
#
# The source is fetched and checked by scripts/debian_source.sh.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
package=libpng1.6
fail() { echo "mingw_libpng: $*" >&2; exit 1; }

# The cache: the stamp names the source package and the hash of this script and the
# toolchain file, so a changed recipe builds again.
recipe=$(cat "$script" "$source_dir/scripts/debian_source.sh" "$source_dir/cmake/mingw-w64-x86_64.cmake" |
         sha256sum | cut -d' ' -f1)
stamp=$prefix/built-from.txt
if [ -f "$stamp" ] && [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/include/png.h" ] &&
   grep -qx "recipe $recipe" "$stamp"; then
  echo "mingw_libpng: $(head -n1 "$stamp") in $prefix (built before)"
  exit 0
fi

command -v x86_64-w64-mingw32-gcc-posix >/dev/null ||
  fail "x86_64-w64-mingw32-gcc-posix is missing (bash scripts/deps.sh installs it)"
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] || fail "libz-mingw-w64-dev is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tag=mingw_libpng
source "$source_dir/scripts/debian_source.sh"
debian_source "$package" "$work" "$work/libpng"
version=$debian_source_version

echo "mingw_libpng: building $package $version for mingw-w64"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
# Only the static library: no shared one, no test programs.
cmake -S "$work/libpng" -B "$work/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      >"$work/configure.log" 2>&1 ||
  fail "configuring libpng failed: $(cat "$work/configure.log")"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
  fail "building libpng failed: $(tail -n 40 "$work/build.log")"
rm -rf "${prefix:?}/include" "${prefix:?}/lib"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  fail "installing libpng failed: $(cat "$work/install.log")"
printf '%s %s\nrecipe %s\n' "$package" "$version" "$recipe" >"$stamp"
echo "mingw_libpng: $package $version in $prefix"
