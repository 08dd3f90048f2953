// start_scene and update_scene: the script runs on the scene clock, with the camera (the
// player's own position and angle), subtitle, sound and fade interpolated frame by frame.
#include "scenes/scene_playback.h"

#include <cstdio>
#include <cstring>

#include "math/angle_tables.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "sound/game_sound.h"
#include "state/scene_state.h"
#include "state/world_state.h"

SceneHooks scene_hooks;

namespace {

// start + (target - start) * elapsed / duration, with a 64-bit product and a division that
// truncates toward zero; exact at elapsed == duration.
int32_t interpolate(int32_t start, int32_t target, int32_t elapsed, int32_t duration) {
  const int64_t span = static_cast<int64_t>(target) - start;
  return static_cast<int32_t>(start + span * elapsed / duration);
}

void advance_interpolators() {
  CameraMove& move = scene.camera_move;
  if (move.duration != 0) {
    move.elapsed += 1;
    player.x = interpolate(move.start_x, move.target_x, move.elapsed, move.duration);
    player.y = interpolate(move.start_y, move.target_y, move.elapsed, move.duration);
    if (move.elapsed >= move.duration) move.duration = 0;
  }
  CameraTurn& turn = scene.camera_turn;
  if (turn.duration != 0) {
    turn.elapsed += 1;
    const int64_t step = static_cast<int64_t>(turn.delta) * turn.elapsed / turn.duration;
    player.angle = static_cast<int32_t>((turn.start + step) & ANGLE_MASK);
    if (turn.elapsed >= turn.duration) turn.duration = 0;
  }
  FadeRamp& ramp = scene.fade_ramp;
  if (ramp.duration != 0) {
    ramp.elapsed += 1;
    scene.fade_level = interpolate(ramp.start, ramp.target, ramp.elapsed, ramp.duration);
    if (ramp.elapsed >= ramp.duration) ramp.duration = 0;
  }
}

// One line on standard error: which sound file was tried and why it does not play.
void report_silent_sound(const char* path) {
  char host[PLATFORM_SOUND_FILE_SIZE];
  if (!host_path(path, host, sizeof host)) std::snprintf(host, sizeof host, "%s", path);
  char line[400];
  std::snprintf(line, sizeof line, "murov: the sound %s does not play: %s", host,
                platform_sound_failure_text(platform_sound_failure()));
  platform_print_error(line);
}

// "assets\sounds\" + the SceneText, played asynchronously; a missing file plays nothing
// and says so on standard error.
void play_scene_sound(int32_t text_index, int32_t loop) {
  char path[96];  // the folder's 14 characters, a name of at most 63, the NUL
  const uint32_t prefix = static_cast<uint32_t>(std::strlen(SCENE_SOUND_FOLDER));
  std::memcpy(path, SCENE_SOUND_FOLDER, prefix);
  const char* name = scene.scene_texts[text_index].text;
  uint32_t n = 0;
  // The loader accepts sound names of at most 63 characters.
  for (; n < 63 && name[n] != 0; ++n) path[prefix + n] = name[n];
  path[prefix + n] = 0;
  if (!platform_play_sound(path, loop)) {
    report_silent_sound(path);
    return;
  }
  log_sound_start(SOUND_SCENE_CHANNEL, name, heard_volume(SOUND_KIND_SCENE, 100), 0);
}

enum EventResult { EVENT_NEXT, EVENT_HOLD, EVENT_RETURN };

EventResult run_event(const SceneEvent& e) {
  switch (e.type) {
    case SCENE_WAIT:
      scene.scene_wait = e.arg1;
      return scene.scene_wait != 0 ? EVENT_HOLD : EVENT_NEXT;
    case SCENE_MOVE_CAMERA:
      scene.camera_move = CameraMove{player.x, player.y, e.arg1, e.arg2, e.arg3, 0};
      if (e.arg3 == 0) {  // camera moves make no collision tests
        player.x = e.arg1;
        player.y = e.arg2;
      }
      return EVENT_NEXT;
    case SCENE_TURN_CAMERA: {
      // The shorter way round; an exact half turn goes the negative way.
      const int32_t delta = ((e.arg1 - player.angle + HALF_TURN) & ANGLE_MASK) - HALF_TURN;
      scene.camera_turn = CameraTurn{player.angle, delta, e.arg2, 0};
      if (e.arg2 == 0) player.angle = e.arg1 & ANGLE_MASK;
      return EVENT_NEXT;
    }
    case SCENE_SHOW_SUBTITLE:
      scene.subtitle_index = e.arg1;
      scene.subtitle_end = e.arg2 != 0 ? scene.scene_clock + e.arg2 : 0;
      return EVENT_NEXT;
    case SCENE_HIDE_SUBTITLE:
      scene.subtitle_index = -1;
      scene.subtitle_end = 0;
      return EVENT_NEXT;
    case SCENE_PLAY_SOUND:
      if (e.arg1 == -1) {
        platform_stop_sound();
      } else if (e.arg1 >= 0 && e.arg1 < scene.scene_text_count) {
        play_scene_sound(e.arg1, e.flags & 1);
      }
      return EVENT_NEXT;
    case SCENE_SET_FADE:
      scene.fade_ramp = FadeRamp{scene.fade_level, e.arg1, e.arg2, 0};
      if (e.arg2 == 0) scene.fade_level = e.arg1;
      return EVENT_NEXT;
    case SCENE_ENTER_PORTAL: {
      const int32_t fade = scene.fade_level;
      stop_scene();
      if (e.arg1 >= 0 && e.arg1 < world.portal_count) {
        const PortalRecord& p = world.portals[e.arg1];
        if (scene_hooks.enter_portal != nullptr) scene_hooks.enter_portal(p);
        // A scene that has faded to black goes on into the level change without a flash.
        if (world.transition_state == TRANSITION_FADING_OUT &&
            static_cast<uint32_t>(fade) > static_cast<uint32_t>(world.transition_fade)) {
          world.transition_fade = fade;
        }
      }
      return EVENT_RETURN;
    }
    default:  // end_scene, and any type the loader would not have let through
      stop_scene();
      return EVENT_RETURN;
  }
}

}  // namespace

int start_scene() {
  scene.scene_pending = 0;
  if (scene.scene_event_count == 0) return 0;
  stop_scene();
  scene.scene_clock = 0;
  scene.scene_next = 0;
  scene.scene_playing = 1;
  return 1;
}

void update_scene() {
  advance_interpolators();
  if (scene.subtitle_end != 0 && scene.scene_clock >= scene.subtitle_end) {
    scene.subtitle_index = -1;
    scene.subtitle_end = 0;
  }
  bool holding = false;
  if (scene.scene_wait != 0) {
    scene.scene_wait -= 1;
    holding = scene.scene_wait != 0;
  }
  // Every event whose time has come runs this frame, in file order, until a wait holds.
  while (!holding && scene.scene_next < scene.scene_event_count &&
         scene.scene_events[scene.scene_next].time <= scene.scene_clock) {
    const SceneEvent& e = scene.scene_events[scene.scene_next];
    scene.scene_next += 1;
    const EventResult result = run_event(e);
    if (result == EVENT_RETURN) return;
    holding = result == EVENT_HOLD;
  }
  scene.scene_clock += 1;
}
