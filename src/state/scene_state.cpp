// Storage of the scene state and the end of playback.
#include "state/scene_state.h"

#include "math/int_ops.h"
#include "platform/platform.h"
#include "state/world_state.h"

SceneState scene;

void stop_scene() {
  scene.scene_playing = 0;
  scene.scene_pending = 0;
  scene.subtitle_index = -1;
  scene.subtitle_end = 0;
  scene.fade_level = 0;
  scene.scene_wait = 0;
  scene.camera_move.duration = 0;
  scene.camera_turn.duration = 0;
  scene.fade_ramp.duration = 0;
  world.last_cell = cell_of(player.y) * MAP_SIZE + cell_of(player.x);
  platform_stop_sound();
}
