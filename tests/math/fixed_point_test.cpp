// Fixed16 products and the distance estimate: floors toward minus infinity, the 64-bit
// product against the 32-bit one, wrap of the kept low bits, and the estimate's cases.
#include <gtest/gtest.h>

#include <cstdint>

#include "math/fixed_point.h"

namespace {

TEST(MathFixedPoint, FixedMulFloorsAndKeepsLowThirtyTwoBits) {
  struct Case {
    int32_t a, b;
    Fixed16 expected;
  };
  const Case cases[] = {
      {65536, 65536, 65536},  // 1.0 * 1.0
      {-65536, 65536, -65536},
      {-65536, -65536, 65536},
      {46341, 46341, 32768},    // cos(45)^2 = 0.5
      {-98304, 43691, -65537},  // -1.5 * 0.66667 = -1.00001, floored
      {98304, -43691, -65537},
      {1, 1, 0},    // 1/65536 of a unit floors to 0 ...
      {-1, 1, -1},  // ... and its negative to -1
      {32768, 1, 0},
      {-32768, 1, -1},
      {1 << 20, 1 << 20, 1 << 24},  // 16.0 * 16.0: needs the 64-bit product
      {INT32_MIN, 65536, INT32_MIN},
      {INT32_MIN, -1, 32768},
      {INT32_MAX, 131072, -2},  // 65536.0 * 2.0 wraps in the kept bits
      {INT32_MAX, INT32_MAX, -65536},
      {INT32_MIN, INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b);
    EXPECT_EQ(fixed_mul(c.a, c.b), c.expected);
  }
}

TEST(MathFixedPoint, SmallTimesDirectionFloorsWithThirtyTwoBitProduct) {
  struct Case {
    int32_t n;
    Fixed16 f;
    int32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {3, 46341, 2},       // 3 units at 45 degrees: +2
      {3, -46341, -3},     // at 225 degrees: -3, the floor is not symmetric
      {60, 65536, 60},
      {60, -65536, -60},
      {6, 0, 0},
      {-1, 1, -1},
      {65536, 65536, 0},   // the 32-bit product wraps to 0 where fixed_mul gives 65536
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " * " << c.f);
    EXPECT_EQ(fixed_mul_small(c.n, c.f), c.expected);
  }
}

TEST(MathFixedPoint, ApproxDistanceIsLargerPlusThreeEighthsOfSmaller) {
  struct Case {
    int32_t dx, dy;
    uint32_t expected;
  };
  const Case cases[] = {
      {64, 0, 64},
      {100, 100, 137},
      {3, 5, 6},
      {5, 3, 6},
      {-7, 1, 7},
      {0, 0, 0},
      {-64, 0, 64},
      {0, -64, 64},
      {-100, -100, 137},
      {8, 8, 11},
      {2, 2, 2},                            // 3/8 of 2 floors to 0
      {INT32_MIN, 0, 0x80000000u},          // magnitude taken unsigned
      {INT32_MIN, INT32_MIN, 0x90000000u},  // small * 3 wraps in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.dx << ", " << c.dy << ")");
    EXPECT_EQ(approx_distance(c.dx, c.dy), c.expected);
  }
}

}  // namespace
