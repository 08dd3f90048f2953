// Drawing the screens of the game from the title into the 320x240 frame, in the 8x8 font
// and the engine's colours, over the dimmed view: the title with its large name, the menus
// as rows in a panel, the save slots with their pictures, the options' values, the
// Controls table, the help, the credits, the death menu and the tally.
#include <cstdio>
#include <cstring>

#include "frontend/front_end.h"
#include "frontend/menu_layout.h"
#include "render/frame_buffer.h"
#include "state/input_state.h"
#include "state/world_state.h"

namespace {

// Draws the front end's current screen into frame_buffer. draw_front_end takes the top of
// front_end.stack, darkens the frame and calls the drawing function for that screen. Later drawing
// covers earlier, so panels come first, then rows, then messages and hints. Row positions come
// from menu_layout, and texts are looked up by id in the current language through t. Widths are
// counted at 8 pixels a character, and most coordinates are fixed for a frame 320 pixels wide.
constexpr uint32_t PANEL = 0x141416;
constexpr uint32_t FRAME_OUTER = 0x00FFFF;
constexpr uint32_t FRAME_INNER = 0xFFFFFF;
constexpr uint32_t TITLE = 0xFFFF00;
constexpr uint32_t ENTRY = 0xFFFFFF;
constexpr uint32_t CHOSEN = 0xFFFF00;
constexpr uint32_t CHOSEN_BAR = 0x203850;
constexpr uint32_t GREYED = 0x707070;
constexpr uint32_t HINT = 0x00FF00;
constexpr uint32_t NOTE = 0xFF8040;
constexpr int32_t HINT_Y = 228;

const char* t(int32_t id) { return text_in(front_end.language, id); }

// Counts bytes up to the zero; the layout code takes each byte as one character of the font.
int32_t length_of(const char* text) {
  int32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Half of an 8 pixel character is 4, so a text of 10 starts at 120 and ends at 200. More than 40
// characters would start left of the frame.
void centred(int32_t y, const char* text, uint32_t colour) {
  draw_text(160 - 4 * length_of(text), y, text, colour);
}

// Every pixel halved (or a quarter, for the title), so the menus read over any picture.
void dim_frame(int32_t shift) {
  // Clears the low bits of each colour channel, which the shift would otherwise push into the
  // channel below: 0x010000 shifted by 1 gives 0x008000, red turned into green.
  const uint32_t mask = shift == 1 ? 0xFEFEFE : 0xFCFCFC;
  for (uint32_t& p : frame_buffer) p = (p & mask) >> shift;
}

void panel(int32_t x, int32_t y, int32_t w, int32_t h) {
  fill_rect(x, y, w, h, PANEL);
  frame_rect(x, y, w, h, FRAME_OUTER);
  // The inner frame is inset by 2 pixels on each side, hence 4 less in width and height.
  frame_rect(x + 2, y + 2, w - 4, h - 4, FRAME_INNER);
}

// A text at twice the font's size, with its shadow, centred on x.
void big_text(int32_t y, const char* text, uint32_t colour) {
  const int32_t x0 = 160 - 8 * length_of(text);
  // The shadow pass has to come first: the shadow of one font pixel falls exactly on the pixel
  // below and to the right, which the coloured pass then draws over.
  for (int32_t pass = 0; pass < 2; ++pass) {
    const uint32_t c = pass == 0 ? 0x000000 : colour;
    const int32_t off = pass == 0 ? 2 : 0;
    for (int32_t i = 0; text[i] != 0; ++i) {
      // The cast matters for Cyrillic letters, whose codes lie above 127 and would be negative
      // indexes where char is signed.
      const uint8_t* glyph = font_8x8[static_cast<uint8_t>(text[i])];
      for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col) {
          // The highest bit of a glyph's row is its leftmost column.
          if ((glyph[row] & (0x80 >> col)) == 0) continue;
          fill_rect(x0 + 16 * i + 2 * col + off, y + 2 * row + off, 2, 2, c);
        }
      }
    }
  }
}

// The line that says what the keys do, on a band of its own along the bottom.
void hint(int32_t text) {
  // The band covers rows 225 to 238 and the text 228 to 235, three rows clear above and below.
  fill_rect(0, HINT_Y - 3, FB_WIDTH, 14, PANEL);
  centred(HINT_Y, t(text), HINT);
}

void message_line(int32_t y) {
  if (front_end.message_timer > 0) centred(y, front_end.message, NOTE);
}

// One entry of a list: a bar behind the chosen one.
void entry_row(const MenuLayout& l, int32_t entry, const char* text, bool chosen, bool usable,
               bool centre = true) {
  // Nothing here checks that the entry is inside the visible window, so a caller with a scrolling
  // list must pass visible entries only.
  const int32_t y = l.y + (entry - l.first_visible) * l.row_h;
  if (chosen) fill_rect(l.x, y, l.w, l.row_h, CHOSEN_BAR);
  // Greyed wins over chosen: an unusable entry under the cursor keeps its bar but not the chosen
  // colour.
  const uint32_t colour = !usable ? GREYED : chosen ? CHOSEN : ENTRY;
  const int32_t ty = y + (l.row_h - 8) / 2;
  if (centre) {
    draw_text(l.x + l.w / 2 - 4 * length_of(text), ty, text, colour);
  } else {
    draw_text(l.x + 4, ty, text, colour);
  }
}

// texts holds text ids in entry order, and a null usable means that all entries can be chosen.
void list_of(const MenuLevel& level, const int32_t* texts, int32_t count, const bool* usable) {
  const MenuLayout l = menu_layout(level);
  for (int32_t i = 0; i < count; ++i) {
    entry_row(l, i, t(texts[i]), level.selected == i, usable == nullptr || usable[i]);
  }
}

const char* episode_name(const ListedEpisode& e) {
  // An episode without an English name shows its main name in either language.
  if (front_end.language == LANGUAGE_ENGLISH && e.name_en[0] != 0) return e.name_en;
  return e.name;
}

// text broken into lines of at most width characters at spaces, from y, at most lines.
void wrapped(int32_t x, int32_t y, const char* text, int32_t width, int32_t lines, uint32_t c) {
  int32_t at = 0;
  const int32_t n = length_of(text);
  for (int32_t line = 0; line < lines && at < n; ++line) {
    int32_t take = n - at <= width ? n - at : width;
    // Looks for a space only if text remains after this line, starting at the character just past
    // it, so a word that fits exactly stays whole. With width 5, "abc defg" gives "abc" and
    // "defg". A word longer than the width is cut at the width.
    if (at + take < n) {
      int32_t space = take;
      while (space > 0 && text[at + space] != ' ') --space;
      if (space > 0) take = space;
    }
    // Holds 63 characters, so width must not exceed that; the widest call here passes 36.
    char part[64];
    std::snprintf(part, sizeof part, "%.*s", take, text + at);
    draw_text(x, y + 10 * line, part, c);
    // Spaces at the break are skipped so the next line starts with a word. Text left after the
    // last allowed line is dropped without a mark.
    at += take;
    while (at < n && text[at] == ' ') ++at;
  }
}

void format_time(uint32_t frames, char* out, uint32_t size) {
  // Time is counted at 60 frames a second and the remainder dropped: 225000 frames are 3750
  // seconds, shown as 1:02:30.
  const uint32_t seconds = frames / 60;
  if (seconds >= 3600) {
    std::snprintf(out, size, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(out, size, "%u:%02u", seconds / 60, seconds % 60);
  }
}

const char* difficulty_name(int32_t d) {
  // A value that is neither easy nor hard reads as normal.
  return t(d == DIFFICULTY_EASY ? T_EASY : d == DIFFICULTY_HARD ? T_HARD : T_NORMAL);
}

// --- The screens ----------------------------------------------------------------------

void draw_title(const MenuLevel& level) {
  const ListedEpisode& own = front_end.episodes[0];
  const char* name = episode_name(own);
  // At 16 pixels each, 19 characters run from x 8 to 312, with the shadow to 314. A twentieth
  // would fill the whole width and push the shadow past the edge.
  if (length_of(name) <= 19) {
    big_text(34, name, TITLE);
  } else {
    centred(38, name, TITLE);
  }
  centred(60, t(T_ENGINE_NAME), 0xA0A0A0);
  static constexpr int32_t TEXTS[TITLE_ENTRIES] = {T_NEW_GAME, T_CONTINUE, T_LOAD_GAME, T_OPTIONS,
                                                   T_CONTROLS, T_HELP,     T_CREDITS,   T_QUIT};
  bool usable[TITLE_ENTRIES];
  for (bool& u : usable) u = true;
  bool any = false;
  for (const SaveSlotView& s : front_end.saves) any = any || s.status == SLOT_LOADS;
  // Index 1 is Continue in TEXTS. It stays usable until the saves have been listed, then needs at
  // least one that loads.
  usable[1] = !front_end.saves_listed || any;
  list_of(level, TEXTS, TITLE_ENTRIES, usable);
  message_line(212);
  hint(T_HINT_MENU);
}

void draw_game_menu(const MenuLevel& level) {
  panel(64, 44, 192, 150);
  centred(54, t(T_GAME_MENU), TITLE);
  // A text's place here is the entry number that level.selected is compared with, so reordering
  // the table changes what a chosen row appears to do. A text left out would still compile and
  // leave id 0 at the end.
  static constexpr int32_t TEXTS[GAME_MENU_ENTRIES] = {
      T_RESUME, T_SAVE_GAME, T_LOAD_GAME, T_OPTIONS, T_CONTROLS, T_HELP, T_QUIT_TO_TITLE, T_QUIT};
  list_of(level, TEXTS, GAME_MENU_ENTRIES, nullptr);
  message_line(204);
  hint(T_HINT_MENU);
}

void draw_episodes(const MenuLevel& level) {
  panel(32, 28, 256, 192);
  centred(38, t(T_EPISODE), TITLE);
  const MenuLayout l = menu_layout(level);
  for (int32_t i = 0; i < front_end.episode_count; ++i) {
    const ListedEpisode& e = front_end.episodes[i];
    entry_row(l, i, episode_name(e), level.selected == i, e.usable != 0);
  }
  const ListedEpisode& e = front_end.episodes[level.selected];
  // Starts below the last episode's row, so a longer list pushes the description down. It counts
  // from l.y, which agrees with entry_row while first_visible is 0.
  const int32_t y = l.y + l.row_h * front_end.episode_count + 10;
  if (e.usable) {
    char by[200];
    std::snprintf(by, sizeof by, "%s %s", t(T_EPISODE_BY), e.author);
    // 29 characters are 232 pixels, from x 44 to 276, inside the panel that ends at 288.
    wrapped(44, y, by, 29, 1, 0xA0A0A0);
    wrapped(44, y + 12, e.description, 29, 4, ENTRY);
  } else {
    // An episode that cannot be played still has its row and shows the reason for it in place of
    // author and description.
    wrapped(44, y, t(T_EPISODE_REFUSED), 29, 1, NOTE);
    wrapped(44, y + 12, e.reason, 29, 4, GREYED);
  }
  message_line(208);
  hint(T_HINT_MENU);
}

void draw_difficulty(const MenuLevel& level) {
  panel(48, 56, 224, 120);
  centred(66, t(T_DIFFICULTY), TITLE);
  static constexpr int32_t TEXTS[DIFFICULTY_COUNT] = {T_EASY, T_NORMAL, T_HARD};
  list_of(level, TEXTS, DIFFICULTY_COUNT, nullptr);
  static constexpr int32_t ABOUT[DIFFICULTY_COUNT] = {T_EASY_ABOUT, T_NORMAL_ABOUT, T_HARD_ABOUT};
  // ABOUT is indexed by the chosen entry, so its order has to follow TEXTS.
  centred(140, t(ABOUT[level.selected]), 0xA0A0A0);
  hint(T_HINT_MENU);
}

void draw_confirm(const MenuLevel& level) {
  // Wide enough for the warning's 30 letters in either language inside the frames.
  panel(24, 84, 272, 80);
  // Any action other than CONFIRM_QUIT gets the question about going to the title.
  centred(94, t(front_end.confirm_action == CONFIRM_QUIT ? T_CONFIRM_QUIT : T_CONFIRM_TITLE),
          TITLE);
  centred(108, t(T_CONFIRM_LOSS), 0xA0A0A0);
  static constexpr int32_t TEXTS[CONFIRM_ENTRIES] = {T_YES, T_NO};
  list_of(level, TEXTS, CONFIRM_ENTRIES, nullptr);
  hint(T_HINT_MENU);
}

void draw_death(const MenuLevel& level) {
  // Built by hand with the same 2 pixel inset as panel, because panel has its colours fixed.
  fill_rect(40, 72, 240, 96, 0x400000);
  frame_rect(40, 72, 240, 96, 0xFF4444);
  frame_rect(42, 74, 236, 92, 0xFFFFFF);
  big_text(82, t(T_YOU_DIED), 0xFF4444);
  static constexpr int32_t TEXTS[DEATH_ENTRIES] = {T_LOAD_LAST, T_RESTART_LEVEL, T_QUIT_TO_TITLE};
  list_of(level, TEXTS, DEATH_ENTRIES, nullptr);
  message_line(176);
  hint(T_HINT_MENU);
}

void draw_tally() {
  const TallyState& s = front_end.tally;
  panel(40, 44, 240, 152);
  centred(54, t(T_LEVEL_DONE), TITLE);
  centred(70, s.title[front_end.language], 0xA0A0A0);
  char line[80];
  // Puts the label at the left and the count so that it ends at x 256: a value of seven characters
  // starts at 200. It writes into line, which the time below reuses.
  auto row = [&](int32_t y, int32_t label, int32_t got, int32_t of) {
    draw_text(64, y, t(label), ENTRY);
    std::snprintf(line, sizeof line, "%d %s %d", got, t(T_OF), of);
    draw_text(256 - 8 * length_of(line), y, line, CHOSEN);
  };
  row(94, T_KILLS, s.kills, s.enemies);
  row(110, T_ITEMS, s.items, s.item_total);
  int32_t y = 126;
  // Without secrets the row is left out and the time moves up into its place, at 126 instead of
  // 142.
  if (s.secret_total > 0) {
    row(y, T_SECRETS, s.secrets, s.secret_total);
    y += 16;
  }
  draw_text(64, y, t(T_TIME), ENTRY);
  format_time(s.frames, line, sizeof line);
  draw_text(256 - 8 * length_of(line), y, line, CHOSEN);
  centred(176, t(T_HINT_ANY_KEY), HINT);
}

// The row's label: the slot's number, Q1..Q3 or A, then its name or what it is.
void slot_row_text(int32_t row, char* out, uint32_t size) {
  const SaveSlotView& s = front_end.saves[row];
  char label[16];
  // The list holds the named slots first, then the quicksaves, then the autosave; the tests depend
  // on that order.
  if (row < SAVE_NAMED_SLOTS) {
    std::snprintf(label, sizeof label, "%d", row + 1);
  } else if (row < SAVE_LIST_AUTOSAVE) {
    std::snprintf(label, sizeof label, "Q%d", row - SAVE_LIST_QUICK + 1);
  } else {
    std::snprintf(label, sizeof label, "A");
  }
  // The status is tested before the name, so a damaged or foreign save shows its fault, not the
  // name stored in it. A save with no name falls back to its kind.
  const char* what = s.status == SLOT_EMPTY           ? t(T_EMPTY)
                     : s.status == SLOT_DAMAGED       ? t(T_DAMAGED)
                     : s.status == SLOT_OTHER_VERSION ? t(T_OTHER_VERSION)
                     : s.status == SLOT_OTHER_EPISODE ? t(T_OTHER_EPISODE)
                     : s.summary.name[0] != 0         ? s.summary.name
                     : row == SAVE_LIST_AUTOSAVE      ? t(T_AUTOSAVE)
                                                      : t(T_QUICKSAVE);
  // The label is padded to two characters so the names line up, and the name is cut at 22. With a
  // label of one or two characters a row is at most 25 characters, 200 pixels.
  std::snprintf(out, size, "%-2s %.22s", label, what);
}

void draw_picture(int32_t x, int32_t y, const uint16_t* picture) {
  for (int32_t py = 0; py < SAVE_PICTURE_H; ++py) {
    for (int32_t px = 0; px < SAVE_PICTURE_W; ++px) {
      const uint32_t c = picture[py * SAVE_PICTURE_W + px];
      // Each picture pixel packs 5 bits of red, 6 of green and 5 of blue.
      const uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
      // The top bits of each channel are repeated in its low bits, so full brightness stays full:
      // red 31 becomes 31 * 8 + 7 = 255, where a plain shift would give 248.
      put_pixel(x + px, y + py,
                (r << 19 | (r >> 2) << 16) | (g << 10 | (g >> 4) << 8) | (b << 3 | b >> 2));
    }
  }
}

// The chosen slot's picture and what it holds, right of the list; a black picture for a
// slot that does not load.
void draw_slot_summary(const SaveSlotView& s) {
  frame_rect(223, 39, SAVE_PICTURE_W + 2, SAVE_PICTURE_H + 2, 0x606060);
  // Returns before any field of the summary is read; only the frame and the black picture are
  // drawn.
  if (s.status != SLOT_LOADS) {
    fill_rect(224, 40, SAVE_PICTURE_W, SAVE_PICTURE_H, 0x000000);
    return;
  }
  draw_picture(224, 40, s.summary.picture);
  const SaveSummary& m = s.summary;
  // Tries the title in the current language, then the other one, then the level's file name. The
  // index 1 - language works only while there are exactly two languages.
  const char* title = m.title[front_end.language][0] != 0       ? m.title[front_end.language]
                      : m.title[1 - front_end.language][0] != 0 ? m.title[1 - front_end.language]
                                                                : m.level_file;
  // Two lines of 11 characters take x 222 to 310 and end at y 124, just above the difficulty at
  // 128.
  wrapped(222, 106, title, 11, 2, ENTRY);
  draw_text(222, 128, difficulty_name(m.difficulty), 0xA0A0A0);
  char line[32];
  format_time(m.play_frames, line, sizeof line);
  draw_text(222, 142, line, 0xA0A0A0);
  std::snprintf(line, sizeof line, "%02d.%02d.%04d", m.date.day, m.date.month, m.date.year);
  draw_text(222, 156, line, 0xA0A0A0);
  std::snprintf(line, sizeof line, "%02d:%02d", m.date.hour, m.date.minute);
  draw_text(222, 168, line, 0xA0A0A0);
}

void draw_save_list(const MenuLevel& level, bool saving) {
  panel(2, 22, 316, 196);
  centred(28, t(saving ? T_SAVE_GAME : T_LOAD_GAME), TITLE);
  // Until the list has been read, the rows and the summary are skipped, so front_end.saves is not
  // used before it is filled.
  if (!front_end.saves_listed) {
    centred(110, t(T_READING), ENTRY);
    return;
  }
  const MenuLayout l = menu_layout(level);
  char text[64];
  for (int32_t row = 0; row < l.count; ++row) {
    slot_row_text(row, text, sizeof text);
    const int32_t status = front_end.saves[row].status;
    // Saving may go to any row, whatever its status; loading needs a slot that loads.
    const bool usable = saving || status == SLOT_LOADS;
    entry_row(l, row, text, level.selected == row, usable, false);
  }
  draw_slot_summary(front_end.saves[level.selected]);
  message_line(204);
  hint(T_HINT_MENU);
}

void draw_name_entry(const MenuLevel& level) {
  panel(24, 92, 272, 64);
  char title[64];
  std::snprintf(title, sizeof title, "%s (%s %d)", t(T_SAVE_NAME), t(T_SLOT), level.selected + 1);
  centred(100, title, TITLE);
  fill_rect(36, 116, 248, 14, 0x000000);
  frame_rect(36, 116, 248, 14, 0x606060);
  draw_text(40, 119, front_end.name, ENTRY);
  // The cursor shows for 20 frames and hides for the next 20: on at frames 0 to 19, off at 20 to
  // 39.
  if ((front_end.frames / 20) % 2 == 0) {
    // Placed by name_length, which has to equal the number of characters in name for the cursor to
    // stand right after the text.
    draw_text(40 + 8 * front_end.name_length, 119, "_", CHOSEN);
  }
  centred(138, front_end.name_cyrillic ? "TAB: ABC" : "TAB: АБВ", 0xA0A0A0);
  hint(T_HINT_NAME);
}

// Reads each value where it is in force, from the platform, view_settings, input or front_end, so
// the screen keeps no copies that could fall behind.
void option_value(int32_t entry, char* out, uint32_t size) {
  auto on_off = [&](int32_t v) { std::snprintf(out, size, "%s", t(v ? T_ON : T_OFF)); };
  switch (entry) {
    case OPTION_EFFECTS_VOLUME:
      std::snprintf(out, size, "%d%%", platform_kind_volume(SOUND_KIND_EFFECTS));
      break;
    case OPTION_MUSIC_VOLUME:
      std::snprintf(out, size, "%d%%", platform_kind_volume(SOUND_KIND_MUSIC));
      break;
    case OPTION_SCENE_VOLUME:
      std::snprintf(out, size, "%d%%", platform_kind_volume(SOUND_KIND_SCENE));
      break;
    case OPTION_MOUSE_SENSITIVITY:
      std::snprintf(out, size, "%d", front_end.mouse_sensitivity);
      break;
    case OPTION_FEWER_FLASHES:
      on_off(view_settings.fewer_flashes);
      break;
    case OPTION_MINIMAP:
      on_off(input.minimap_on);
      break;
    case OPTION_WINDOW_SCALE:
      // A scale of 0 stands for fitting the window, so it is shown as a word and not as X0.
      if (front_end.window_scale == 0) {
        std::snprintf(out, size, "%s", t(T_FIT));
      } else {
        std::snprintf(out, size, "X%d", front_end.window_scale);
      }
      break;
    case OPTION_FULLSCREEN:
      on_off(front_end.fullscreen);
      break;
    case OPTION_LANGUAGE:
      std::snprintf(out, size, "%s", t(T_LANGUAGE_NAME));
      break;
    default:
      // An entry with no value, such as Back, gets an empty text, so out is terminated on every
      // path.
      out[0] = 0;
      break;
  }
}

void draw_options(const MenuLevel& level) {
  panel(16, 22, 288, 196);
  centred(30, t(T_OPTIONS), TITLE);
  // The index serves both this table and the cases in option_value, so the order must follow the
  // OPTION_ numbers or labels and values would no longer match.
  static constexpr int32_t TEXTS[OPTION_ENTRIES] = {
      T_EFFECTS_VOLUME,   T_MUSIC_VOLUME, T_SCENE_VOLUME, T_MOUSE_SENSITIVITY, T_FEWER_FLASHES,
      T_MINIMAP_AT_START, T_WINDOW_SCALE, T_FULLSCREEN,   T_LANGUAGE,          T_BACK};
  const MenuLayout l = menu_layout(level);
  char value[32];
  for (int32_t i = 0; i < OPTION_ENTRIES; ++i) {
    const bool chosen = level.selected == i;
    // Only Back is centred; the other labels stand at the left to leave the right side for the
    // value.
    entry_row(l, i, t(TEXTS[i]), chosen, true, i == OPTION_BACK);
    if (i == OPTION_BACK) continue;
    option_value(i, value, sizeof value);
    // Repeats entry_row's position without first_visible, so label and value share a line only
    // while this list does not scroll.
    const int32_t y = l.y + i * l.row_h + (l.row_h - 8) / 2;
    draw_text(l.x + l.w - 4 - 8 * length_of(value), y, value, chosen ? CHOSEN : 0x80C0FF);
  }
  hint(T_HINT_VALUES);
}

const char* binding_text(int32_t action, int32_t slot) {
  const ActionBinding& b = binding_state.bound.action[action];
  // The pad has a field of its own; any other slot number is used directly as an index into keys.
  return slot == BIND_SLOT_PAD ? pad_display_name(b.pad) : key_display_name(b.keys[slot]);
}

// Indexed by action number for the Controls table, the key prompt and the help, so a new action
// needs its text at the same place here.
constexpr int32_t ACTION_TEXTS[ACTION_COUNT] = {
    T_ACTION_FORWARD,   T_ACTION_BACKWARD,    T_ACTION_STRAFE_LEFT, T_ACTION_STRAFE_RIGHT,
    T_ACTION_TURN_LEFT, T_ACTION_TURN_RIGHT,  T_ACTION_RUN,         T_ACTION_USE,
    T_ACTION_FIRE,      T_ACTION_USE_FIRE,    T_ACTION_KNIFE,       T_ACTION_PISTOL,
    T_ACTION_SHOTGUN,   T_ACTION_NEXT_WEAPON, T_ACTION_FLASHLIGHT,  T_ACTION_LIGHT_MODE,
    T_ACTION_MINIMAP,   T_ACTION_DEBUG_HUD,   T_ACTION_SCENE,       T_ACTION_SKIP_SCENE,
    T_ACTION_QUICKSAVE, T_ACTION_QUICKLOAD,   T_ACTION_VOLUME_DOWN, T_ACTION_VOLUME_UP,
    T_ACTION_SCREENSHOT};

void draw_controls(const MenuLevel& level) {
  panel(0, 22, 320, 200);
  centred(28, t(T_CONTROLS), TITLE);
  static constexpr int32_t HEADS[BIND_SLOTS] = {T_KEY_1, T_KEY_2, T_PAD};
  for (int32_t c = 0; c < BIND_SLOTS; ++c)
    draw_text(CONTROLS_COLUMN_X[c], 38, t(HEADS[c]), 0xA0A0A0);
  const MenuLayout l = menu_layout(level);
  // Draws only the rows in the scrolled window, and stops at count when the window reaches past
  // the end.
  for (int32_t row = l.first_visible; row < l.first_visible + l.visible && row < l.count; ++row) {
    const bool chosen = level.selected == row;
    const int32_t y = l.y + (row - l.first_visible) * l.row_h;
    if (chosen) fill_rect(l.x, y, l.w, l.row_h, CHOSEN_BAR);
    const int32_t ty = y + 2;
    // The rows after the actions are reset and Back. They leave by continue, because they have no
    // entry in ACTION_TEXTS or the bindings.
    if (row >= ACTION_COUNT) {
      draw_text(CONTROLS_NAME_X, ty, t(row == ACTION_COUNT ? T_RESET_BINDINGS : T_BACK),
                chosen ? CHOSEN : ENTRY);
      continue;
    }
    draw_text(CONTROLS_NAME_X, ty, t(ACTION_TEXTS[row]), chosen ? CHOSEN : ENTRY);
    for (int32_t c = 0; c < BIND_SLOTS; ++c) {
      char cell[16];
      // Cut at seven characters, 56 pixels, so that a long key name does not run on into the next
      // column.
      std::snprintf(cell, sizeof cell, "%.7s", binding_text(row, c));
      draw_text(CONTROLS_COLUMN_X[c], ty, cell, chosen && level.column == c ? CHOSEN : 0x80C0FF);
      if (chosen && level.column == c) {
        frame_rect(CONTROLS_COLUMN_X[c] - 2, y, CONTROLS_COLUMN_W, l.row_h, CHOSEN);
      }
    }
  }
  // The action is checked as well as the timer, since a negative one would index before
  // ACTION_TEXTS.
  if (front_end.swapped_timer > 0 && front_end.swapped_action >= 0) {
    char line[80];
    std::snprintf(line, sizeof line, "%s %s", t(T_SWAPPED),
                  t(ACTION_TEXTS[front_end.swapped_action]));
    centred(208, line, NOTE);
  }
  hint(T_HINT_CONTROLS);
}

void draw_bind_wait() {
  panel(48, 96, 224, 52);
  const bool pad = front_end.bind_slot == BIND_SLOT_PAD;
  centred(104, t(pad ? T_PRESS_BUTTON_FOR : T_PRESS_KEY_FOR), TITLE);
  centred(118, t(ACTION_TEXTS[front_end.bind_action]), ENTRY);
  centred(134, t(T_ESC_CANCELS), 0xA0A0A0);
}

void draw_help(const MenuLevel& level) {
  panel(4, 22, 312, 200);
  centred(28, t(T_HELP), TITLE);
  char line[80];
  for (int32_t i = 0; i < HELP_VISIBLE; ++i) {
    // scroll is the number of the first line shown; the test after it stops at the end of the
    // help, so a short rest leaves blank rows.
    const int32_t n = level.scroll + i;
    if (n >= help_line_count()) break;
    const uint32_t colour = help_line(n, line, sizeof line);
    draw_text(12, 42 + 12 * i, line, colour);
  }
  hint(T_HINT_SCROLL);
}

void draw_credits() {
  panel(4, 22, 312, 200);
  centred(28, t(T_CREDITS), TITLE);
  // Steps through the ids by adding i, so the credits' ids must stay consecutive. Every third line
  // is grey, starting with the third.
  for (int32_t i = 0; i <= T_CREDITS_12 - T_CREDITS_1; ++i) {
    draw_text(14, 44 + 12 * i, t(T_CREDITS_1 + i), i % 3 == 2 ? 0xA0A0A0 : ENTRY);
  }
  const ListedEpisode& own = front_end.episodes[0];
  if (own.author[0] != 0) {
    char line[200];
    std::snprintf(line, sizeof line, "%s: %s", t(T_EPISODE), own.author);
    // One step of 12 for each credits line above plus a gap of 4. Only one line of 36 characters
    // is drawn, and a longer author text is cut.
    wrapped(14, 44 + 12 * (T_CREDITS_12 - T_CREDITS_1 + 1) + 4, line, 36, 1, CHOSEN);
  }
  hint(T_HINT_BACK);
}

}  // namespace

// Six fixed lines (the goal's heading, its four lines, the controls heading), one for each action
// and one for the menu key. It has to change together with the branches of help_line.
int32_t help_line_count() { return 6 + ACTION_COUNT + 1; }

// Writes line i into out and returns its colour. Keys are read from the bindings at each call, so
// the help shows them as they are set now.
uint32_t help_line(int32_t i, char* out, uint32_t size) {
  if (i == 0) {
    std::snprintf(out, size, "%s", t(T_GOAL));
    return TITLE;
  }
  if (i <= 4) {
    std::snprintf(out, size, "%s", t(T_GOAL_1 + i - 1));
    return ENTRY;
  }
  if (i == 5) {
    std::snprintf(out, size, "%s", t(T_CONTROLS));
    return TITLE;
  }
  const int32_t action = i - 6;
  // Any index past the last action gives the menu line, whose keys are fixed text and not taken
  // from the bindings.
  if (action >= ACTION_COUNT) {
    std::snprintf(out, size, "%-15.15s ESC, START", t(T_ACTION_MENU));
    return ENTRY;
  }
  const ActionBinding& b = binding_state.bound.action[action];
  // Starts empty, so an action with nothing bound shows its name alone.
  char keys[40] = "";
  int32_t n = 0;
  for (int32_t k : b.keys) {
    // Zero marks an empty key slot. The comma goes in only when something has been written, so an
    // empty first slot leaves no stray comma.
    if (k == 0) continue;
    n += std::snprintf(keys + n, sizeof keys - static_cast<uint32_t>(n), "%s%s", n > 0 ? ", " : "",
                       key_display_name(k));
  }
  if (b.pad != PAD_BIND_NONE) {
    std::snprintf(keys + n, sizeof keys - static_cast<uint32_t>(n), "%s%s", n > 0 ? ", " : "",
                  pad_display_name(b.pad));
  }
  // The name is padded or cut to exactly 15 characters so the keys form a column. With the space
  // and at most 21 characters of keys a line is 37 long, 296 pixels, and fits the help panel from
  // x 12.
  std::snprintf(out, size, "%-15.15s %.21s", t(ACTION_TEXTS[action]), keys);
  return ENTRY;
}

void draw_front_end() {
  // The depth test also protects the index below, which would be -1 on an empty stack.
  if (!front_end.on || front_end.depth == 0) return;
  const MenuLevel& level = front_end.stack[front_end.depth - 1];
  // The picture a save shows: the game's frame under the menus.
  if (front_end.in_game) take_view_picture(front_end.view_picture);
  const bool title = level.screen == SCREEN_TITLE;
  // Must come after the picture is taken, or saves would show a darkened view. It changes the
  // frame in place, so the view has to be drawn anew before each call or it would grow darker
  // every time.
  dim_frame(title ? 2 : 1);
  switch (level.screen) {
    case SCREEN_TITLE:
      draw_title(level);
      break;
    case SCREEN_GAME_MENU:
      draw_game_menu(level);
      break;
    case SCREEN_EPISODES:
      draw_episodes(level);
      break;
    case SCREEN_DIFFICULTY:
      draw_difficulty(level);
      break;
    case SCREEN_CONFIRM:
      draw_confirm(level);
      break;
    case SCREEN_DEATH:
      draw_death(level);
      break;
    case SCREEN_TALLY:
      draw_tally();
      break;
    case SCREEN_LOAD:
      draw_save_list(level, false);
      break;
    case SCREEN_SAVE:
      draw_save_list(level, true);
      break;
    case SCREEN_NAME:
      draw_name_entry(level);
      break;
    case SCREEN_OPTIONS:
      draw_options(level);
      break;
    case SCREEN_CONTROLS:
      draw_controls(level);
      break;
    case SCREEN_BIND_WAIT:
      // The table behind the prompt belongs to the stack entry below, so this screen must be
      // opened on top of another entry, the Controls one.
      draw_controls(front_end.stack[front_end.depth - 2]);
      draw_bind_wait();
      break;
    case SCREEN_HELP:
      draw_help(level);
      break;
    case SCREEN_CREDITS:
      draw_credits();
      break;
    default:
      break;
  }
}
