// Where each screen's entries lie in the 320x240 frame: the menus' drawing and their mouse
// share one layout, so a click lands on the entry drawn there.
#pragma once

#include <cstdint>

#include "frontend/front_end.h"

// The entries of a screen as rows: entry first_visible + i is drawn in the row at
// (x, y + i * row_h), w wide and row_h high, for visible rows.
struct MenuLayout {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t row_h = 14;
  int32_t count = 0;  // entries
  int32_t first_visible = 0;
  int32_t visible = 0;
};

// Entries of the screens with a fixed list.
constexpr int32_t TITLE_ENTRIES = 8;
constexpr int32_t GAME_MENU_ENTRIES = 8;
constexpr int32_t DEATH_ENTRIES = 3;
constexpr int32_t CONFIRM_ENTRIES = 2;
constexpr int32_t OPTION_ENTRIES = 10;
constexpr int32_t CONTROLS_ROWS = ACTION_COUNT + 2;  // the actions, Reset all, Back
constexpr int32_t CONTROLS_VISIBLE = 13;
constexpr int32_t HELP_VISIBLE = 14;

enum OptionEntry : int32_t {
  OPTION_EFFECTS_VOLUME = 0,
  OPTION_MUSIC_VOLUME,
  OPTION_SCENE_VOLUME,
  OPTION_MOUSE_SENSITIVITY,
  OPTION_FEWER_FLASHES,
  OPTION_MINIMAP,
  OPTION_WINDOW_SCALE,
  OPTION_FULLSCREEN,
  OPTION_LANGUAGE,
  OPTION_BACK,
};

MenuLayout menu_layout(const MenuLevel& level);

// The entry under (x, y), or -1.
int32_t menu_entry_at(const MenuLayout& layout, int32_t x, int32_t y);

// The lines of the Help screen: the goal, then every action with its keys.
int32_t help_line_count();
// Writes help line i (Windows-1251) into out; returns its colour.
uint32_t help_line(int32_t i, char* out, uint32_t size);

// The Controls table's columns: the action's name, its two keys, its controller button.
constexpr int32_t CONTROLS_NAME_X = 8;
// The action's name (at most 15 letters) then three cells of 7 letters, a cell's frame 2
// pixels out from its text.
constexpr int32_t CONTROLS_COLUMN_X[BIND_SLOTS] = {136, 194, 252};
constexpr int32_t CONTROLS_COLUMN_W = 58;
