// The editor's 3D view: the engine's own preview server (`murov --preview:NAME`) started
// through the host library, fed the level as it stands, and started again (at most once
// a second) when it has ended, so a crash of the server loses nothing but a frame.
#pragma once

#include <cstdint>
#include <string>

#include "murov_edit/model/scene_timeline.h"
#include "murov_level/level_data.h"
#include "murov_preview/preview_scene.h"
#include "preview_host/preview_host.h"

// What the 3D view shows of a playing scene: view with the scene's camera (kept on the
// map), its letterbox and subtitle, and the fade the game's frame would show.
PreviewView scene_view_of(const SceneTimeline& timeline, const PreviewView& view);

struct PreviewLink {
  PreviewHost host;
  std::string server;  // the game binary
  bool created = false;
  uint64_t last_start_us = 0;  // when the server was last started
  uint32_t starts = 0;         // servers started so far
  std::string failure;         // why the last frame failed; "" after a frame
  bool textures_pending = false;
  uint32_t texels[16 * 16384] = {};  // what goes to the server when textures_pending
};

// Sets the textures the next frame sends (all sixteen slots).
void preview_set_textures(PreviewLink& link, const uint32_t* texels);

// One frame: starts the server when none runs (not sooner than a second after the last
// start, unless force), writes the request and waits up to timeout_ms. True with the frame
// in preview_host_frame(link.host); false with the reason in link.failure.
bool preview_render(PreviewLink& link, const PreviewScene& scene, uint32_t timeout_ms,
                    bool force_start = false);

// Quits the server and removes the block.
void preview_close(PreviewLink& link);
