// A ray walking the map grid one grid line at a time: the length of the ray between
// successive grid lines of an axis and to the first of them, in 1/256 map units, with
// FAR_DISTANCE for an axis the ray never crosses; and the walk itself, which the wall
// caster and the weapon ray share.
#pragma once

#include <cstdint>

#include "math/fixed_point.h"

// Stands for "never": an axis whose direction component is 0 is never the nearer line.
constexpr int32_t FAR_DISTANCE = 0x3fffffff;

// Ray length per cell crossed on an axis whose Fixed16 direction component is d:
// 0x40000000 / |d| (16384 = 64 * 256 for a ray along the axis); FAR_DISTANCE for d = 0.
constexpr int32_t grid_step_length(Fixed16 d) {
  if (d == 0) return FAR_DISTANCE;
  return static_cast<int32_t>(0x40000000u / abs_u32(d));
}

// Ray length from position p (map units) to the first grid line of that axis in the
// direction of d, given that axis's step length. On a line, a ray going up the axis has
// a whole cell to go (64) and one going down has none (0).
constexpr int32_t grid_first_distance(int32_t p, Fixed16 d, int32_t step) {
  if (d == 0) return FAR_DISTANCE;
  const int32_t inside = p - cell_of(p) * 64;
  const uint32_t to_line = static_cast<uint32_t>(d < 0 ? inside : 64 - inside);
  return static_cast<int32_t>(mul_shift_u(to_line, static_cast<uint32_t>(step), 6));
}

// A ray on its way through the grid: the cell it is in and the ray length to the next
// line of each axis. The caller picks the nearer line (its own rule for ties) and crosses
// it; each crossing returns the ray length at that line.
struct GridWalk {
  int32_t delta_x, delta_y;  // ray length per cell crossed on each axis
  int32_t side_x, side_y;    // ray length to the next line of each axis
  int32_t step_x, step_y;    // the direction of the walk on each axis, -1 or 1
  int32_t cell_x, cell_y;

  // Into the next column; returns the ray length to the line crossed.
  constexpr int32_t cross_x() {
    const int32_t at = side_x;
    side_x = wrap_add(side_x, delta_x);
    cell_x = wrap_add(cell_x, step_x);
    return at;
  }
  // Into the next row.
  constexpr int32_t cross_y() {
    const int32_t at = side_y;
    side_y = wrap_add(side_y, delta_y);
    cell_y = wrap_add(cell_y, step_y);
    return at;
  }
};

// A walk from position (x, y) in map units along the Fixed16 direction (dir_x, dir_y).
constexpr GridWalk start_grid_walk(int32_t x, int32_t y, Fixed16 dir_x, Fixed16 dir_y) {
  GridWalk walk{};
  walk.delta_x = grid_step_length(dir_x);
  walk.delta_y = grid_step_length(dir_y);
  walk.side_x = grid_first_distance(x, dir_x, walk.delta_x);
  walk.side_y = grid_first_distance(y, dir_y, walk.delta_y);
  walk.step_x = dir_x < 0 ? -1 : 1;
  walk.step_y = dir_y < 0 ? -1 : 1;
  walk.cell_x = cell_of(x);
  walk.cell_y = cell_of(y);
  return walk;
}
