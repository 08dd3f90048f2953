// Storage of the trigonometry tables and the one floating-point pass that fills them.
#include "math/angle_tables.h"

#include <cmath>
#include <numbers>

Fixed16 sin_table[ANGLE_STEPS];
Fixed16 cos_table[ANGLE_STEPS];
int32_t column_angle[VIEW_COLUMNS];
Fixed16 column_cos[VIEW_COLUMNS];

namespace {

// tan(48 steps), the tangent of half the 96-step field of view, and 256 / pi, both as
// the single-precision values the tables were first made with, widened to double. No
// column lies close to a half step, so the exact values would give the same table.
constexpr double HALF_VIEW_TAN = 0.6681786179542542;
constexpr double STEPS_PER_RADIAN = 81.4873275756836;

int32_t nearest(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

void build_angle_tables() {
  for (int32_t i = 0; i < ANGLE_STEPS; ++i) {
    const double angle = i * std::numbers::pi / 256.0;
    cos_table[i] = nearest(std::cos(angle) * 65536.0);
    sin_table[i] = nearest(std::sin(angle) * 65536.0);
  }
  for (int32_t c = 0; c < VIEW_COLUMNS; ++c) {
    const double x = static_cast<double>(c - 160) / 160.0 * HALF_VIEW_TAN;
    column_angle[c] = nearest(std::atan(x) * STEPS_PER_RADIAN);
    column_cos[c] = cos_table[column_angle[c] & ANGLE_MASK];
  }
}
