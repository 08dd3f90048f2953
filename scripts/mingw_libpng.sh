#!/usr/bin/env bash
# Builds a static libpng for the Windows cross build from Debian's own source package, since
# Debian ships libpng for mingw-w64 in no binary package. zlib comes from Debian's
# libz-mingw-w64-dev.
# Usage: mingw_libpng.sh PREFIX
# Installs include/png.h and lib/libpng16.a under PREFIX; configure the Windows build with
# -DMUROV_MINGW_PREFIX=PREFIX to use them. A PREFIX built before by this same script is
# kept as it is, without a download.
#
# The source comes through apt with a state directory of its own, so the machine's apt
# configuration and lists stay untouched. Nothing downloaded is unpacked or built unchecked:
#  - apt-get update checks the suite's signed InRelease against Debian's archive keyring and
#    refuses the Sources index unless its hash is the one InRelease lists;
#  - the .dsc, the upstream tarball and the Debian tarball must have the SHA-256 sums and
#    sizes that index lists for them (apt-get source checks this as well; here it is done
#    again with sha256sum, so the script does not rest on apt's download code alone);
#  - dpkg-source -x checks both tarballs against the .dsc's strong checksums before it
#    unpacks them and applies Debian's patches (debian/patches/series).
# The .dsc's own OpenPGP signature is by its uploader, whose key is in Debian's developer
# keyring, not the archive keyring; dpkg-source warns that it cannot check it, and the
# archive's signature over the index above stands for it.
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
recipe=$(cat "$script" "$source_dir/cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -d' ' -f1)
stamp=$prefix/built-from.txt
if [ -f "$stamp" ] && [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/include/png.h" ] &&
   grep -qx "recipe $recipe" "$stamp"; then
  echo "mingw_libpng: $(head -n1 "$stamp") in $prefix (built before)"
  exit 0
fi

for tool in apt-get apt-cache dpkg-source x86_64-w64-mingw32-gcc-posix sha256sum; do
  command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs it)"
done
[ -f /usr/x86_64-w64-mingw32/include/zlib.h ] || fail "libz-mingw-w64-dev is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
codename=bookworm
if [ -r /etc/os-release ]; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
fi
mkdir -p "$work/sources" "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
cat >"$work/sources/debian-src.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/sources"
             -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
             -o Dir::State::status=/dev/null)
# As root, apt downloads as its own unprivileged user, which must be able to write here.
if [ "$(id -u)" = 0 ] && id _apt >/dev/null 2>&1; then
  chown _apt "$work/download" "$work/lists/partial"
fi

echo "mingw_libpng: fetching Debian's $package source ($codename)"
apt-get "${apt_private[@]}" -qq --error-on=any update >"$work/update.log" 2>&1 ||
  fail "apt-get update failed: $(cat "$work/update.log")"
(cd "$work/download" && apt-get "${apt_private[@]}" -qq source --download-only "$package") \
  >"$work/source.log" 2>&1 || fail "apt-get source failed: $(cat "$work/source.log")"
dsc=$(cd "$work/download" && ls ./*.dsc)
dsc=${dsc#./}
[ "$(echo "$dsc" | wc -l)" = 1 ] || fail "expected one .dsc, found: $dsc"
version=${dsc#"${package}_"}
version=${version%.dsc}

# Every downloaded file against the verified index: "sha256 size name" lines of the
# Checksums-Sha256 field of this version's record.
apt-cache "${apt_private[@]}" showsrc --only-source "$package" |
  awk -v version="$version" '
    /^Version: / { current = ($2 == version) }
    /^Checksums-Sha256:/ { field = current; next }
    /^[^ ]/ { field = 0 }
    field && /^ / { print $1, $2, $3 }' | sort -u >"$work/index-sums"
[ -s "$work/index-sums" ] || fail "the index lists no checksums for $package $version"
for file in "$work"/download/*; do
  name=$(basename "$file")
  line="$(sha256sum "$file" | cut -d' ' -f1) $(stat -c %s "$file") $name"
  grep -qxF "$line" "$work/index-sums" ||
    fail "$name does not match the SHA-256 sum and size the signed index lists"
done
[ "$(ls "$work/download" | wc -l)" = "$(wc -l <"$work/index-sums")" ] ||
  fail "the download and the index name different files"

(cd "$work/download" && dpkg-source --require-strong-checksums -x "$dsc" "$work/libpng") \
  >"$work/extract.log" 2>&1 || fail "dpkg-source -x failed: $(cat "$work/extract.log")"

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
