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
tag=mingw_libzip
source "$(dirname "$0")/mingw_build.sh"
mingw_begin "$0" "$1" lib/libzip.a include/zip.h
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] || fail "libz-mingw-w64-dev is not installed"

package=libzip
debian_source "$package" "$work" "$work/libzip"
version=$debian_source_version
echo "$tag: building $package $version for mingw-w64"
rm -rf "${prefix:?}/include" "${prefix:?}/lib"
# Only the static library, and only what the DLLs Windows ships give it: the Windows
# cryptography (bcrypt.dll) is off with every other optional part.
mingw_cmake libzip "$work/libzip" "$work/build" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_WINDOWS_CRYPTO=OFF
mingw_done "$package $version"
echo "$tag: $package $version in $prefix"
