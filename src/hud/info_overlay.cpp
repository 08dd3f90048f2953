// The info overlay: the scene letterbox during a scene; otherwise, in this order, the debug
// HUD, the use prompt, the failed-level-change line, the minimap and the toast.
#include "hud/info_overlay.h"

#include "hud/debug_hud.h"
#include "hud/minimap.h"
#include "hud/toast.h"
#include "render/frame_buffer.h"
#include "render/text_hooks.h"
#include "scenes/scene_playback.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "world/doors_portals.h"

namespace {

// A text in the engine's words at its own place, or, put into other words, centred.
void draw_at_or_centred(int32_t x, int32_t y, const char* text, uint32_t colour) {
  const char* words = engine_text(text);
  if (words != text) {
    int32_t length = 0;
    while (words[length] != 0) ++length;
    x = 160 - 4 * length;
  }
  draw_text(x, y, words, colour);
}

void draw_use_prompt() {
  const int32_t prompt = use_prompt();
  if (prompt == USE_PROMPT_DOOR) draw_at_or_centred(116, 140, "[E] - Door", 0xFFFF00);
  if (prompt == USE_PROMPT_PORTAL) draw_at_or_centred(110, 140, "[E] - Enter Portal", 0x00FFFF);
}

}  // namespace

void draw_info_overlay(int32_t fps) {
  // During a scene only its letterbox shows; the toast neither shows nor counts down.
  if (scene.scene_playing != 0) {
    draw_scene_overlay();
    return;
  }
  if (options.hud_debug == 1) draw_debug_hud(fps);
  draw_use_prompt();
  if (world.load_error_timer != 0) {
    draw_at_or_centred(44, 164, "Cannot load destination level", 0xFF0000);
  }
  draw_minimap();
  draw_toast();
}
