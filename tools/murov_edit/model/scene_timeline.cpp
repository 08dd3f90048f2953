// The editor's scene view on the game's scene playback: the actions note what the game
// would do with its sounds and portals.
#include "murov_edit/model/scene_timeline.h"

#include <algorithm>
#include <cstring>

#include "math/angle_tables.h"
#include "scenes/scene_playback.h"

namespace {

SceneTimeline& timeline(void* context) { return *static_cast<SceneTimeline*>(context); }

void stopped(void* context) {
  SceneTimeline& t = timeline(context);
  t.sound = -1;
  t.sound_loop = false;
}

void play_sound(void* context, int32_t text, int32_t loop) {
  SceneTimeline& t = timeline(context);
  t.sound = text;
  t.sound_loop = loop != 0;
}

void stop_sound(void* context) { stopped(context); }

void enter_portal(void* context, int32_t portal, int32_t) { timeline(context).portal = portal; }

SceneActions actions_of(SceneTimeline& t) {
  return SceneActions{&t, stopped, play_sound, stop_sound, enter_portal};
}

// Once every event has run and nothing is under way, a script without an end has nothing
// more to show (the game would hold its last frame until the player skips).
bool settled(const SceneState& s) {
  return s.scene_next >= s.scene_event_count && s.scene_wait == 0 && s.camera_move.duration == 0 &&
         s.camera_turn.duration == 0 && s.fade_ramp.duration == 0 && s.subtitle_end == 0;
}

}  // namespace

bool start_timeline(SceneTimeline& t, const LevelData& level, int32_t x, int32_t y, int32_t angle) {
  t = SceneTimeline{};
  SceneState& s = t.scene;
  s.scene_event_count =
      static_cast<int32_t>(std::min<size_t>(level.events.size(), MAX_SCENE_EVENTS));
  s.scene_text_count = static_cast<int32_t>(std::min<size_t>(level.texts.size(), MAX_SCENE_TEXTS));
  std::copy_n(level.events.begin(), s.scene_event_count, s.scene_events);
  std::copy_n(level.texts.begin(), s.scene_text_count, s.scene_texts);
  s.scene_flags = level.scene_flags;
  t.x = x;
  t.y = y;
  t.angle = angle & ANGLE_MASK;
  t.playing = begin_scene(s, actions_of(t)) != 0;
  return t.playing;
}

void step_timeline(SceneTimeline& t) {
  if (!t.playing) return;
  SceneState& s = t.scene;
  const int32_t first = s.scene_next;
  step_scene(s, SceneCamera{t.x, t.y, t.angle}, actions_of(t));
  for (int32_t i = first; i < s.scene_next; ++i) {
    if (s.scene_events[i].type == SCENE_MOVE_CAMERA) t.last_event = i;
  }
  t.playing = s.scene_playing != 0 && !settled(s);
}
