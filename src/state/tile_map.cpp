// TileMap writes over world.tiles; the reads are inline in the header.
#include "state/tile_map.h"

void set_tile(int32_t x, int32_t y, int32_t code) {
  if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE) return;
  world.tiles[y * MAP_SIZE + x] = static_cast<uint8_t>(code);
}
