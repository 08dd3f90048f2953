// The camera's flight on the game's own movement numbers.
#include "murov_edit/model/camera_flight.h"

#include <algorithm>

#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "state/world_state.h"

namespace {

// The game's tables, built once: the editor's other users build them too, which is
// harmless, since the tables come out the same.
void ensure_tables() {
  static bool built = false;
  if (!built) build_angle_tables();
  built = true;
}

// As the game's walk: each component floored before the sign applies.
void add_direction(uint32_t angle, int32_t speed, int32_t sign, int32_t& dx, int32_t& dy) {
  dx += sign * fixed_mul_small(speed, cos_table[angle & ANGLE_MASK]);
  dy += sign * fixed_mul_small(speed, sin_table[angle & ANGLE_MASK]);
}

}  // namespace

void fly_one_frame(PreviewView& v, const FlightKeys& k) {
  ensure_tables();
  const Player game{};  // the speeds a new game's player has
  if (k.turn_left) v.angle = (v.angle - static_cast<uint32_t>(game.turn_speed)) & ANGLE_MASK;
  if (k.turn_right) v.angle = (v.angle + static_cast<uint32_t>(game.turn_speed)) & ANGLE_MASK;
  const int32_t speed = k.run ? game.run_speed : game.walk_speed;
  int32_t dx = 0, dy = 0;
  if (k.forward) add_direction(v.angle, speed, 1, dx, dy);
  if (k.back) add_direction(v.angle, speed, -1, dx, dy);
  if (k.left) add_direction(v.angle - 128, speed, 1, dx, dy);
  if (k.right) add_direction(v.angle + 128, speed, 1, dx, dy);
  v.x = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(v.x) + dx, 0, 2047));
  v.y = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(v.y) + dy, 0, 2047));
}
