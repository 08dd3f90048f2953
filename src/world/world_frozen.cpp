// is_world_frozen: everything that stops the world for a frame, in one test.
#include "world/world_frozen.h"

#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

int is_world_frozen() {
  return world.movement_blocked != 0 || stats.dead != 0 || scene.scene_playing != 0 ||
         scene.scene_pending != 0 || world.transition_state != 0 || input.paused != 0;
}
