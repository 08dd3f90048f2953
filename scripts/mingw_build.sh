#!/usr/bin/env bash
# What the scripts that build libraries for the Windows cross build from Debian's sources
# share (mingw_libpng.sh, mingw_libzip.sh, mingw_editor_libs.sh). Sourced, not run, by a
# script that set -euo pipefail and defines tag (the name its messages start with):
#   mingw_begin SCRIPT PREFIX FILE...  makes PREFIX (sets prefix, source_dir, recipe, stamp,
#                                      jobs and a scratch directory work removed at exit),
#                                      or exits at once when PREFIX holds FILE... built by
#                                      this same recipe before;
#   mingw_cmake NAME SOURCE BUILD CMAKE_ARGS...  configures, builds and installs SOURCE
#                                      with the mingw-w64 toolchain into PREFIX;
#   mingw_done LINE...                 writes the stamp: what was built, and the recipe.
# The recipe is the hash of the calling script, this one, debian_source.sh and the
# toolchain file, so a changed recipe builds again.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/debian_source.sh
source "$source_dir/scripts/debian_source.sh"

fail() { echo "$tag: $*" >&2; exit 1; }

mingw_begin() {
  local script=$1 file cached=1
  mkdir -p "$2"
  prefix=$(cd "$2" && pwd)
  shift 2
  recipe=$(cat "$script" "$source_dir/scripts/mingw_build.sh" \
               "$source_dir/scripts/debian_source.sh" "$source_dir/cmake/mingw-w64-x86_64.cmake" |
           sha256sum | cut -d' ' -f1)
  stamp=$prefix/built-from.txt
  for file in "$@"; do [ -f "$prefix/$file" ] || cached=0; done
  if [ "$cached" = 1 ] && [ -f "$stamp" ] && grep -qx "recipe $recipe" "$stamp"; then
    echo "$tag: $(grep -v '^recipe ' "$stamp" | tr '\n' ' ')in $prefix (built before)"
    exit 0
  fi
  command -v x86_64-w64-mingw32-gcc-posix >/dev/null ||
    fail "x86_64-w64-mingw32-gcc-posix is missing (bash scripts/deps.sh installs it)"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8  # a shared machine
  return 0
}

mingw_cmake() {
  local name=$1 source=$2 build=$3
  shift 3
  cmake -S "$source" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
        >"$build.configure.log" 2>&1 ||
    fail "configuring $name failed: $(tail -n 40 "$build.configure.log")"
  cmake --build "$build" -j "$jobs" >"$build.build.log" 2>&1 ||
    fail "building $name failed: $(tail -n 40 "$build.build.log")"
  cmake --install "$build" >"$build.install.log" 2>&1 ||
    fail "installing $name failed: $(cat "$build.install.log")"
}

mingw_done() {
  { printf '%s\n' "$@"; echo "recipe $recipe"; } >"$stamp"
}
