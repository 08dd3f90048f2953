// Scene playback: starting a level's scene, advancing it frame by frame (camera moves and
// turns, subtitles, sounds, fades, the jump through a portal), the letterbox overlay and
// the scene fade.
#pragma once

#include <cstdint>

#include "state/world_state.h"

// The level change of an enter_portal event. Start-up points it at the world's portal
// activation; empty, the event only ends the scene.
struct SceneHooks {
  void (*enter_portal)(const PortalRecord& portal) = nullptr;
};

extern SceneHooks scene_hooks;

constexpr const char* SCENE_SOUND_FOLDER = "assets\\sounds\\";
constexpr int32_t SCENE_FADE_BLACK = 16;

// Starts the scene from its first event; 0 when the level has no events (the pending
// start is cleared either way).
int start_scene();

// One frame of playback: interpolators first, then every event that is due.
void update_scene();

// The letterbox bars, the skip hint and the subtitle.
void draw_scene_overlay();

// Darkens the whole FrameBuffer by fade_level (0 unchanged .. 16 black).
void apply_fade();
