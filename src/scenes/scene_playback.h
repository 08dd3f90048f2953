// Scene playback: starting a level's scene, advancing it frame by frame (camera moves and
// turns, subtitles, sounds, fades, the jump through a portal), the letterbox overlay and
// the scene fade.
//
// The rules of playback are one procedure over a SceneState, a camera and a table of
// actions (begin_scene, step_scene): the game steps its own scene with the player as the
// camera and actions that play the sound and change the level; the editor's scene view
// steps a copy of the level's scene with actions that only note what the game would do.
#pragma once

#include <cstdint>

#include "state/scene_state.h"
#include "state/world_state.h"

// The level change of an enter_portal event. Start-up points it at the world's portal
// activation; empty, the event only ends the scene.
struct SceneHooks {
  void (*enter_portal)(const PortalRecord& portal) = nullptr;
};

extern SceneHooks scene_hooks;

constexpr const char* SCENE_SOUND_FOLDER = "assets\\sounds\\";
constexpr int32_t SCENE_FADE_BLACK = 16;

// The camera a scene moves: the player's position and angle in the game.
struct SceneCamera {
  int32_t& x;
  int32_t& y;
  int32_t& angle;
};

// What a scene's events do outside its own state. Each is called with context.
//   stopped       playback was reset (at a start, at end_scene and at enter_portal,
//                 before the portal): the game remembers the camera's cell for the walk-in
//                 portal test and stops any sound
//   play_sound    a play_sound event with a text of the scene: text is its index, loop 1
//                 for a loop
//   stop_sound    a play_sound event with text -1
//   enter_portal  an enter_portal event, after stopped: portal is the event's index as
//                 stored (not checked against the level's portals), fade the scene fade
//                 level it had reached
struct SceneActions {
  void* context = nullptr;
  void (*stopped)(void* context) = nullptr;
  void (*play_sound)(void* context, int32_t text, int32_t loop) = nullptr;
  void (*stop_sound)(void* context) = nullptr;
  void (*enter_portal)(void* context, int32_t portal, int32_t fade) = nullptr;
};

// Starts s from its first event; 0 when it has no events (the pending start is cleared
// either way).
int begin_scene(SceneState& s, const SceneActions& actions);

// One frame of playback of s: interpolators first, then every event that is due.
void step_scene(SceneState& s, const SceneCamera& camera, const SceneActions& actions);

// begin_scene and step_scene on the game's scene, with the player as the camera.
int start_scene();
void update_scene();

// The letterbox bars, the skip hint and the subtitle.
void draw_scene_overlay();

// The fade a frame shows for a fade level: 1..16 as it is, anything else as 0.
constexpr int32_t shown_fade(int32_t fade_level) {
  return fade_level >= 1 && fade_level <= SCENE_FADE_BLACK ? fade_level : 0;
}

// Darkens the whole FrameBuffer by shown_fade(fade_level) (0 unchanged .. 16 black).
void apply_fade();
