// Weapons and combat: the per-frame countdown of the combat timers, the trigger, the
// hit-scan that finds the one target a shot hits, and the damage it does, including the
// barrel blast that hurts enemies and the player around it.
#pragma once

#include <cstdint>

// The weapon step of one frame (after the entity step).
void update_weapons();

// Distance from the player to the first blocking cell along the view direction, in map
// units times 256; 0 when the player stands in a blocking cell.
int32_t cast_wall_ray();
