// The use action, the use prompt, the walk-in portal test and portal activation.
#include "world/doors_portals.h"

#include "level/level_file.h"
#include "level/world_hooks.h"
#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "sound/game_sound.h"
#include "state/tile_map.h"
#include "state/world_state.h"

namespace {

// The first PortalRecord on the cell, or nullptr.
const PortalRecord* portal_at(int32_t column, int32_t row) {
  for (int32_t i = 0; i < world.portal_count; ++i) {
    const PortalRecord& p = world.portals[i];
    if (p.cell_x == column && p.cell_y == row) return &p;
  }
  return nullptr;
}

void activate(const PortalRecord& p) {
  activate_portal(p.level_name, p.dest_x, p.dest_y, p.dest_angle, p.fade);
}

}  // namespace

void cell_in_front(int32_t* column, int32_t* row) {
  const int32_t a = player.angle & ANGLE_MASK;
  *column = cell_of(wrap_add(fixed_mul_small(USE_DISTANCE, cos_table[a]), player.x));
  *row = cell_of(wrap_add(fixed_mul_small(USE_DISTANCE, sin_table[a]), player.y));
}

void use_action() {
  int32_t column, row;
  cell_in_front(&column, &row);
  const int32_t code = tile_at(column, row);
  // Doors toggle whatever stands in them and need no key.
  if (code == TILE_DOOR_CLOSED) {
    set_tile(column, row, TILE_DOOR_OPEN);
    world_door_toggled(TILE_DOOR_OPEN);
    play_sound_event_at(SOUND_DOOR_OPEN, cell_centre(column), cell_centre(row));
    return;
  }
  if (code == TILE_DOOR_OPEN) {
    set_tile(column, row, TILE_DOOR_CLOSED);
    world_door_toggled(TILE_DOOR_CLOSED);
    play_sound_event_at(SOUND_DOOR_CLOSE, cell_centre(column), cell_centre(row));
    return;
  }
  if (const PortalRecord* p = portal_at(column, row)) {
    activate(*p);
    return;
  }
  note_use_unanswered();  // unless a switch in reach takes the press
}

int32_t use_prompt() {
  int32_t column, row;
  cell_in_front(&column, &row);
  const int32_t code = tile_at(column, row);
  if (code == TILE_DOOR_CLOSED || code == TILE_DOOR_OPEN) return USE_PROMPT_DOOR;
  if (code == TILE_PORTAL) return USE_PROMPT_PORTAL;
  if (portal_at(column, row) != nullptr) return USE_PROMPT_PORTAL;
  return USE_PROMPT_NONE;
}

void check_walk_in_portal() {
  if (world.transition_state != TRANSITION_IDLE || world.portal_count == 0) return;
  const int32_t column = cell_of(player.x);
  const int32_t row = cell_of(player.y);
  const int32_t cell = wrap_add(wrap_mul(row, MAP_SIZE), column);
  // A portal fires once as the player's centre enters its cell, not again while it stays.
  if (cell == world.last_cell) return;
  world.last_cell = cell;
  if (const PortalRecord* p = portal_at(column, row)) activate(*p);
}

void activate_portal(const char* name, int32_t x, int32_t y, int32_t angle, int32_t fade) {
  if (world.transition_state != TRANSITION_IDLE) return;
  world.movement_blocked = 1;
  play_sound_event(SOUND_PORTAL);
  // At most 31 characters: a field of 32 bytes without a NUL loses its last byte.
  uint32_t n = 0;
  for (; n < PORTAL_NAME_SIZE - 1 && name[n] != 0; ++n) world.pending_level_name[n] = name[n];
  for (; n < PORTAL_NAME_SIZE; ++n) world.pending_level_name[n] = 0;
  world.pending_x = x;
  world.pending_y = y;
  world.pending_angle = angle;
  if (fade != 0) {
    world.transition_state = TRANSITION_FADING_OUT;
    world.transition_fade = 1;
    return;
  }
  load_pending_level();
}

void load_pending_level() {
  if (!load_level(world.pending_level_name, world.pending_x, world.pending_y,
                  world.pending_angle)) {
    // The level, the player and the entities stay exactly as they were.
    world.load_error_timer = LOAD_ERROR_FRAMES;
    return;
  }
  world_level_loaded(world.pending_level_name);
  // A change without a fade is complete now; a fading one when it has faded back in.
  if (world.transition_state == TRANSITION_IDLE) world_level_changed();
}
