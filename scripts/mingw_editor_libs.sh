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
tag=mingw_editor_libs
source "$(dirname "$0")/mingw_build.sh"
mingw_begin "$0" "$1" lib/libSDL2.a imgui/imgui.cpp

debian_source libsdl2 "$work" "$work/sdl2"
sdl_version=$debian_source_version
debian_source imgui "$work" "$work/imgui"
imgui_version=$debian_source_version

echo "$tag: building libsdl2 $sdl_version for mingw-w64"
rm -rf "${prefix:?}/include" "${prefix:?}/lib" "${prefix:?}/imgui"
# The static library only: no shared one, no tests. The editor draws with SDL's software
# renderer into a GDI window, so no GPU back end is needed under wine.
mingw_cmake SDL2 "$work/sdl2" "$work/sdl2-build" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_INSTALL_DOCS=ON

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
mingw_done "libsdl2 $sdl_version" "imgui $imgui_version"
echo "mingw_editor_libs: libsdl2 $sdl_version and imgui $imgui_version in $prefix"
