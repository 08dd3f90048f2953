// begin_scene and step_scene: the script runs on the scene clock, with the camera, subtitle,
// sound and fade interpolated frame by frame; start_scene and update_scene run them on the
// game's scene with the player as the camera.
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

void advance_interpolators(SceneState& s, const SceneCamera& camera) {
  CameraMove& move = s.camera_move;
  if (move.duration != 0) {
    move.elapsed += 1;
    camera.x = interpolate(move.start_x, move.target_x, move.elapsed, move.duration);
    camera.y = interpolate(move.start_y, move.target_y, move.elapsed, move.duration);
    if (move.elapsed >= move.duration) move.duration = 0;
  }
  CameraTurn& turn = s.camera_turn;
  if (turn.duration != 0) {
    turn.elapsed += 1;
    const int64_t step = static_cast<int64_t>(turn.delta) * turn.elapsed / turn.duration;
    camera.angle = static_cast<int32_t>((turn.start + step) & ANGLE_MASK);
    if (turn.elapsed >= turn.duration) turn.duration = 0;
  }
  FadeRamp& ramp = s.fade_ramp;
  if (ramp.duration != 0) {
    ramp.elapsed += 1;
    s.fade_level = interpolate(ramp.start, ramp.target, ramp.elapsed, ramp.duration);
    if (ramp.elapsed >= ramp.duration) ramp.duration = 0;
  }
}

// The end of playback: the state reset, then the world told.
void stop(SceneState& s, const SceneActions& a) {
  reset_scene_playback(s);
  if (a.stopped != nullptr) a.stopped(a.context);
}

enum EventResult { EVENT_NEXT, EVENT_HOLD, EVENT_RETURN };

EventResult run_event(SceneState& s, const SceneCamera& camera, const SceneActions& a,
                      const SceneEvent& e) {
  switch (e.type) {
    case SCENE_WAIT:
      s.scene_wait = e.arg1;
      return s.scene_wait != 0 ? EVENT_HOLD : EVENT_NEXT;
    case SCENE_MOVE_CAMERA:
      s.camera_move = CameraMove{camera.x, camera.y, e.arg1, e.arg2, e.arg3, 0};
      if (e.arg3 == 0) {  // camera moves make no collision tests
        camera.x = e.arg1;
        camera.y = e.arg2;
      }
      return EVENT_NEXT;
    case SCENE_TURN_CAMERA: {
      // The shorter way round; an exact half turn goes the negative way.
      const int32_t delta = ((e.arg1 - camera.angle + HALF_TURN) & ANGLE_MASK) - HALF_TURN;
      s.camera_turn = CameraTurn{camera.angle, delta, e.arg2, 0};
      if (e.arg2 == 0) camera.angle = e.arg1 & ANGLE_MASK;
      return EVENT_NEXT;
    }
    case SCENE_SHOW_SUBTITLE:
      s.subtitle_index = e.arg1;
      s.subtitle_end = e.arg2 != 0 ? s.scene_clock + e.arg2 : 0;
      return EVENT_NEXT;
    case SCENE_HIDE_SUBTITLE:
      s.subtitle_index = -1;
      s.subtitle_end = 0;
      return EVENT_NEXT;
    case SCENE_PLAY_SOUND:
      if (e.arg1 == -1) {
        if (a.stop_sound != nullptr) a.stop_sound(a.context);
      } else if (e.arg1 >= 0 && e.arg1 < s.scene_text_count) {
        if (a.play_sound != nullptr) a.play_sound(a.context, e.arg1, e.flags & 1);
      }
      return EVENT_NEXT;
    case SCENE_SET_FADE:
      s.fade_ramp = FadeRamp{s.fade_level, e.arg1, e.arg2, 0};
      if (e.arg2 == 0) s.fade_level = e.arg1;
      return EVENT_NEXT;
    case SCENE_ENTER_PORTAL: {
      const int32_t fade = s.fade_level;
      stop(s, a);
      if (a.enter_portal != nullptr) a.enter_portal(a.context, e.arg1, fade);
      return EVENT_RETURN;
    }
    default:  // end_scene, and any type the loader would not have let through
      stop(s, a);
      return EVENT_RETURN;
  }
}

// --- The game's actions ---------------------------------------------------------------

void game_stopped(void*) { leave_scene(); }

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
void game_play_sound(void*, int32_t text_index, int32_t loop) {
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

void game_stop_sound(void*) { platform_stop_sound(); }

void game_enter_portal(void*, int32_t portal, int32_t fade) {
  if (portal < 0 || portal >= world.portal_count) return;
  if (scene_hooks.enter_portal != nullptr) scene_hooks.enter_portal(world.portals[portal]);
  // A scene that has faded to black goes on into the level change without a flash.
  if (world.transition_state == TRANSITION_FADING_OUT &&
      static_cast<uint32_t>(fade) > static_cast<uint32_t>(world.transition_fade)) {
    world.transition_fade = fade;
  }
}

constexpr SceneActions GAME_ACTIONS = {nullptr, game_stopped, game_play_sound, game_stop_sound,
                                       game_enter_portal};

}  // namespace

int begin_scene(SceneState& s, const SceneActions& actions) {
  s.scene_pending = 0;
  if (s.scene_event_count == 0) return 0;
  stop(s, actions);
  s.scene_clock = 0;
  s.scene_next = 0;
  s.scene_playing = 1;
  return 1;
}

void step_scene(SceneState& s, const SceneCamera& camera, const SceneActions& actions) {
  advance_interpolators(s, camera);
  if (s.subtitle_end != 0 && s.scene_clock >= s.subtitle_end) {
    s.subtitle_index = -1;
    s.subtitle_end = 0;
  }
  bool holding = false;
  if (s.scene_wait != 0) {
    s.scene_wait -= 1;
    holding = s.scene_wait != 0;
  }
  // Every event whose time has come runs this frame, in file order, until a wait holds.
  while (!holding && s.scene_next < s.scene_event_count &&
         s.scene_events[s.scene_next].time <= s.scene_clock) {
    const SceneEvent& e = s.scene_events[s.scene_next];
    s.scene_next += 1;
    const EventResult result = run_event(s, camera, actions, e);
    if (result == EVENT_RETURN) return;
    holding = result == EVENT_HOLD;
  }
  s.scene_clock += 1;
}

int start_scene() { return begin_scene(scene, GAME_ACTIONS); }

void update_scene() {
  step_scene(scene, SceneCamera{player.x, player.y, player.angle}, GAME_ACTIONS);
}
