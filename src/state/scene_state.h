// The scene of the current level: its events and texts as loaded, and the playback state.
#pragma once

#include <cstdint>

constexpr int32_t MAX_SCENE_EVENTS = 128;
constexpr int32_t MAX_SCENE_TEXTS = 32;
constexpr uint32_t SCENE_TEXT_SIZE = 96;

// SceneEvent.type.
enum SceneEventType : uint8_t {
  SCENE_END = 0,
  SCENE_WAIT = 1,
  SCENE_MOVE_CAMERA = 2,
  SCENE_TURN_CAMERA = 3,
  SCENE_SHOW_SUBTITLE = 4,
  SCENE_HIDE_SUBTITLE = 5,
  SCENE_PLAY_SOUND = 6,
  SCENE_SET_FADE = 7,
  SCENE_ENTER_PORTAL = 8,
};

// 16 bytes, the same layout in memory as in the level file.
struct SceneEvent {
  uint16_t time;
  uint8_t type;
  uint8_t flags;
  int32_t arg1;
  int32_t arg2;
  int32_t arg3;
};
static_assert(sizeof(SceneEvent) == 16);

struct SceneText {
  char text[SCENE_TEXT_SIZE];
};
static_assert(sizeof(SceneText) == 96);

struct CameraMove {
  int32_t start_x, start_y, target_x, target_y, duration, elapsed;
};
struct CameraTurn {
  int32_t start, delta, duration, elapsed;
};
struct FadeRamp {
  int32_t start, target, duration, elapsed;
};

struct SceneState {
  SceneEvent scene_events[MAX_SCENE_EVENTS] = {};
  SceneText scene_texts[MAX_SCENE_TEXTS] = {};
  int32_t scene_event_count = 0;
  int32_t scene_text_count = 0;
  int32_t scene_flags = 0;
  int32_t scene_pending = 0;
  int32_t scene_playing = 0;
  int32_t scene_clock = 0;
  int32_t scene_next = 0;
  int32_t scene_wait = 0;
  int32_t subtitle_index = -1;
  int32_t subtitle_end = 0;
  int32_t fade_level = 0;
  CameraMove camera_move = {};
  CameraTurn camera_turn = {};
  FadeRamp fade_ramp = {};
};

extern SceneState scene;

// Resets the playback state of s: not playing, no start pending, no subtitle, wait or
// interpolation, the fade back at 0.
void reset_scene_playback(SceneState& s);

// What the world does when the game's scene stops: remembers the player's cell as the
// last cell the walk-in portal test saw (so a portal under the camera does not fire at
// once), and stops any sound.
void leave_scene();

// Ends playback: reset_scene_playback(scene), then leave_scene.
void stop_scene();
