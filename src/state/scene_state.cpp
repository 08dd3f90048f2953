// Storage of the scene state and the end of playback.
#include "state/scene_state.h"

#include "math/int_ops.h"
#include "platform/platform.h"
#include "state/world_state.h"

SceneState scene;

void reset_scene_playback(SceneState& s) {
  s.scene_playing = 0;
  s.scene_pending = 0;
  s.subtitle_index = -1;
  s.subtitle_end = 0;
  s.fade_level = 0;
  s.scene_wait = 0;
  // Zero durations switch the interpolations off; their other fields keep old values.
  s.camera_move.duration = 0;
  s.camera_turn.duration = 0;
  s.fade_ramp.duration = 0;
}

void leave_scene() {
  // Same index as in check_walk_in_portal: (160, 160) is column 2, row 2, so 2 * 32 + 2 = 66.
  world.last_cell = cell_of(player.y) * MAP_SIZE + cell_of(player.x);
  platform_stop_sound();
}

void stop_scene() {
  reset_scene_playback(scene);
  leave_scene();
}
