// A level's scene played frame by frame without the game, by the game's own playback
// (begin_scene and step_scene of the scenes layer) on a copy of the level's scene: the
// camera, the subtitle and the fade as the game moves them, and the sounds and the portal
// the game would play and take, noted instead. The editor plays scenes in its 3D view with
// it and the map checker follows the camera.
#pragma once

#include <cstdint>

#include "murov_level/level_data.h"
#include "state/scene_state.h"

struct SceneTimeline {
  SceneState scene;                 // the level's events and texts, and the playback state
  int32_t x = 0, y = 0, angle = 0;  // the camera
  bool playing = false;
  int32_t last_event = -1;  // the latest move_camera event that has run
  int32_t sound = -1;       // the text of the latest sound started; -1 none, or stopped
  bool sound_loop = false;
  int32_t portal = -1;  // the portal an enter_portal event went through; -1 none
};

// Starts the scene with the camera at x, y facing angle (map units). False when the level
// has no events. Events and texts beyond the game's capacity are left out.
bool start_timeline(SceneTimeline& t, const LevelData& level, int32_t x, int32_t y, int32_t angle);

// One frame of the scene, as one frame of the game. playing turns false at end_scene,
// enter_portal, or once a script without an end has run every event and nothing moves.
void step_timeline(SceneTimeline& t);
