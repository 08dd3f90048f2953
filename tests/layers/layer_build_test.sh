#!/usr/bin/env bash
# The build holds the layers: a small tree built with the project's cmake/layers.cmake
# (platform < math < state < render < world < hud < shell, as the engine stacks them)
# builds as it is, and each way of reaching a higher layer fails to compile or to link:
# an angle-bracket include, a path through "..", an include inside a .inc file, a macro
# include, a render include in the state layer, and a hand-written prototype of a shell
# function called from the world.
# Usage: layer_build_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree

mkdir -p "$tree/cmake" "$tree/src"
cp "$source_dir/cmake/layers.cmake" "$source_dir/cmake/layer_link_check.cpp" "$tree/cmake/"
cat >"$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES CXX)
include(cmake/layers.cmake)
murov_layer(platform)
murov_layer(math BELOW murov_platform)
murov_layer(state BELOW murov_math)
murov_layer(render BELOW murov_state)
murov_layer(world BELOW murov_render)
murov_layer(hud BELOW murov_world)
murov_layer(shell BELOW murov_hud)
murov_layer_link_checks()
EOF
layer_file() {  # layer_file LAYER NAME: a header declaring NAME_value() and its source
  mkdir -p "$tree/src/$1"
  printf '#pragma once\nint %s_value();\n' "$2" >"$tree/src/$1/$2.h"
  printf '#include "%s/%s.h"\n%s\nint %s_value() { return %s; }\n' "$1" "$2" "${4:-}" "$2" "${3:-1}" \
    >"$tree/src/$1/$2.cpp"
}
layer_file platform platform
layer_file math int_ops 2 '#include "platform/platform.h"'
layer_file state scene_state 3 '#include "math/int_ops.h"'
layer_file render frame_buffer 4 '#include "state/scene_state.h"'
printf '#include "render/frame_buffer.h"\n' >"$tree/src/render/rows.inc"
layer_file render wall_caster 5 '#include "render/rows.inc"'
layer_file world doors 6 '#include "render/frame_buffer.h"'
layer_file hud toast 7 '#include "world/doors.h"'
layer_file shell main_loop 8 '#include "hud/toast.h"'
layer_file shell save_game 9 '#include "shell/main_loop.h"'

build() { cmake --build "$work/build" >"$work/build.log" 2>&1; }
cmake -S "$tree" -B "$work/build" -G Ninja >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
build || { echo "the tree without a break does not build:"; cat "$work/build.log"; exit 1; }

failures=0
# try NAME FILE TEXT: with TEXT added to the top of src/FILE the build must fail.
try() {
  local file=$tree/src/$2
  cp "$file" "$work/kept"
  { printf '%b\n' "$3"; cat "$work/kept"; } >"$file"
  if build; then
    echo "FAIL: $1 builds"
    failures=$((failures + 1))
  else
    echo "ok: $1 fails: $(grep -m1 -E 'error|undefined reference' "$work/build.log")"
  fi
  cp "$work/kept" "$file"
}
try "an angle-bracket include of the shell in render" render/wall_caster.cpp '#include <shell/main_loop.h>'
try "a path through .. from hud to the shell" hud/toast.cpp '#include "math/../shell/save_game.h"'
try "a shell include inside a .inc file of render" render/rows.inc '#include "shell/main_loop.h"'
try "a render include in the state layer" state/scene_state.cpp '#include "render/frame_buffer.h"'
try "a macro include of the shell in math" math/int_ops.cpp '#define H "shell/main_loop.h"\n#include H'
try "a prototype of a shell function called in world" world/doors.cpp \
  'int main_loop_value();\nint door_of_shell() { return main_loop_value(); }'
build || { echo "the tree does not build again after the breaks:"; cat "$work/build.log"; exit 1; }
[ "$failures" = 0 ] || exit 1
echo "layer_build_test: the six breaks fail the build"
