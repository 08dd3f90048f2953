// The lit benchmark level: a walled hall with glass windows inside a ring-shaped outer
// room, 13 shadowed lights (steady, flickering and pulsing), 32 sprites in and around the
// hall, a tinted Lightmap, and a camera in the hall that turns a full circle.
#pragma once

#include <cstdint>

// 128 views of 4 angle steps each: one full turn.
constexpr int32_t BENCH_TURN_VIEWS = 128;
constexpr int32_t BENCH_TURN_STEP = 4;
constexpr int32_t BENCH_CAMERA_X = 16 * 64 + 32;
constexpr int32_t BENCH_CAMERA_Y = 15 * 64 + 32;

// Builds the tables, the textures and the level, installs its lights through set_lights
// and puts the player on the camera at angle 0, in the given light mode.
void build_light_bench_level(int32_t light_mode);
