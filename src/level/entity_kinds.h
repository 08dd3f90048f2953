// The entity kinds, the behaviour word that gives an entity its kind, health, speed and
// sight range, and the kind a texture slot gives an entity whose behaviour word is 0.
// Header only: the game, the level tools and the editor read and write the word with it.
#pragma once

#include <cstdint>

#include "assets/texture_bank.h"

enum EntityKind : int32_t {
  KIND_DECORATION = 0,
  KIND_ENEMY = 1,
  KIND_MEDKIT = 2,
  KIND_AMMO_PACK = 3,
  KIND_KEY = 4,
  KIND_SWITCH = 5,
  KIND_BARREL = 6,
};

// The kind of an entity whose behaviour word is 0, from its texture slot.
constexpr int32_t kind_of_texture(uint32_t texture) {
  switch (texture) {
    case TEXTURE_SLOT_BARREL:
      return KIND_BARREL;
    case TEXTURE_SLOT_ENEMY:
      return KIND_ENEMY;
    case TEXTURE_SLOT_MEDKIT:
      return KIND_MEDKIT;
    case TEXTURE_SLOT_AMMO_PACK:
      return KIND_AMMO_PACK;
    default:
      return KIND_DECORATION;
  }
}

// What a behaviour byte of 0 gives an entity of any kind.
constexpr int32_t ENTITY_DEFAULT_HEALTH = 100;
constexpr int32_t ENTITY_DEFAULT_SPEED = 2;    // map units per frame
constexpr int32_t ENTITY_DEFAULT_SIGHT = 384;  // map units, 6 cells

// The behaviour word, a byte each from the lowest: the kind, the health, the speed and the
// sight range in cells. A byte of 0 keeps the kind's default; a word of 0 lets the texture
// slot decide the kind.
struct EntityBehaviour {
  uint32_t kind = 0;
  uint32_t health = 0;
  uint32_t speed = 0;
  uint32_t sight_cells = 0;
};

constexpr EntityBehaviour decode_behaviour(uint32_t word) {
  return EntityBehaviour{word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF, word >> 24};
}

// Each field's low byte.
constexpr uint32_t encode_behaviour(const EntityBehaviour& b) {
  return (b.kind & 0xFF) | (b.health & 0xFF) << 8 | (b.speed & 0xFF) << 16 |
         (b.sight_cells & 0xFF) << 24;
}

// The kind of an entity with this behaviour word and texture slot.
constexpr int32_t entity_kind(uint32_t behaviour, uint32_t texture) {
  return behaviour == 0 ? kind_of_texture(texture) : static_cast<int32_t>(behaviour & 0xFF);
}
