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
tag=mingw_libpng
source "$(dirname "$0")/mingw_build.sh"
mingw_begin "$0" "$1" lib/libpng16.a include/png.h
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] || fail "libz-mingw-w64-dev is not installed"

package=libpng1.6
debian_source "$package" "$work" "$work/libpng"
version=$debian_source_version
echo "$tag: building $package $version for mingw-w64"
rm -rf "${prefix:?}/include" "${prefix:?}/lib"
# Only the static library: no shared one, no test programs.
mingw_cmake libpng "$work/libpng" "$work/build" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
mingw_done "$package $version"
echo "$tag: $package $version in $prefix"
