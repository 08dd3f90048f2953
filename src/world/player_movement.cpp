// update_player: scenes take the frame first; otherwise the player turns, uses what is in
// front, then moves x before y, each axis tested at one point collision_radius ahead of the
// new centre on that axis and level with the centre on the other. Corners are not tested,
// and a blocked axis does not stop the other, so the player slides along walls.
#include "world/player_movement.h"

#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "scenes/scene_playback.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "world/doors_portals.h"
#include "world/world_frozen.h"

namespace {

// The player may step into portal cells although their walls stop enemies and shots.
int passable_for_player(int32_t code) { return code == TILE_PORTAL || !is_solid_tile(code); }

// The probe cell ahead of `next` on the axis of motion; `delta` gives the direction.
int32_t probe_cell(int32_t next, int32_t delta) {
  const int32_t r = player.collision_radius;
  return cell_of(delta < 0 ? wrap_sub(next, r) : wrap_add(next, r));
}

// Adds (sign 1) or subtracts (sign -1) speed units along angle a to (dx, dy). Each
// component is floored before the sign applies, so walking back is not the exact mirror
// of walking forward at angles off the axes.
void add_direction(int32_t a, int32_t speed, int32_t sign, int32_t& dx, int32_t& dy) {
  dx = wrap_add(dx, sign * fixed_mul_small(speed, cos_table[a & ANGLE_MASK]));
  dy = wrap_add(dy, sign * fixed_mul_small(speed, sin_table[a & ANGLE_MASK]));
}

void move_player() {
  const int32_t speed = input.run_held ? player.run_speed : player.walk_speed;
  const int32_t a = player.angle & ANGLE_MASK;
  int32_t dx = 0, dy = 0;
  if (input.move_forward) add_direction(a, speed, 1, dx, dy);
  if (input.move_backward) add_direction(a, speed, -1, dx, dy);
  // The sum is not normalised: forward and sideways together is faster than either alone.
  if (input.strafe_left) add_direction(player.angle - 128, speed, 1, dx, dy);
  if (input.strafe_right) add_direction(player.angle + 128, speed, 1, dx, dy);
  if (dx == 0 && dy == 0) return;

  const int32_t nx = wrap_add(player.x, dx);
  if (passable_for_player(tile_at(probe_cell(nx, dx), cell_of(player.y)))) player.x = nx;
  const int32_t ny = wrap_add(player.y, dy);
  if (passable_for_player(tile_at(cell_of(player.x), probe_cell(ny, dy)))) player.y = ny;
}

// Everything up to the walk-in test; returns early whenever the player may not act.
void act() {
  if (input.paused != 0 || stats.dead != 0 || world.transition_state != TRANSITION_IDLE) return;
  if (scene.scene_pending != 0) start_scene();
  if (input.scene_pressed && scene.scene_playing == 0) start_scene();
  if (scene.scene_playing != 0) {
    if (input.skip_pressed) {
      stop_scene();
    } else {
      update_scene();
    }
    return;
  }

  world.movement_blocked = 0;
  if (input.turn_left) player.angle = (player.angle - player.turn_speed) & ANGLE_MASK;
  if (input.turn_right) player.angle = (player.angle + player.turn_speed) & ANGLE_MASK;
  player.angle = wrap_add(player.angle, input.mouse_turn) & ANGLE_MASK;

  if (input.use_pressed) {
    use_action();
    // A portal was activated: the player does not move this frame.
    if (world.transition_state != TRANSITION_IDLE || world.movement_blocked == 1) return;
  }
  move_player();
}

}  // namespace

void update_player() {
  world.movement_blocked = 1;
  act();
  if (!is_world_frozen()) check_walk_in_portal();
}
