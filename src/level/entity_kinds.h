// The entity kinds, and the kind a texture slot gives an entity whose behaviour word is 0.
// Header only: the level tools check sources against the same rule without linking the
// game.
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
