// Ways across the tile map for the players of the play tests: a shortest four-way path of
// cells, the turn towards a point, and whether a shot could pass to a point.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "state/tile_map.h"
#include "state/world_state.h"

namespace play {

inline int32_t cell_of_point(int32_t x, int32_t y) { return (y >> 6) * MAP_SIZE + (x >> 6); }
inline int32_t player_cell() { return cell_of_point(player.x, player.y); }
inline int32_t cell_centre_x(int32_t cell) { return (cell % MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2; }
inline int32_t cell_centre_y(int32_t cell) { return (cell / MAP_SIZE) * CELL_SIZE + CELL_SIZE / 2; }

// The cell after start on a shortest four-way path to goal (or, with `beside`, to a cell
// next to goal) over the cells walkable(cell, goal) lets through; start itself when it is
// there already, -1 when there is no way.
template <typename Walkable>
int32_t next_cell_towards(int32_t start, int32_t goal, bool beside, Walkable walkable) {
  std::vector<int32_t> from(MAP_CELLS, -2);
  std::vector<int32_t> queue{start};
  from[start] = -1;
  int32_t reached = -1;
  const int32_t gx = goal % MAP_SIZE, gy = goal / MAP_SIZE;
  for (size_t head = 0; head < queue.size() && reached < 0; ++head) {
    const int32_t c = queue[head];
    const int32_t cx = c % MAP_SIZE, cy = c / MAP_SIZE;
    if (c == goal || (beside && std::abs(cx - gx) + std::abs(cy - gy) == 1)) {
      reached = c;
      break;
    }
    const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const int32_t nx = cx + s[0], ny = cy + s[1];
      if (nx < 0 || ny < 0 || nx >= MAP_SIZE || ny >= MAP_SIZE) continue;
      const int32_t n = ny * MAP_SIZE + nx;
      if (from[n] != -2 || !walkable(n, goal)) continue;
      from[n] = c;
      queue.push_back(n);
    }
  }
  if (reached < 0) return -1;
  if (reached == start) return start;
  int32_t c = reached;
  while (from[c] != start) c = from[c];
  return c;
}

// The turn from the player's angle to the direction of (x, y): -256..255 angle steps.
inline int32_t turn_towards(int32_t x, int32_t y) {
  const double a = std::atan2(static_cast<double>(y - player.y), static_cast<double>(x - player.x));
  const int32_t want = static_cast<int32_t>(std::lround(a * 256.0 / 3.14159265358979)) & 511;
  return ((want - player.angle + 256) & 511) - 256;
}

// Whether a shot from the player could reach (x, y): no cell on the way blocks.
inline bool clear_line_to(int32_t x, int32_t y) {
  const int32_t steps = std::max(std::abs(x - player.x), std::abs(y - player.y)) / 8 + 1;
  for (int32_t i = 1; i < steps; ++i) {
    const int32_t px = player.x + (x - player.x) * i / steps;
    const int32_t py = player.y + (y - player.y) * i / steps;
    const uint8_t code = world.tiles[cell_of_point(px, py)];
    if (code != TILE_EMPTY && code != TILE_DOOR_OPEN) return false;
  }
  return true;
}

}  // namespace play
