// The lit benchmark levels, each with 13 shadowed lights (steady, flickering and pulsing),
// glass, doors, 32 sprites and a tinted Lightmap, and a camera that turns a full circle:
//   the hall: a walled hall with glass windows inside a ring-shaped outer room, sprites in
//     and around the hall;
//   the crowd: one room with its 32 sprites, most of them large, in a ring 200 to 410 map
//     units round the camera, so that a quarter of them stand on screen at once and
//     overlap, lights 380 map units out, pillars, a glass screen and glass windows.
#pragma once

#include <cstdint>

// 128 views of 4 angle steps each: one full turn.
constexpr int32_t BENCH_TURN_VIEWS = 128;
constexpr int32_t BENCH_TURN_STEP = 4;

enum BenchLevel : int32_t {
  BENCH_LEVEL_HALL = 0,
  BENCH_LEVEL_CROWD = 1,
  BENCH_LEVEL_COUNT = 2,
};

// Builds the tables, the textures and the level, installs its lights through set_lights
// and puts the player on the camera at angle 0, in the given light mode.
void build_bench_level(BenchLevel level, int32_t light_mode);
