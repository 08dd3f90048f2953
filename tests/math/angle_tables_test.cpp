// The trigonometry tables: their reference entries, and every entry of all four tables
// against a second computation that shares nothing with build_angle_tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "math/angle_tables.h"

namespace {

class MathAngleTables : public testing::Test {
 protected:
  static void SetUpTestSuite() { build_angle_tables(); }
};

TEST_F(MathAngleTables, ReferenceEntries) {
  struct Entry {
    const Fixed16* table;
    const char* name;
    int32_t index;
    int32_t expected;
  };
  // clang-format off
  const Entry entries[] = {
      {sin_table, "sin", 0, 0},          {sin_table, "sin", 1, 804},
      {sin_table, "sin", 32, 25080},     {sin_table, "sin", 45, 34380},
      {sin_table, "sin", 64, 46341},     {sin_table, "sin", 128, 65536},
      {sin_table, "sin", 256, 0},        {sin_table, "sin", 384, -65536},
      {cos_table, "cos", 0, 65536},      {cos_table, "cos", 1, 65531},
      {cos_table, "cos", 45, 55794},     {cos_table, "cos", 64, 46341},
      {cos_table, "cos", 128, 0},        {cos_table, "cos", 256, -65536},
      {cos_table, "cos", 320, -46341},   {cos_table, "cos", 384, 0},
      {column_angle, "column_angle", 0, -48},   {column_angle, "column_angle", 1, -48},
      {column_angle, "column_angle", 2, -48},   {column_angle, "column_angle", 3, -47},
      {column_angle, "column_angle", 159, 0},   {column_angle, "column_angle", 160, 0},
      {column_angle, "column_angle", 161, 0},   {column_angle, "column_angle", 314, 47},
      {column_angle, "column_angle", 317, 47},  {column_angle, "column_angle", 318, 48},
      {column_angle, "column_angle", 319, 48},
      {column_cos, "column_cos", 0, 54491},     {column_cos, "column_cos", 3, 54934},
      {column_cos, "column_cos", 160, 65536},   {column_cos, "column_cos", 317, 54934},
      {column_cos, "column_cos", 319, 54491},
  };
  // clang-format on
  for (const Entry& e : entries) {
    EXPECT_EQ(e.table[e.index], e.expected) << e.name << "[" << e.index << "]";
  }
}

// The ray offsets are lopsided by one column: -48 covers three columns on the left but
// +48 only two on the right, with 47 on the four before them.
TEST_F(MathAngleTables, ColumnOffsetsAreNotSymmetric) {
  EXPECT_EQ(column_angle[313], 46);
  for (int32_t c = 314; c <= 317; ++c) EXPECT_EQ(column_angle[c], 47) << c;
  EXPECT_EQ(column_angle[3], -47);
  EXPECT_EQ(column_angle[162], 1);
  EXPECT_EQ(column_angle[158], -1);
}

// Moving n units along an angle floors each axis, and any angle, negative or past a full
// turn, reads the tables after masking with 511.
TEST_F(MathAngleTables, ThreeUnitsAlongAnAngleFloorEachAxis) {
  struct Case {
    int32_t angle, dx, dy;
  };
  // clang-format off
  const Case cases[] = {
      {64, 2, 2},    {320, -3, -3},  {64 + 512, 2, 2}, {-192, -3, -3},
      {0, 3, 0},     {512, 3, 0},    {128, 0, 3},      {256, -3, 0},
      {384, 0, -3},  {-1, 2, -1},    {511 + 4, 2, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    const int32_t a = c.angle & ANGLE_MASK;
    EXPECT_EQ(fixed_mul_small(3, cos_table[a]), c.dx);
    EXPECT_EQ(fixed_mul_small(3, sin_table[a]), c.dy);
  }
}

// The second computation. It uses neither the C library's sin, cos or atan, nor double,
// nor the single-precision constants of the build, only the defining formulas:
// - sine and cosine are their Taylor series summed in long double, after bringing the
//   angle into [-pi, pi], and rounded by floor(v + 1/2);
// - a column's offset, the nearest whole step to atan(x) for its screen position x, is
//   counted instead: tan grows monotonically, so the offset is the number of half-step
//   boundaries (k + 1/2 steps) whose tangent lies below |x|, with the sign of x. The
//   tangents come from the same series, and tan(48 steps) is exact, not single precision;
// - column_cos is the cosine of that offset, computed, not looked up.
// So a fault in the library, the rounding, the constants or the loop of the build shows
// up here as a mismatched entry.
constexpr long double PI = 3.141592653589793238462643383279502884L;

long double series_sin(long double x) {
  long double term = x, sum = x;
  for (int32_t n = 1; n < 40; ++n) {
    term *= -x * x / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

long double series_cos(long double x) {
  long double term = 1, sum = 1;
  for (int32_t n = 1; n < 40; ++n) {
    term *= -x * x / ((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

// An angle step count as radians in [-pi, pi].
long double steps_to_radians(long double steps) {
  while (steps > 256) steps -= 512;
  return steps * PI / 256;
}

int32_t round_half_up(long double v) { return static_cast<int32_t>(std::floor(v + 0.5L)); }

long double tan_of_steps(long double steps) {
  const long double x = steps_to_radians(steps);
  return series_sin(x) / series_cos(x);
}

int32_t counted_column_offset(int32_t c) {
  const long double x = (c - 160) / 160.0L * tan_of_steps(48);
  const long double magnitude = x < 0 ? -x : x;
  int32_t steps = 0;
  while (tan_of_steps(steps + 0.5L) < magnitude) ++steps;
  return x < 0 ? -steps : steps;
}

TEST_F(MathAngleTables, WholeTablesMatchAnIndependentComputation) {
  for (int32_t i = 0; i < ANGLE_STEPS; ++i) {
    const long double x = steps_to_radians(i);
    const long double s = series_sin(x) * 65536;
    const long double c = series_cos(x) * 65536;
    EXPECT_EQ(sin_table[i], round_half_up(s)) << "sin_table[" << i << "]";
    EXPECT_EQ(cos_table[i], round_half_up(c)) << "cos_table[" << i << "]";
    // No value is near a half, so the rounding rule cannot decide any entry.
    EXPECT_GT(std::fabs(s - std::floor(s) - 0.5L), 0.009L) << "sin " << i;
    EXPECT_GT(std::fabs(c - std::floor(c) - 0.5L), 0.009L) << "cos " << i;
  }
  for (int32_t c = 0; c < VIEW_COLUMNS; ++c) {
    const int32_t offset = counted_column_offset(c);
    EXPECT_EQ(column_angle[c], offset) << "column_angle[" << c << "]";
    EXPECT_EQ(column_cos[c], round_half_up(series_cos(steps_to_radians(offset)) * 65536))
        << "column_cos[" << c << "]";
  }
}

}  // namespace
