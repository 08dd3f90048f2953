// The scene stepped one frame at a time, with the game's integer interpolation.
#include "murov_edit/model/scene_timeline.h"

#include "level/level_file.h"
#include "math/angle_tables.h"

namespace {

int32_t interpolate(int32_t start, int32_t target, int32_t elapsed, int32_t duration) {
  const int64_t span = static_cast<int64_t>(target) - start;
  return static_cast<int32_t>(start + span * elapsed / duration);
}

void stop(SceneTimeline& t) {
  t.playing = false;
  t.subtitle = -1;
  t.subtitle_end = 0;
  t.fade = 0;
  t.wait = 0;
  t.move_frames = t.turn_frames = t.fade_frames = 0;
}

// Runs one event; false when the scene ends with it.
bool run_event(SceneTimeline& t, const SceneEvent& e, int32_t index, bool& hold) {
  switch (e.type) {
    case SCENE_WAIT:
      t.wait = e.arg1;
      hold = t.wait != 0;
      return true;
    case SCENE_MOVE_CAMERA:
      t.move_start_x = t.x;
      t.move_start_y = t.y;
      t.move_x = e.arg1;
      t.move_y = e.arg2;
      t.move_frames = e.arg3;
      t.move_elapsed = 0;
      t.last_event = index;
      if (e.arg3 == 0) {
        t.x = e.arg1;
        t.y = e.arg2;
      }
      return true;
    case SCENE_TURN_CAMERA:
      t.turn_start = t.angle;
      t.turn_delta = ((e.arg1 - t.angle + HALF_TURN) & ANGLE_MASK) - HALF_TURN;
      t.turn_frames = e.arg2;
      t.turn_elapsed = 0;
      if (e.arg2 == 0) t.angle = e.arg1 & ANGLE_MASK;
      return true;
    case SCENE_SHOW_SUBTITLE:
      t.subtitle = e.arg1;
      t.subtitle_end = e.arg2 != 0 ? t.clock + e.arg2 : 0;
      return true;
    case SCENE_HIDE_SUBTITLE:
      t.subtitle = -1;
      t.subtitle_end = 0;
      return true;
    case SCENE_PLAY_SOUND:
      return true;
    case SCENE_SET_FADE:
      t.fade_start = t.fade;
      t.fade_target = e.arg1;
      t.fade_frames = e.arg2;
      t.fade_elapsed = 0;
      if (e.arg2 == 0) t.fade = e.arg1;
      return true;
    default:  // end_scene, enter_portal and types the loader refuses
      stop(t);
      return false;
  }
}

}  // namespace

bool start_timeline(SceneTimeline& t, const LevelData& level, int32_t x, int32_t y, int32_t angle) {
  t = SceneTimeline{};
  t.x = x;
  t.y = y;
  t.angle = angle & ANGLE_MASK;
  t.playing = !level.events.empty();
  return t.playing;
}

void step_timeline(SceneTimeline& t, const LevelData& level) {
  if (!t.playing) return;
  if (t.move_frames != 0) {
    t.move_elapsed += 1;
    t.x = interpolate(t.move_start_x, t.move_x, t.move_elapsed, t.move_frames);
    t.y = interpolate(t.move_start_y, t.move_y, t.move_elapsed, t.move_frames);
    if (t.move_elapsed >= t.move_frames) t.move_frames = 0;
  }
  if (t.turn_frames != 0) {
    t.turn_elapsed += 1;
    const int64_t step = static_cast<int64_t>(t.turn_delta) * t.turn_elapsed / t.turn_frames;
    t.angle = static_cast<int32_t>((t.turn_start + step) & ANGLE_MASK);
    if (t.turn_elapsed >= t.turn_frames) t.turn_frames = 0;
  }
  if (t.fade_frames != 0) {
    t.fade_elapsed += 1;
    t.fade = interpolate(t.fade_start, t.fade_target, t.fade_elapsed, t.fade_frames);
    if (t.fade_elapsed >= t.fade_frames) t.fade_frames = 0;
  }
  if (t.subtitle_end != 0 && t.clock >= t.subtitle_end) {
    t.subtitle = -1;
    t.subtitle_end = 0;
  }
  bool hold = false;
  if (t.wait != 0) {
    t.wait -= 1;
    hold = t.wait != 0;
  }
  const int32_t count = static_cast<int32_t>(level.events.size());
  while (!hold && t.next < count && level.events[static_cast<size_t>(t.next)].time <= t.clock) {
    const int32_t index = t.next++;
    if (!run_event(t, level.events[static_cast<size_t>(index)], index, hold)) return;
  }
  t.clock += 1;
  // A script without an end: over once every event has run and nothing moves any more.
  if (t.next >= count && t.wait == 0 && t.move_frames == 0 && t.turn_frames == 0 &&
      t.fade_frames == 0 && t.subtitle_end == 0) {
    t.playing = false;
  }
}
