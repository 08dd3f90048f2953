// A level's scene played frame by frame without the game: the camera, the subtitle and the
// fade as the game's scene playback moves them (events run when their time has come, in
// order, a wait holds the rest, moves, turns and fades reach their target in their frames).
// The editor plays scenes in its 3D view with it and the map checker follows the camera.
#pragma once

#include <cstdint>

#include "murov_level/level_data.h"

struct SceneTimeline {
  int32_t x = 0, y = 0, angle = 0;  // the camera
  int32_t subtitle = -1;            // the text shown, -1 for none
  int32_t fade = 0;                 // 0..16
  int32_t clock = 0;                // frames since the start
  int32_t next = 0;                 // the next event to run
  bool playing = false;
  int32_t last_event = -1;  // the event that started the camera's latest move

  // Private to the stepping, as in the game.
  int32_t wait = 0, subtitle_end = 0;
  int32_t move_start_x = 0, move_start_y = 0, move_x = 0, move_y = 0, move_frames = 0,
          move_elapsed = 0;
  int32_t turn_start = 0, turn_delta = 0, turn_frames = 0, turn_elapsed = 0;
  int32_t fade_start = 0, fade_target = 0, fade_frames = 0, fade_elapsed = 0;
};

// Starts the scene with the camera at x, y facing angle (map units). False when the level
// has no events.
bool start_timeline(SceneTimeline& t, const LevelData& level, int32_t x, int32_t y, int32_t angle);

// One frame of the scene, as one frame of the game: the camera, subtitle and fade move,
// then the events that are due run. playing turns false at end_scene, enter_portal or
// after the last event.
void step_timeline(SceneTimeline& t, const LevelData& level);
