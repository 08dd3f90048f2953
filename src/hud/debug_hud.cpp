// The debug HUD. The banner carries the same build tag as the window title; the FPS figure
// is drawn over the label's trailing blank.
#include "hud/debug_hud.h"

#include "platform/build_tag.h"
#include "render/frame_buffer.h"
#include "render/text_hooks.h"

namespace {

constexpr const char* BANNER_TEXT = "MUROV ENGINE 3D (" MUROV_BUILD_TAG ")";
constexpr const char* FPS_LABEL = "FPS: ";
constexpr const char* HELP_LINE_1 = "WASD: Move / Strafe | Shift: Run";
constexpr const char* HELP_LINE_2 = "E:Use C:Scene M:Map F12:Shot Esc:Exit";

}  // namespace

void draw_debug_hud(int32_t fps) {
  draw_text(8, 8, BANNER_TEXT, 0xFFFF00);
  draw_text(250, 8, FPS_LABEL, 0x00FFFF);
  draw_number(282, 8, static_cast<uint32_t>(fps), 0x00FFFF);
  fill_rect(0, 215, 320, 25, 0x101010);
  draw_text(10, 218, engine_text(HELP_LINE_1), 0xFFFFFF);
  draw_text(10, 228, engine_text(HELP_LINE_2), 0x00FF00);
}
