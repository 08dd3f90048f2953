// The minimap: the whole TileMap at two pixels per cell in the top-right corner, with the
// player's marker and a heading pixel. Drawn by the info overlay while minimap_on is set.
#pragma once

#include <cstdint>

#include "state/world_state.h"

constexpr int32_t MINIMAP_BOX_SIZE = 66;  // the box, outline included, in pixels each way

// The box with its cells as last drawn, and the tile map it was drawn from. Derived from the
// tile map and checked against it on every draw, so it is not engine state: a reset or a
// loaded game leaves it, and the next draw makes it again if the tiles differ.
struct MinimapPicture {
  uint8_t tiles[MAP_CELLS] = {};
  uint32_t pixels[MINIMAP_BOX_SIZE][MINIMAP_BOX_SIZE] = {};
  uint8_t made = 0;
  uint32_t times_made = 0;  // counts the pictures made, for the tests
};

extern MinimapPicture minimap_picture;

void draw_minimap();
