#!/usr/bin/env bash
# Makes the packages in dist/:
#   murov_VERSION_amd64.deb                the Debian package (dpkg-deb; its Depends from
#                                          dpkg-shlibdeps; checked by lintian)
#   murov-VERSION-linux-x86_64.tar.gz      the portable Linux archive
#   murov-VERSION-win64.zip                the portable Windows archive
# from a Linux build and a Windows cross build, each brought up to date first (and made
# without tests and benchmarks when it does not exist yet). VERSION is the project version
# in CMakeLists.txt, which --version prints. Nothing is installed on this machine: the
# builds install into scratch directories that become the packages.
# Usage: package.sh [LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]]   (default: build build-windows)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$source_dir/build}" "${2:-$source_dir/build-windows}"
linux_build=$(cd "${1:-$source_dir/build}" && pwd)
windows_build=$(cd "${2:-$source_dir/build-windows}" && pwd)
dist=$source_dir/dist
maintainer=${MUROV_MAINTAINER:-"MUROV ENGINE 3D developers <murov@example.org>"}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
fail() { echo "package: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps lintian zip gzip tar; do
  command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs it)"
done
umask 022
work=$(mktemp -d)
source "$source_dir/scripts/wine_session.sh"
cleanup() {
  [ -n "${wine:-}" ] && wine_session_stop
  rm -rf "$work"
}
trap cleanup EXIT

# --- The builds -------------------------------------------------------------------------
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$linux_build" -G Ninja -DMUROV_TESTS=OFF -DMUROV_BENCHMARKS=OFF \
        >/dev/null
fi
cmake --build "$linux_build" -j "$jobs" >"$work/linux-build.log" 2>&1 ||
  fail "the Linux build failed: $(tail -n 30 "$work/linux-build.log")"

# The Windows build runs its tools under wine to make the levels and the texture pack.
wine_find || fail "wine is not installed (bash scripts/deps.sh installs it)"
if [ ! -f "$windows_build/CMakeCache.txt" ]; then
  bash "$source_dir/scripts/mingw_libpng.sh" "$windows_build/libpng"
  bash "$source_dir/scripts/mingw_editor_libs.sh" "$windows_build/editor-libs"
  cmake -S "$source_dir" -B "$windows_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
        "-DMUROV_MINGW_PREFIX=$windows_build/libpng;$windows_build/editor-libs" -DMUROV_TESTS=OFF >/dev/null
fi
wine_session_start "$windows_build/wineprefix" "$work/wineboot.log" ||
  fail "wine did not start: $(cat "$work/wineboot.log" 2>/dev/null)"
cmake --build "$windows_build" -j "$jobs" >"$work/windows-build.log" 2>&1 ||
  fail "the Windows build failed: $(tail -n 30 "$work/windows-build.log")"

version=$(cat "$linux_build/packaging/version.txt")
[ "$(cat "$windows_build/packaging/version.txt")" = "$version" ] ||
  fail "the Windows build is of version $(cat "$windows_build/packaging/version.txt"), the Linux build of $version"
[ "$("$linux_build/murov" --version)" = "murov $version" ] ||
  fail "murov --version does not say $version"
mkdir -p "$dist"
rm -f "$dist"/murov_*_amd64.deb "$dist"/murov-*-linux-x86_64.tar.gz "$dist"/murov-*-win64.zip
# One time for every file of the packages: the last commit's, so the same sources give the
# same packages (binutils stamps the stripped Windows programs with it too).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH=$epoch

# Directories and programs 0755, every other file 0644, and one time for all of them.
normalise() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -exec chmod 0644 {} +
  local program
  for program in "${@:2}"; do chmod 0755 "$1/$program"; done
  find "$1" -exec touch -h -d "@$epoch" {} +
}

# Symbols and the compiler's notes go, as Debian strips its programs.
strip_linux() {
  strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
}

# --- The Debian package -----------------------------------------------------------------
deb=$work/deb
DESTDIR=$deb cmake --install "$linux_build" --prefix /usr >/dev/null
programs=(usr/games/murov)
for tool in "$deb"/usr/bin/*; do programs+=("usr/bin/${tool##*/}"); done
(cd "$deb" && strip_linux "${programs[@]}")
doc=$deb/usr/share/doc/murov
cat >"$work/changelog" <<EOF
murov ($version) stable; urgency=medium

  * MUROV ENGINE 3D $version.

 -- $maintainer  $(LC_ALL=C date -u -R -d "@$epoch")
EOF
gzip -9n <"$work/changelog" >"$doc/changelog.gz"
gzip -9n "$doc/README.md"
# The tools beside the game are meant for /usr/bin: they are for authors, not games.
mkdir -p "$deb/usr/share/lintian/overrides"
cat >"$deb/usr/share/lintian/overrides/murov" <<EOF
# The level tool, the texture pack tool, the frame renderer and the level editor are
# authoring tools, not games, so they go to /usr/bin; the game itself is in /usr/games.
murov: package-section-games-but-has-usr-bin
EOF
normalise "$deb" "${programs[@]}"

# The libraries the programs link, as Debian names their packages.
mkdir -p "$work/shlibs/debian"
printf 'Source: murov\n\nPackage: murov\nArchitecture: amd64\n' >"$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "${programs[@]/#/$deb/}" 2>"$work/shlibdeps.log" |
          sed -n 's/^shlibs:Depends=//p') ||
  fail "dpkg-shlibdeps failed: $(cat "$work/shlibdeps.log")"
[ -n "$depends" ] || fail "dpkg-shlibdeps found no libraries: $(cat "$work/shlibdeps.log")"

mkdir -p "$deb/DEBIAN"
(cd "$deb" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$deb/DEBIAN/md5sums"
cat >"$deb/DEBIAN/control" <<EOF
Package: murov
Version: $version
Architecture: amd64
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$deb" | cut -f1)
Depends: $depends
Recommends: fonts-dejavu-core
Section: games
Priority: optional
Description: first-person ray-casting game engine with its level tools
 MUROV ENGINE 3D plays grid levels drawn by ray casting in software: walls,
 doors, glass and portals, enemies, pickups, switches and barrels, three
 weapons, three light modes (flat, a baked Lightmap, and dynamic lights with
 shadows and a flashlight), and scripted scenes with subtitles and sound.
 Every speed and timer counts frames, so a recorded demo replays the same
 frames on every machine.
 .
 Besides the game and its levels, the package holds the level tool
 murov-level, the texture pack tool murov-texpack, the frame renderer
 murov-preview and the level editor murov-edit.
EOF
chmod 0644 "$deb/DEBIAN/control" "$deb/DEBIAN/md5sums"
touch -d "@$epoch" "$deb/DEBIAN" "$deb/DEBIAN/control" "$deb/DEBIAN/md5sums"
deb_file=$dist/murov_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$deb" "$deb_file" >/dev/null

# --- The portable archives --------------------------------------------------------------
# Unpacked, each is one directory named as the archive, with the programs at its top.
portable() {  # BUILD_DIR NAME [--strip]: the portable layout of the build in $work/NAME
  cmake --install "$1" --component portable --prefix "$work/$2" ${3:-} >/dev/null
  local programs=() file
  for file in "$work/$2"/*; do
    [ -f "$file" ] && [ -x "$file" ] && programs+=("${file##*/}")
  done
  [ -n "${3:-}" ] || (cd "$work/$2" && strip_linux "${programs[@]}")
  normalise "$work/$2" "${programs[@]}"
}
linux_name=murov-$version-linux-x86_64
portable "$linux_build" "$linux_name"
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" -cf - \
    "$linux_name" | gzip -9n >"$dist/$linux_name.tar.gz"

windows_name=murov-$version-win64
portable "$windows_build" "$windows_name" --strip
(cd "$work" && find "$windows_name" -print | sort | zip -qX9 "$dist/$windows_name.zip" -@)

# --- Lintian ----------------------------------------------------------------------------
# Warnings fail too; lintian's remark that it runs as root is left out.
lintian --fail-on error,warning "$deb_file" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian finds fault with $deb_file"

for file in "$deb_file" "$dist/$linux_name.tar.gz" "$dist/$windows_name.zip"; do
  echo "package: ${file#"$source_dir/"} ($(( $(stat -c %s "$file") / 1024 )) KiB)"
done
