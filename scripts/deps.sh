#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. As root it runs
# apt-get; otherwise it names the missing packages and fails. (dpkg-dev and xz-utils unpack
# Debian's libpng, libzip, SDL2 and Dear ImGui sources for the Windows build,
# scripts/debian_source.sh; libimgui-dev, libstb-dev and fonts-dejavu-core are the level
# editor's window and its letters, the font also shipped beside murov-edit.exe; lintian,
# zip and unzip make and check the packages of scripts/package.sh, nsis its Windows
# installer, appstream the check of the software centres' entries; libzip-dev reads and
# writes episodes.)
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev libpng-dev libx11-dev libxext-dev libxrender-dev libx11-xcb-dev xvfb xdotool x11-utils openbox valgrind python3
          clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64-posix wine wine64
          libz-mingw-w64-dev dpkg-dev xz-utils libimgui-dev libstb-dev fonts-dejavu-core
          lintian zip unzip nsis appstream libzip-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "missing Debian packages; install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
