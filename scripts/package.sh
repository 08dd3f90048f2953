#!/usr/bin/env bash
# Makes the packages in dist/:
#   murov_VERSION_amd64.deb                the Debian package (dpkg-deb; its Depends from
#                                          dpkg-shlibdeps; checked by lintian)
#   murov-VERSION-linux-x86_64.tar.gz      the portable Linux archive
#   murov-VERSION-win64.zip                the portable Windows archive
#   murov-VERSION-setup.exe                the Windows installer (NSIS), from the zip's files
# from a Linux build and a Windows cross build, each brought up to date first (and made
# without tests and benchmarks when it does not exist yet). VERSION is the project version
# in CMakeLists.txt, which --version prints; packaging/changelog must have its entry.
# Nothing is installed on this machine: the builds install into scratch directories that
# become the packages.
# Usage: package.sh [LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]]   (default: build build-windows)
#        package.sh --windows-zip OUT.zip LINUX_BUILD_DIR WINDOWS_BUILD_DIR
#                   only the Windows zip, from the builds as they are, into OUT.zip (the
#                   package checks make it again in another time zone)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
zip_only=
if [ "${1:-}" = --windows-zip ]; then
  zip_only=$(realpath "$2")
  shift 2
fi
mkdir -p "${1:-$source_dir/build}" "${2:-$source_dir/build-windows}"
linux_build=$(cd "${1:-$source_dir/build}" && pwd)
windows_build=$(cd "${2:-$source_dir/build-windows}" && pwd)
dist=$source_dir/dist
maintainer=${MUROV_MAINTAINER:-"MUROV ENGINE 3D developers <murov@example.org>"}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
fail() { echo "package: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian zip gzip tar makensis; do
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

# Unpacked, each archive is one directory named as the archive, with the programs at its
# top. portable BUILD_DIR NAME [--strip]: the portable layout of the build in $work/NAME.
portable() {
  cmake --install "$1" --component portable --prefix "$work/$2" ${3:-} >/dev/null
  local programs=() file
  for file in "$work/$2"/*; do
    [ -f "$file" ] && [ -x "$file" ] && programs+=("${file##*/}")
  done
  [ -n "${3:-}" ] || (cd "$work/$2" && strip_linux "${programs[@]}")
  normalise "$work/$2" "${programs[@]}"
}

# The Windows archive: its text files with Windows line ends, and every time in the zip
# written as the UTC time of the sources, so the zip's bytes are the same in every time
# zone (zip stores local times).
windows_zip() {  # OUT.zip
  portable "$windows_build" "$windows_name" --strip
  local text
  for text in "$work/$windows_name"/*.txt; do
    sed -i 's/\r*$/\r/' "$text"
    touch -d "@$epoch" "$text"
  done
  touch -d "@$epoch" "$work/$windows_name"  # sed's temporary files changed its time
  rm -f "$1"
  (cd "$work" && find "$windows_name" -print | LC_ALL=C sort | TZ=UTC zip -qX9 "$1" -@)
}

if [ -n "$zip_only" ]; then
  version=$(cat "$linux_build/packaging/version.txt")
  epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date +%s)}
  export SOURCE_DATE_EPOCH=$epoch
  windows_name=murov-$version-win64
  windows_zip "$zip_only"
  exit 0
fi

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
  bash "$source_dir/scripts/mingw_libzip.sh" "$windows_build/libzip"
  bash "$source_dir/scripts/mingw_editor_libs.sh" "$windows_build/editor-libs"
  cmake -S "$source_dir" -B "$windows_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
        "-DMUROV_MINGW_PREFIX=$windows_build/libpng;$windows_build/libzip;$windows_build/editor-libs" \
        -DMUROV_TESTS=OFF >/dev/null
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
[ "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)" = "$version" ] ||
  fail "packaging/changelog has no entry for $version at its top"
mkdir -p "$dist"
rm -f "$dist"/murov_*_amd64.deb "$dist"/murov-*-linux-x86_64.tar.gz "$dist"/murov-*-win64.zip \
      "$dist"/murov-*-setup.exe
# One time for every file of the packages: the last commit's, so the same sources give the
# same packages (binutils stamps the stripped Windows programs with it too).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH=$epoch

# --- The Debian package -----------------------------------------------------------------
deb=$work/deb
DESTDIR=$deb cmake --install "$linux_build" --prefix /usr >/dev/null
programs=(usr/games/murov)
for tool in "$deb"/usr/bin/*; do programs+=("usr/bin/${tool##*/}"); done
(cd "$deb" && strip_linux "${programs[@]}")
doc=$deb/usr/share/doc/murov
gzip -9n <"$source_dir/packaging/changelog" >"$doc/changelog.gz"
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
linux_name=murov-$version-linux-x86_64
portable "$linux_build" "$linux_name"
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" -cf - \
    "$linux_name" | gzip -9n >"$dist/$linux_name.tar.gz"

windows_name=murov-$version-win64
windows_zip "$dist/$windows_name.zip"

# --- The Windows installer --------------------------------------------------------------
# Every file of the zip's layout but portable.txt (the installer writes installed.txt in
# its place): File lines for the installer, Delete and RMDir lines for its uninstaller.
setup=$dist/murov-$version-setup.exe
python3 - "$work/$windows_name" "$work/install.nsh" "$work/remove.nsh" <<'EOF_PY'
import os, sys
tree, install, remove = sys.argv[1:4]
files, folders = [], []
for top, dirs, names in os.walk(tree):
    dirs.sort()
    relative = os.path.relpath(top, tree)
    if relative != ".":
        folders.append(relative)
    for name in sorted(names):
        path = os.path.normpath(os.path.join(relative, name))
        if path != "portable.txt":
            files.append(path)
windows = lambda path: path.replace("/", "\\")
with open(install, "w") as out:
    at = None
    for path in files:
        folder = os.path.dirname(path)
        if folder != at:
            out.write('SetOutPath "$INSTDIR%s"\n' % ("\\" + windows(folder) if folder else ""))
            at = folder
        out.write('File "%s"\n' % os.path.join(tree, path))
with open(remove, "w") as out:
    for path in files:
        out.write('Delete "$INSTDIR\\%s"\n' % windows(path))
    for folder in sorted(folders, reverse=True):  # the deepest first, each once it is empty
        out.write('RMDir "$INSTDIR\\%s"\n' % windows(folder))
EOF_PY
editor=()
[ -f "$work/$windows_name/murov-edit.exe" ] && editor=(-DHAS_EDITOR)
makensis -V2 -DVERSION="$version" -DTREE="$work/$windows_name" -DFILES="$work/install.nsh" \
         -DREMOVE="$work/remove.nsh" -DICON="$windows_build/packaging/murov.ico" \
         -DOUT="$setup" "${editor[@]}" "$source_dir/packaging/windows/installer.nsi" \
         >"$work/makensis.log" 2>&1 || fail "makensis failed: $(tail -n 30 "$work/makensis.log")"
touch -d "@$epoch" "$setup"

# --- Lintian ----------------------------------------------------------------------------
# Warnings fail too; lintian's remark that it runs as root is left out.
lintian --fail-on error,warning "$deb_file" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian finds fault with $deb_file"

for file in "$deb_file" "$dist/$linux_name.tar.gz" "$dist/$windows_name.zip" "$setup"; do
  echo "package: ${file#"$source_dir/"} ($(( $(stat -c %s "$file") / 1024 )) KiB)"
done
