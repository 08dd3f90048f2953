// The shared integer rules: wrapping 32-bit arithmetic, shifted 64-bit products,
// two's-complement magnitudes and map cells, at the values where a naive form breaks.
#include <gtest/gtest.h>

#include <cstdint>

#include "math/int_ops.h"

namespace {

constexpr int32_t MIN32 = INT32_MIN;
constexpr int32_t MAX32 = INT32_MAX;

TEST(MathIntOps, ThirtyTwoBitArithmeticWrapsInsteadOfOverflowing) {
  struct Case {
    int32_t a, b, sum, difference, product;
  };
  const Case cases[] = {
      {3, 4, 7, -1, 12},
      {-3, 4, 1, -7, -12},
      {MAX32, 1, MIN32, MAX32 - 1, MAX32},
      {MIN32, -1, MAX32, MIN32 + 1, MIN32},
      {65536, 65536, 131072, 0, 0},           // 2^32 wraps to 0
      {46341, 46341, 92682, 0, -2147479015},  // just past 2^31
      {-65536, 32768, -32768, -98304, MIN32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(wrap_add(c.a, c.b), c.sum);
    EXPECT_EQ(wrap_sub(c.a, c.b), c.difference);
    EXPECT_EQ(wrap_mul(c.a, c.b), c.product);
  }
}

TEST(MathIntOps, ShiftedProductUsesSixtyFourBitsAndFloors) {
  struct Case {
    int32_t a, b, shift, expected;
  };
  const Case cases[] = {
      {1 << 20, 1 << 20, 24, 65536},  // 2^40 would be lost in a 32-bit product
      {-1, 1, 8, -1},                 // floors toward minus infinity
      {-255, 1, 8, -1},
      {-256, 1, 8, -1},
      {-257, 1, 8, -2},
      {64, 16384, 6, 16384},
      {MAX32, MAX32, 24, -256},  // low 32 bits of 0x3fffffff00 are kept
      {MIN32, MIN32, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " >> " << c.shift);
    EXPECT_EQ(mul_shift(c.a, c.b, c.shift), c.expected);
  }
  EXPECT_EQ(mul_shift_u(64u, 0x40000000u, 6), 0x40000000u);
  EXPECT_EQ(mul_shift_u(0xffffffffu, 0xffffffffu, 32), 0xfffffffeu);
}

TEST(MathIntOps, MagnitudeOfMostNegativeValueIsTwoToTheThirtyFirst) {
  EXPECT_EQ(abs_u32(0), 0u);
  EXPECT_EQ(abs_u32(-7), 7u);
  EXPECT_EQ(abs_u32(MAX32), 0x7fffffffu);
  EXPECT_EQ(abs_u32(MIN32), 0x80000000u);
}

TEST(MathIntOps, CellOfPositionFloorsAndCentreIsMidCell) {
  struct Case {
    int32_t position, cell;
  };
  const Case cases[] = {{0, 0},     {63, 0},  {64, 1},   {160, 2},
                        {2047, 31}, {-1, -1}, {-64, -1}, {-65, -2}};
  for (const Case& c : cases) EXPECT_EQ(cell_of(c.position), c.cell) << c.position;
  EXPECT_EQ(cell_centre(0), 32);
  EXPECT_EQ(cell_centre(2), 160);
  EXPECT_EQ(cell_centre(31), 2016);
  EXPECT_EQ(cell_centre(-1), -32);
}

}  // namespace
