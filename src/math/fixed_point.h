// 16.16 fixed point: the Fixed16 type, its products, and the cheap distance estimate
// the lighting uses for falloff and flashlight reach.
#pragma once

#include <cstdint>

#include "math/int_ops.h"

// A real number times 65536 in a signed 32-bit integer (1.0 = 65536).
using Fixed16 = int32_t;

constexpr Fixed16 FIXED_ONE = 65536;

// Fixed16 product of two large operands: 64-bit product, arithmetic shift by 16, low
// 32 bits kept.
constexpr Fixed16 fixed_mul(int32_t a, int32_t b) { return mul_shift(a, b, 16); }

// n times a Fixed16 factor (a direction component) when n is small enough for the 32-bit
// product: (n * f) >> 16, floored, so 3 * cos(225 degrees) gives -3, not -2.
constexpr int32_t fixed_mul_small(int32_t n, Fixed16 f) { return wrap_mul(n, f) >> 16; }

// Estimated length of (dx, dy): the larger magnitude plus 3/8 of the smaller, floored.
// Unsigned 32-bit arithmetic throughout, so huge inputs wrap instead of overflowing.
constexpr uint32_t approx_distance(int32_t dx, int32_t dy) {
  const uint32_t a = abs_u32(dx);
  const uint32_t b = abs_u32(dy);
  const uint32_t big = a > b ? a : b;
  const uint32_t small = a > b ? b : a;
  return big + ((small * 3u) >> 3);
}
