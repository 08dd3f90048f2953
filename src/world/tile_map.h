// TileMap queries: reading and writing cells with everything outside the grid read as a
// wall, and the blocking and light tests of a tile code.
#pragma once

#include <cstdint>

// The code at column x, row y; 1 (a wall) outside 0..31 on either axis.
int32_t tile_at(int32_t x, int32_t y);

// Stores the code byte at column x, row y; positions outside the grid are ignored.
void set_tile(int32_t x, int32_t y, int32_t code);

// 0 for the empty cell and the open door, 1 for every other code.
int32_t is_solid_tile(int32_t code);

// 1 for the empty cell, the open door and the portal, else 0: the codes a level's start
// cell, a portal's cell and a scene camera's target must hold, and the ones light crosses.
int32_t is_open_tile(int32_t code);

// 1 inside the grid for codes 0, 6 and 10, else 0. Unsigned so that a negative column or
// row wraps to a large value and counts as outside.
int32_t passes_light(uint32_t x, uint32_t y);
