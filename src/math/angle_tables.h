// The trigonometry tables, filled once at start-up and only read afterwards: sine and
// cosine over the 512 angle steps of a full turn, and each screen column's ray offset
// and the cosine of that offset.
#pragma once

#include <cstdint>

#include "math/fixed_point.h"

constexpr int32_t ANGLE_STEPS = 512;  // one full turn
constexpr int32_t ANGLE_MASK = 511;   // a & ANGLE_MASK reduces any angle, negative too
constexpr int32_t HALF_TURN = ANGLE_STEPS / 2;
constexpr int32_t VIEW_COLUMNS = 320;

// Index with (a & ANGLE_MASK): cos_table gives the x, sin_table the y of a direction.
extern Fixed16 sin_table[ANGLE_STEPS];
extern Fixed16 cos_table[ANGLE_STEPS];
// Angle offset (-48..48 steps) of the ray through each screen column, and its cosine,
// which turns a distance along that ray into a perpendicular one.
extern int32_t column_angle[VIEW_COLUMNS];
extern Fixed16 column_cos[VIEW_COLUMNS];

// Fills all four tables. The only floating point in the engine; once per process.
void build_angle_tables();
