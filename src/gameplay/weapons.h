// Weapons and combat: the per-frame countdown of the combat timers, the trigger, the
// hit-scan that finds the one target a shot hits, and the damage it does, including the
// barrel blast that hurts enemies and the player around it.
#pragma once

#include <cstdint>

struct WeaponSpec {
  int32_t ammo_per_shot;
  int32_t cooldown;      // frames until the next shot
  int32_t flash_frames;  // muzzle_flash_timer, the weapon view's attack pose
  int32_t reach;         // map units ahead; 999999 is limited only by walls
  int32_t damage;
  int32_t hit_width;     // half-width of the hit at sprite scale 1.0, map units
  int32_t flash_light;   // 1: the shot lights the muzzle-flash light
};

// The weapon that current_weapon selects: 0 the knife, 2 the shotgun, any other the pistol.
const WeaponSpec& weapon_spec(int32_t current_weapon);

// The weapon step of one frame (after the entity step).
void update_weapons();

// Distance from the player to the first blocking cell along the view direction, in map
// units times 256; 0 when the player stands in a blocking cell.
int32_t cast_wall_ray();
