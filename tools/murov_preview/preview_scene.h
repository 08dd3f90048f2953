// A level as a preview request: what the game's loader would install of it, with the view
// a host asks for. murov-preview asks for a level file's frame with it and the editor's 3D
// view for the level being edited.
#pragma once

#include <cstdint>
#include <string>

#include "murov_level/level_data.h"
#include "preview_host/preview_host.h"

// What a frame shows besides the level.
struct PreviewView {
  uint32_t x = 160, y = 160, angle = 0;  // the camera, map units and angle steps
  int32_t light_mode = -1;               // 0, 1 or 2; -1 for the level's own
  uint32_t light_frame = 1;
  bool overlay = false;  // the scene letterbox, subtitle and fade
  std::string subtitle;  // Windows-1251; at most 95 bytes are sent
  uint32_t fade = 0;
};

// The request for a level seen with view. Records and settings that the loader would
// refuse are left out (an entity or light out of range, light settings out of range as the
// defaults, tile codes out of range as walls), so that a level being edited still shows; a
// level the loader takes gives exactly what the loader installs.
PreviewScene preview_scene_of(const LevelData& level, const PreviewView& view);
