// The pause menu: a dark panel in two frames, the title and one line per entry.
#include "hud/pause_menu.h"

#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "state/input_state.h"

namespace {

// The entry texts are constants, converted when the program is built, so drawing the menu converts
// nothing.
constexpr auto TITLE = cp1251("== ПАУЗА ==");
constexpr auto ENTRY_RESUME = cp1251("[1] ПРОДОЛЖИТЬ");
constexpr auto ENTRY_WEAPONS = cp1251("[2] ОРУЖИЕ: ВКЛ/ВЫКЛ");
constexpr auto ENTRY_HUD = cp1251("[3] ИНТЕРФЕЙС: ЧИСТЫЙ/ИНФО");
constexpr auto ENTRY_RESTART = cp1251("[4] ПЕРЕЗАПУСК УРОВНЯ");
constexpr auto ENTRY_QUIT = cp1251("[5] ВЫХОД В WINDOWS");

}  // namespace

void draw_pause_menu() {
  if (input.paused == 0) return;
  // The fill comes first because everything else is drawn over it.
  fill_rect(50, 64, 220, 112, 0x141416);
  frame_rect(50, 64, 220, 112, 0x00FFFF);
  // The inner frame starts 2 pixels further in and is 4 pixels smaller each way (220 - 4 = 216),
  // which leaves a one-pixel line of the dark panel between the two outlines.
  frame_rect(52, 66, 216, 108, 0xFFFFFF);
  draw_text(112, 72, TITLE, 0xFFFF00);
  draw_text(64, 88, ENTRY_RESUME, 0x00FF00);
  draw_text(64, 102, ENTRY_WEAPONS, 0xFFFFFF);
  draw_text(64, 116, ENTRY_HUD, 0x00FFFF);
  draw_text(64, 130, ENTRY_RESTART, 0xFFFF00);
  draw_text(64, 146, ENTRY_QUIT, 0xFF4444);
}
