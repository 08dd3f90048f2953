// Grid-step quantities of a ray: step length per cell, distance to the first grid line,
// and FAR_DISTANCE for an axis the ray runs parallel to.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "math/angle_tables.h"
#include "math/grid_step.h"

namespace {

TEST(MathGridStep, StepLengthIsQuarterTurnOfUnitsOverComponent) {
  struct Case {
    Fixed16 d;
    int32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {65536, 16384},        // along the axis: 64 map units in 1/256 units
      {-65536, 16384},
      {46341, 23170},        // 45 degrees: 64 * sqrt(2) * 256, floored
      {-46341, 23170},
      {804, 1335499},        // the shallowest direction in the tables
      {1, 0x40000000},
      {0, FAR_DISTANCE},     // never crosses a line of this axis; no division
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(grid_step_length(c.d), c.expected) << c.d;
}

TEST(MathGridStep, FirstDistanceRunsToTheNextLineInTheRayDirection) {
  struct Case {
    int32_t p;
    Fixed16 d;
    int32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {160, 65536, 8192},      // mid-cell: half a cell either way
      {160, -65536, 8192},
      {128, 65536, 16384},     // on a line going up: the whole cell
      {128, -65536, 0},        // on a line going down: the line itself
      {100, 46341, 10136},     // 28 units * 23170 >> 6
      {100, -46341, 13033},    // 36 units * 23170 >> 6
      {128, 1, 0x40000000},    // 64 * 2^30 needs the 64-bit product
      {-10, 65536, 2560},      // left of the map the cell is -1: 10 units to go
      {-10, -65536, 13824},    // and 54 units back to -64
      {160, 0, FAR_DISTANCE},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p " << c.p << ", d " << c.d);
    EXPECT_EQ(grid_first_distance(c.p, c.d, grid_step_length(c.d)), c.expected);
  }
}

// A ray along +x has d_y = 0: its y quantities are FAR_DISTANCE, and every distance a
// table direction can reach across the whole 32-cell map stays below that, so the
// parallel axis is never the nearer line.
TEST(MathGridStep, ParallelAxisNeverBeatsAnyTableDirection) {
  build_angle_tables();
  EXPECT_EQ(grid_step_length(sin_table[0]), FAR_DISTANCE);
  EXPECT_EQ(grid_first_distance(160, sin_table[0], grid_step_length(sin_table[0])), FAR_DISTANCE);
  for (int32_t a = 0; a < ANGLE_STEPS; ++a) {
    for (Fixed16 d : {cos_table[a], sin_table[a]}) {
      if (d == 0) continue;
      const int64_t step = grid_step_length(d);
      const int64_t across_map = grid_first_distance(63, d, static_cast<int32_t>(step)) + 32 * step;
      EXPECT_LT(across_map, FAR_DISTANCE) << "angle " << a << ", component " << d;
    }
  }
}

}  // namespace
