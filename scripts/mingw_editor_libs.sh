#!/usr/bin/env bash
# Builds what the level editor's Windows build needs beyond libpng, from Debian's own
# source packages, since Debian ships neither for mingw-w64: SDL2 (libsdl2) as a static
# library, and Dear ImGui's sources (imgui) with the SDL2 and SDL_Renderer back ends and
# the stb headers it carries, which the editor's build compiles itself.
# Usage: mingw_editor_libs.sh PREFIX
# Installs SDL2's headers, lib/libSDL2.a, lib/libSDL2main.a and its CMake files under
# PREFIX, and ImGui's sources under PREFIX/imgui; configure the Windows build with PREFIX in
# -DMUROV_MINGW_PREFIX. A PREFIX built before by this same script is kept as it is, without
# a download. The sources are fetched and checked by scripts/debian_source.sh (see there).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
fail() { echo "mingw_editor_libs: $*" >&2; exit 1; }

recipe=$(cat "$script" "$source_dir/scripts/debian_source.sh" "$source_dir/cmake/mingw-w64-x86_64.cmake" |
         sha256sum | cut -d' ' -f1)
stamp=$prefix/built-from.txt
if [ -f "$stamp" ] && [ -f "$prefix/lib/libSDL2.a" ] && [ -f "$prefix/imgui/imgui.cpp" ] &&
   grep -qx "recipe $recipe" "$stamp"; then
  echo "mingw_editor_libs: $(head -n2 "$stamp" | tr '\n' ' ')in $prefix (built before)"
  exit 0
fi
command -v x86_64-w64-mingw32-gcc-posix >/dev/null ||
  fail "x86_64-w64-mingw32-gcc-posix is missing (bash scripts/deps.sh installs it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tag=mingw_editor_libs
source "$source_dir/scripts/debian_source.sh"
debian_source libsdl2 "$work" "$work/sdl2"
sdl_version=$debian_source_version
debian_source imgui "$work" "$work/imgui"
imgui_version=$debian_source_version

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8  # a shared machine
echo "mingw_editor_libs: building libsdl2 $sdl_version for mingw-w64"
# The static library only: no shared one, no tests. The editor draws with SDL's software
# renderer into a GDI window, so no GPU back end is needed under wine.
cmake -S "$work/sdl2" -B "$work/sdl2-build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_INSTALL_DOCS=ON \
      >"$work/sdl2-configure.log" 2>&1 ||
  fail "configuring SDL2 failed: $(tail -n 40 "$work/sdl2-configure.log")"
cmake --build "$work/sdl2-build" -j "$jobs" >"$work/sdl2-build.log" 2>&1 ||
  fail "building SDL2 failed: $(tail -n 40 "$work/sdl2-build.log")"
rm -rf "${prefix:?}/include" "${prefix:?}/lib" "${prefix:?}/imgui"
cmake --install "$work/sdl2-build" >"$work/sdl2-install.log" 2>&1 ||
  fail "installing SDL2 failed: $(cat "$work/sdl2-install.log")"

echo "mingw_editor_libs: ImGui $imgui_version sources"
mkdir -p "$prefix/imgui/backends"
for file in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui.h imconfig.h \
            imgui_internal.h imstb_rectpack.h imstb_textedit.h imstb_truetype.h; do
  [ -f "$work/imgui/$file" ] || fail "the imgui source has no $file"
  cp "$work/imgui/$file" "$prefix/imgui/"
done
for file in imgui_impl_sdl.cpp imgui_impl_sdl.h imgui_impl_sdlrenderer.cpp imgui_impl_sdlrenderer.h; do
  [ -f "$work/imgui/backends/$file" ] || fail "the imgui source has no backends/$file"
  cp "$work/imgui/backends/$file" "$prefix/imgui/backends/"
done
cp "$work/imgui/LICENSE.txt" "$prefix/imgui/" 2>/dev/null || true
printf 'libsdl2 %s\nimgui %s\nrecipe %s\n' "$sdl_version" "$imgui_version" "$recipe" >"$stamp"
echo "mingw_editor_libs: libsdl2 $sdl_version and imgui $imgui_version in $prefix"
