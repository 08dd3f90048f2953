// The entities' run-time state and behaviour: each EntityRecord's kind, health, state,
// timer, speed and sight range, decoded from its behaviour word when a level is
// installed, and the per-frame step in which enemies see, chase and strike the player,
// items are picked up, switches toggle, and a dead player restarts the start level.
#pragma once

#include <array>
#include <cstdint>

#include "level/entity_kinds.h"
#include "state/world_state.h"

// Enemy states; a switch uses 0 off and 1 on, an exploded barrel 3.
enum EntityStateValue : int32_t {
  ENTITY_IDLE = 0,
  ENTITY_CHASING = 1,
  ENTITY_DYING = 3,
};

namespace entity_detail {
constexpr std::array<int32_t, MAX_ENTITIES> filled(int32_t value) {
  std::array<int32_t, MAX_ENTITIES> a{};
  for (int32_t& v : a) v = value;
  return a;
}
}  // namespace entity_detail

// One entry per EntityRecord slot, the same index.
struct EntityState {
  std::array<int32_t, MAX_ENTITIES> kind = entity_detail::filled(KIND_DECORATION);
  std::array<int32_t, MAX_ENTITIES> health = entity_detail::filled(ENTITY_DEFAULT_HEALTH);
  std::array<int32_t, MAX_ENTITIES> state = entity_detail::filled(ENTITY_IDLE);
  std::array<int32_t, MAX_ENTITIES> timer =
      entity_detail::filled(0);  // attack count, then dying count
  std::array<int32_t, MAX_ENTITIES> speed = entity_detail::filled(ENTITY_DEFAULT_SPEED);
  std::array<int32_t, MAX_ENTITIES> sight_range = entity_detail::filled(ENTITY_DEFAULT_SIGHT);
};

extern EntityState entity_states;

// Rebuilds every entry from the installed EntityRecords: the behaviour word's bytes, or,
// for a word of 0, the kind that the texture slot implies.
void init_entity_states();

// The entity step of one frame (after the player step, before the weapons).
void update_entities();
