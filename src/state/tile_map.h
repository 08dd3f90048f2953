// TileMap queries: reading and writing cells with everything outside the grid read as a
// wall, and the blocking and light tests of a tile code. The three reads are inline: the
// ray and light walks call them on every grid step.
#pragma once

#include <cstdint>

#include "state/world_state.h"

// The code at column x, row y; 1 (a wall) outside 0..31 on either axis. One unsigned
// comparison per axis catches negative positions too.
inline int32_t tile_at(int32_t x, int32_t y) {
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(MAP_SIZE) ||
      static_cast<uint32_t>(y) >= static_cast<uint32_t>(MAP_SIZE)) {
    return 1;
  }
  return world.tiles[y * MAP_SIZE + x];
}

// Stores the code byte at column x, row y; positions outside the grid are ignored.
void set_tile(int32_t x, int32_t y, int32_t code);

// 0 for the empty cell and the open door, 1 for every other code.
inline int32_t is_solid_tile(int32_t code) { return code != TILE_EMPTY && code != TILE_DOOR_OPEN; }

// The open codes, one bit per code: empty, open door and portal. A level's start cell, a
// portal's cell and a scene camera's target must hold one, and light passes through them.
constexpr uint32_t OPEN_TILE_CODES =
    (1u << TILE_EMPTY) | (1u << TILE_DOOR_OPEN) | (1u << TILE_PORTAL);

// 1 for the open tile codes (0, 6 and 10), else 0, for any code byte.
inline int32_t is_open_tile(uint32_t code) {
  return code < 32 ? static_cast<int32_t>((OPEN_TILE_CODES >> code) & 1) : 0;
}

// 1 for the tile codes light passes through: the open ones.
inline int32_t code_passes_light(uint32_t code) { return is_open_tile(code); }

// 1 inside the grid for codes 0, 6 and 10, else 0. Unsigned so that a negative column or
// row wraps to a large value and counts as outside.
inline int32_t passes_light(uint32_t x, uint32_t y) {
  if ((x | y) >= static_cast<uint32_t>(MAP_SIZE)) return 0;
  return code_passes_light(world.tiles[y * MAP_SIZE + x]);
}
