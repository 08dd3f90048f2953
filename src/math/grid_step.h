// The grid-step quantities of a ray walking the map grid one axis at a time: the length
// of the ray between successive grid lines of an axis and to the first of them, in 1/256
// map units, with FAR_DISTANCE for an axis the ray never crosses.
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
