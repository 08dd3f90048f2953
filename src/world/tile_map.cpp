// TileMap queries over world.tiles.
#include "world/tile_map.h"

#include "world/world_state.h"

int32_t tile_at(int32_t x, int32_t y) {
  // Must precede the indexing; the 1 makes the map edge block like a wall.
  if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE) return 1;
  return world.tiles[y * MAP_SIZE + x];
}

void set_tile(int32_t x, int32_t y, int32_t code) {
  if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE) return;
  // The cast keeps only the low byte, so code 256 would be stored as 0.
  world.tiles[y * MAP_SIZE + x] = static_cast<uint8_t>(code);
}

int32_t is_solid_tile(int32_t code) {
  return code != TILE_EMPTY && code != TILE_DOOR_OPEN;
}

int32_t is_open_tile(int32_t code) {
  return code == TILE_EMPTY || code == TILE_DOOR_OPEN || code == TILE_PORTAL;
}

int32_t passes_light(uint32_t x, uint32_t y) {
  // Column -1 arrives as 4294967295, so the upper bounds alone reject both sides.
  if (x >= static_cast<uint32_t>(MAP_SIZE) || y >= static_cast<uint32_t>(MAP_SIZE)) return 0;
  return is_open_tile(world.tiles[y * MAP_SIZE + x]);
}
