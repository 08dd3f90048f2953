// The menus' keys, mouse and controller: moving through a screen's entries (with a held
// key repeating), choosing, going back, the options' values, the Controls menu's binding,
// the name of a save typed in, and what each entry does.
#include <cstdio>
#include <cstring>

#include "frontend/front_end.h"
#include "frontend/menu_layout.h"
#include "platform/platform.h"
#include "state/input_state.h"
#include "state/key_names.h"
#include "state/world_state.h"

namespace {

// A key acts on the frame it goes down, then again at counts 18, 22, 26 and so on while it stays
// held.
constexpr int32_t REPEAT_DELAY = 18;  // frames a key is held before it repeats
constexpr int32_t REPEAT_EVERY = 4;
constexpr int32_t MESSAGE_FRAMES = 180;
constexpr int32_t SWAPPED_FRAMES = 150;
constexpr int32_t VOLUME_STEP = 10;
constexpr int32_t SENSITIVITY_STEP = 5;
constexpr int32_t SENSITIVITY_MAX = 200;
constexpr int32_t LARGEST_SCALE = 8;

constexpr int32_t VK_MOUSE_LEFT = 0x01;
constexpr int32_t VK_MOUSE_RIGHT = 0x02;
constexpr int32_t VK_BACKSPACE = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_MINUS = 0xBD;

// The keys of this frame and which went down in it.
struct Keys {
  // Points at the caller's key array rather than a copy, so a Keys is good only during the
  // front_end_input call that made it; pressed is worked out there from front_end.held.
  const uint8_t* down;
  uint8_t pressed[256];
};

// Needs at least one open screen, as depth 0 would index before the stack. The reference is to a
// slot, so pushing another screen leaves it on the level it was taken from.
MenuLevel& top() { return front_end.stack[front_end.depth - 1]; }

// A full stack drops the request silently. The screen underneath keeps its selection and scroll,
// so popping back finds it as it was left.
void push(int32_t screen, int32_t selected = 0) {
  if (front_end.depth >= MENU_DEPTH) return;
  front_end.stack[front_end.depth++] = MenuLevel{screen, selected, 0, 0};
}

// Closes the screen on top; the game menu's last one lets the game go on.
void pop() {
  if (front_end.depth > 0) front_end.depth -= 1;
  // Unpausing hangs on the stack running empty, so closing a screen opened from the game menu
  // leaves the game paused.
  if (front_end.depth == 0) input.paused = 0;
}

void close_all() {
  front_end.depth = 0;
  input.paused = 0;
}

// The text is copied in the language of this moment, so a message already showing keeps its words
// if the language is then changed.
void say(int32_t text) {
  std::snprintf(front_end.message, sizeof front_end.message, "%s",
                text_in(front_end.language, text));
  front_end.message_timer = MESSAGE_FRAMES;
}

// Only records what is wanted; nothing is carried out here. There is one place for a request, so a
// second one before the first is taken replaces it, slot included.
void ask(int32_t request, int32_t slot = 0) {
  front_end.request = request;
  front_end.request_slot = slot;
}

// Picks the loadable row with the highest sequence number, or -1 when none loads. On a tie the
// earlier row stays: loadable rows with sequences 5, 9, 9 give row 1.
int32_t newest_loadable() {
  int32_t newest = -1;
  for (int32_t i = 0; i < SAVE_LIST_ROWS; ++i) {
    const SaveSlotView& s = front_end.saves[i];
    if (s.status == SLOT_LOADS && (newest < 0 || s.sequence > front_end.saves[newest].sequence)) {
      newest = i;
    }
  }
  return newest;
}

// 1 for a key going down this frame, or repeating while it is held.
bool moved(const Keys& k, int32_t vk) {
  // One repeat key is shared by all callers, so a fresh press takes the repeat away from whichever
  // key had it, and that one stays silent until pressed again.
  if (k.pressed[vk]) {
    front_end.repeat_key = vk;
    front_end.repeat_frames = 0;
    return true;
  }
  if (front_end.repeat_key != vk || !k.down[vk]) return false;
  // The count goes up per call, not by a clock, so a key must be asked about once a frame; asking
  // twice would make it repeat at double speed.
  front_end.repeat_frames += 1;
  return front_end.repeat_frames >= REPEAT_DELAY &&
         (front_end.repeat_frames - REPEAT_DELAY) % REPEAT_EVERY == 0;
}

// --- What the entries do -------------------------------------------------------------

void start_new_game() {
  // The list is refreshed first because the count it leaves decides whether the player is asked
  // for an episode at all. With one or none, episode 0 is taken and the difficulty screen comes
  // straight up.
  list_front_end_episodes();
  if (front_end.episode_count > 1) {
    push(SCREEN_EPISODES, front_end.episode_playing);
  } else {
    front_end.request_episode = 0;
    push(SCREEN_DIFFICULTY, DIFFICULTY_NORMAL);
  }
}

void open_save_list(int32_t screen) {
  push(screen);
  // Until the listing is done and this flag is set again, choose ignores the rows, so a stale list
  // cannot be loaded from or saved over.
  front_end.saves_listed = 0;
  ask(REQUEST_LIST_SAVES);
}

void ask_before(int32_t action) {
  // With nothing to lose the request goes out at once, without a question.
  if (!front_end.unsaved_progress) {
    ask(action == CONFIRM_QUIT ? REQUEST_QUIT : REQUEST_TO_TITLE);
    return;
  }
  front_end.confirm_action = action;
  // The question opens on entry 1, which only closes it; a player who hits Enter by reflex keeps
  // the game.
  push(SCREEN_CONFIRM, 1);
}

void continue_newest() {
  // While the saves are not listed it is unknown whether one loads, so the request is made anyway.
  // The refusal is shown only when a finished list has no loadable row.
  if (!front_end.saves_listed || newest_loadable() >= 0) {
    ask(REQUEST_CONTINUE);
  } else {
    say(T_NO_CONTINUE);
  }
}

void choose_title(int32_t entry) {
  switch (entry) {
    case 0:
      start_new_game();
      break;
    case 1:
      continue_newest();
      break;
    case 2:
      open_save_list(SCREEN_LOAD);
      break;
    case 3:
      push(SCREEN_OPTIONS);
      break;
    case 4:
      push(SCREEN_CONTROLS);
      break;
    case 5:
      push(SCREEN_HELP);
      break;
    case 6:
      push(SCREEN_CREDITS);
      break;
    default:
      ask(REQUEST_QUIT);
      break;
  }
}

void choose_game_menu(int32_t entry) {
  switch (entry) {
    case 0:
      // When the game menu is the only screen open, this empties the stack and so lets the game go
      // on.
      pop();
      break;
    case 1:
      open_save_list(SCREEN_SAVE);
      break;
    case 2:
      open_save_list(SCREEN_LOAD);
      break;
    case 3:
      push(SCREEN_OPTIONS);
      break;
    case 4:
      push(SCREEN_CONTROLS);
      break;
    case 5:
      push(SCREEN_HELP);
      break;
    case 6:
      ask_before(CONFIRM_TO_TITLE);
      break;
    default:
      ask_before(CONFIRM_QUIT);
      break;
  }
}

// The default name of a save: the level's name and the date.
void default_save_name() {
  PlatformDate now;
  platform_local_date(&now);
  // The level's name, cut at a word when it is longer than 12 characters, then the date.
  const char* title = level_title(front_end.language);
  int32_t length = static_cast<int32_t>(std::strlen(title));
  if (length > 12) {
    // Walks back from character 12 to a space: "OLD FACTORY YARD" has a letter at 12 and a space
    // at 11, so 11 characters stay, "OLD FACTORY". A first word longer than 12 has no space to
    // stop at, the length reaches 0, and the plain cut at 12 is used instead.
    length = 12;
    while (length > 0 && title[length] != ' ') --length;
    if (length == 0) length = 12;
  }
  char name[SAVE_NAME_SIZE + 32];
  std::snprintf(name, sizeof name, "%.*s %02d.%02d %02d:%02d", length, title, now.day, now.month,
                now.hour, now.minute);
  // The buffer is roomier than a save's name so that title and date are written first and cut to
  // the limit together; the end of the date is what goes if they are too long.
  name[SAVE_NAME_CHARS] = 0;
  copy_text(front_end.name, name);
  // type_name writes at this index, so it must match the text's real length whenever the name is
  // replaced.
  front_end.name_length = static_cast<int32_t>(std::strlen(front_end.name));
  front_end.name_cyrillic = front_end.language == LANGUAGE_RUSSIAN;
}

void choose_save_row(int32_t row) {
  if (row < 0 || row >= SAVE_NAMED_SLOTS) return;
  default_save_name();
  // The row travels as the name screen's selected entry; front_end_input hands it to type_name as
  // the slot to save in.
  push(SCREEN_NAME, row);
}

void choose_load_row(int32_t row) {
  if (row < 0 || row >= SAVE_LIST_ROWS) return;
  const int32_t status = front_end.saves[row].status;
  if (status == SLOT_LOADS) {
    ask(REQUEST_LOAD_SLOT, row);
  } else if (status == SLOT_EMPTY) {
    say(T_EMPTY);
  } else {
    // Any status not named here is reported as damaged, so a new status needs its own case.
    say(status == SLOT_OTHER_EPISODE   ? T_OTHER_EPISODE
        : status == SLOT_OTHER_VERSION ? T_OTHER_VERSION
                                       : T_DAMAGED);
  }
}

// Stops at an end before going round it. With step 10 in 0 to 100, 95 steps on to 100, not 0,
// since 95 was short of the end; the next step from 100 gives 0. Backwards, 5 gives 0 and then 0
// gives 100.
int32_t step_value(int32_t value, int32_t step, int32_t low, int32_t high, int32_t direction) {
  value += direction * step;
  if (value > high) value = direction > 0 && value - step >= high ? low : high;
  if (value < low) value = direction < 0 && value + step <= low ? high : low;
  return value;
}

// An option's value one step on (direction 1) or back (-1); Enter and a click step on,
// going round at the end.
void change_option(int32_t entry, int32_t direction) {
  switch (entry) {
    case OPTION_EFFECTS_VOLUME:
    case OPTION_MUSIC_VOLUME:
    case OPTION_SCENE_VOLUME: {
      const int32_t kind = entry == OPTION_EFFECTS_VOLUME ? SOUND_KIND_EFFECTS
                           : entry == OPTION_MUSIC_VOLUME ? SOUND_KIND_MUSIC
                                                          : SOUND_KIND_SCENE;
      platform_set_kind_volume(
          kind, step_value(platform_kind_volume(kind), VOLUME_STEP, 0, 100, direction));
      break;
    }
    case OPTION_MOUSE_SENSITIVITY:
      // The step is also the lowest value, so sensitivity runs from 5 to 200 and cannot become 0;
      // stepping on from 200 gives 5.
      front_end.mouse_sensitivity = step_value(front_end.mouse_sensitivity, SENSITIVITY_STEP,
                                               SENSITIVITY_STEP, SENSITIVITY_MAX, direction);
      front_end.settings_changed = 1;
      break;
    case OPTION_FEWER_FLASHES:
      view_settings.fewer_flashes = !view_settings.fewer_flashes;
      break;
    case OPTION_MINIMAP:
      input.minimap_on = !input.minimap_on;
      break;
    case OPTION_WINDOW_SCALE: {
      // The upper end is asked for at each change and held within 1 to 8. The range starts at 0,
      // so with a largest scale of 3 the choices go 0, 1, 2, 3 and back to 0.
      int32_t largest = platform_largest_window_scale(320, 240);
      if (largest < 1) largest = 1;
      if (largest > LARGEST_SCALE) largest = LARGEST_SCALE;
      front_end.window_scale = step_value(front_end.window_scale, 1, 0, largest, direction);
      ask(REQUEST_WINDOW_SCALE);
      break;
    }
    case OPTION_FULLSCREEN:
      front_end.fullscreen = !front_end.fullscreen;
      ask(REQUEST_FULLSCREEN);
      break;
    case OPTION_LANGUAGE:
      // Works only while there are two languages numbered 0 and 1; a third would need a real step
      // through the list.
      front_end.language = 1 - front_end.language;
      front_end.settings_changed = 1;
      break;
    default:
      break;
  }
}

// The Controls menu: a row of an action, its column a key slot or the controller's.
void choose_controls(MenuLevel& level) {
  // Rows below ACTION_COUNT are action numbers themselves, so the table's order is the actions'
  // order. The row after them resets every binding and the last one goes back.
  if (level.selected < ACTION_COUNT) {
    front_end.bind_action = level.selected;
    front_end.bind_slot = level.column;
    push(SCREEN_BIND_WAIT);
  } else if (level.selected == ACTION_COUNT) {
    binding_state.bound = default_bindings();
    front_end.settings_changed = 1;
  } else {
    pop();
  }
}

void clear_binding(const MenuLevel& level) {
  // The reset and Back rows have no binding; without this check they would index past the actions.
  if (level.selected >= ACTION_COUNT) return;
  ActionBinding& b = binding_state.bound.action[level.selected];
  if (level.column == BIND_SLOT_PAD) {
    b.pad = PAD_BIND_NONE;
  } else {
    b.keys[level.column] = 0;
  }
  front_end.settings_changed = 1;
}

void bind_to(int32_t input_code) {
  int32_t other = -1;
  int32_t other_slot = -1;
  // A refused input leaves the waiting screen open for another try. When an accepted one affects
  // another action, that action is kept with a timer; otherwise the timer is cleared so an older
  // notice does not linger.
  if (!rebind_action(front_end.bind_action, front_end.bind_slot, input_code, &other, &other_slot)) {
    return;
  }
  front_end.swapped_action = other;
  front_end.swapped_timer = other >= 0 ? SWAPPED_FRAMES : 0;
  front_end.settings_changed = 1;
  pop();
}

void wait_for_binding(const Keys& k, const MenuInput& in) {
  // Tested before any binding, so Escape cancels here whichever slot is waiting.
  if (k.pressed[VK_ESCAPE]) {
    pop();
    return;
  }
  if (front_end.bind_slot == BIND_SLOT_PAD) {
    const int32_t button = pad_bind_pressed(in.pad);
    // Button codes count from 1 and the bits from 0, so code 1 tests bit 0. A button already
    // marked in pad_buttons is passed over.
    if (button != PAD_BIND_NONE && (binding_state.pad_buttons & (1u << (button - 1))) == 0) {
      bind_to(button);
    }
    return;
  }
  // At most one key is tried a frame: the first in the table's order that went down and may be
  // bound, even if bind_to then refuses it.
  for (const KeyName& key : KEY_NAMES) {
    if (k.pressed[key.vk] && bindable_key(key.vk)) {
      bind_to(key.vk);
      return;
    }
  }
}

// The Russian layout's letters on the keys of a US keyboard, for a name typed in Russian.
char russian_letter(int32_t vk) {
  // clang-format off
  static constexpr struct { int32_t vk; uint8_t letter; } LAYOUT[] = {
      {'Q', 0xC9}, {'W', 0xD6}, {'E', 0xD3}, {'R', 0xCA}, {'T', 0xC5}, {'Y', 0xCD},
      {'U', 0xC3}, {'I', 0xD8}, {'O', 0xD9}, {'P', 0xC7}, {0xDB, 0xD5}, {0xDD, 0xDA},
      {'A', 0xD4}, {'S', 0xDB}, {'D', 0xC2}, {'F', 0xC0}, {'G', 0xCF}, {'H', 0xD0},
      {'J', 0xCE}, {'K', 0xCB}, {'L', 0xC4}, {0xBA, 0xC6}, {0xDE, 0xDD}, {'Z', 0xDF},
      {'X', 0xD7}, {'C', 0xD1}, {'V', 0xCC}, {'B', 0xC8}, {'N', 0xD2}, {'M', 0xDC},
      {0xBC, 0xC1}, {0xBE, 0xDE}, {0xC0, 0xA8}};
  // clang-format on
  for (const auto& l : LAYOUT) {
    if (l.vk == vk) return static_cast<char>(l.letter);
  }
  // Keys without a Russian letter, such as digits, space and minus, give 0, and typed_char goes on
  // to its common cases.
  return 0;
}

// The character a key types into a save's name, or 0.
char typed_char(int32_t vk) {
  if (front_end.name_cyrillic) {
    const char c = russian_letter(vk);
    if (c != 0) return c;
  }
  // Virtual key codes of letters and digits equal their ASCII capitals, so the code is the
  // character; Latin names come out in capitals.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE) {
    return static_cast<char>(vk);
  }
  if (vk == VK_MINUS) return '-';
  // Reached only in Latin typing, since the Russian layout has a letter on this key.
  if (vk == 0xBE) return '.';
  return 0;
}

void type_name(const Keys& k, int32_t slot) {
  if (k.pressed[VK_ESCAPE]) {
    pop();
    return;
  }
  if (k.pressed[VK_RETURN]) {
    // The name is copied out for the request before the screens close. Closing all of them, not
    // just this one, drops the save list and game menu too and unpauses the game.
    copy_text(front_end.request_name, front_end.name);
    ask(REQUEST_SAVE_SLOT, slot);
    close_all();
    return;
  }
  if (k.pressed[VK_TAB]) front_end.name_cyrillic = !front_end.name_cyrillic;
  // Backspace goes through moved and so repeats while held; the letters below use pressed and type
  // once for each press.
  if (moved(k, VK_BACKSPACE) && front_end.name_length > 0) {
    front_end.name[--front_end.name_length] = 0;
  }
  for (const KeyName& key : KEY_NAMES) {
    // The length is tested for each key, as several can go down in one frame; they are added in
    // the table's order, not the order they were struck.
    if (!k.pressed[key.vk] || front_end.name_length >= SAVE_NAME_CHARS) continue;
    const char c = typed_char(key.vk);
    if (c == 0) continue;
    front_end.name[front_end.name_length++] = c;
    front_end.name[front_end.name_length] = 0;
  }
}

// Any key going down but F12, which takes a screenshot of what shows.
bool any_pressed(const Keys& k) {
  for (int32_t vk = 1; vk < 256; ++vk) {
    if (k.pressed[vk] && vk != VK_F12) return true;
  }
  return false;
}

// Up and down through the entries, the view scrolled to keep the chosen one in it.
void move_selection(MenuLevel& level, const MenuLayout& layout, int32_t by) {
  // A layout without entries would otherwise divide by zero below.
  if (layout.count <= 0) return;
  // Adding the count keeps the sum from going negative: from entry 0 of 8, one up is (0 - 1 + 8) %
  // 8 = 7.
  level.selected = (level.selected + by + layout.count) % layout.count;
  if (layout.visible > 0 && layout.visible < layout.count) {
    // Scrolls by the least that shows the entry. With 13 rows visible from 0, choosing entry 13
    // moves the scroll to 1; going round from the last entry to 0 brings it back to 0.
    if (level.selected < level.scroll) level.scroll = level.selected;
    if (level.selected >= level.scroll + layout.visible) {
      level.scroll = level.selected - layout.visible + 1;
    }
  }
}

void choose(MenuLevel& level) {
  const int32_t entry = level.selected;
  switch (level.screen) {
    case SCREEN_TITLE:
      choose_title(entry);
      break;
    case SCREEN_GAME_MENU:
      choose_game_menu(entry);
      break;
    case SCREEN_EPISODES:
      // An episode that is not usable can be highlighted, but choosing it does nothing.
      if (entry < front_end.episode_count && front_end.episodes[entry].usable) {
        front_end.request_episode = entry;
        push(SCREEN_DIFFICULTY, DIFFICULTY_NORMAL);
      }
      break;
    case SCREEN_DIFFICULTY:
      // The episode was already stored on the way here, by start_new_game or the episodes screen,
      // so the request now has both.
      front_end.request_difficulty = entry;
      ask(REQUEST_NEW_GAME);
      break;
    case SCREEN_CONFIRM:
      if (entry == 0) {
        ask(front_end.confirm_action == CONFIRM_QUIT ? REQUEST_QUIT : REQUEST_TO_TITLE);
      } else {
        pop();
      }
      break;
    case SCREEN_DEATH:
      if (entry == 0) {
        continue_newest();
      } else if (entry == 1) {
        ask(REQUEST_RESTART_LEVEL);
      } else {
        ask_before(CONFIRM_TO_TITLE);
      }
      break;
    case SCREEN_LOAD:
      // Rows do nothing until the list asked for by open_save_list has arrived.
      if (front_end.saves_listed) choose_load_row(entry);
      break;
    case SCREEN_SAVE:
      if (front_end.saves_listed) choose_save_row(entry);
      break;
    case SCREEN_OPTIONS:
      if (entry == OPTION_BACK) {
        pop();
      } else {
        change_option(entry, 1);
      }
      break;
    case SCREEN_CONTROLS:
      choose_controls(level);
      break;
    case SCREEN_HELP:
    case SCREEN_CREDITS:
      // Help handles its own keys in front_end_input and returns before choose, so it is Credits
      // that closes through here.
      pop();
      break;
    default:
      break;
  }
}

// Esc (or B, or the right mouse button): the screen before, where there is one to go back to.
void go_back() {
  const int32_t screen = top().screen;
  // These two are bottom screens; closing one would empty the stack and unpause the game.
  if (screen == SCREEN_TITLE || screen == SCREEN_DEATH) return;
  pop();
}

}  // namespace

void front_end_input(const MenuInput& in) {
  Keys k;
  k.down = in.down;
  for (int32_t vk = 0; vk < 256; ++vk) {
    // Must read held before the next line overwrites it. Both run even with no menu open, so a key
    // already down when a menu appears does not count as a press in it.
    k.pressed[vk] = in.down[vk] && !front_end.held[vk];
    front_end.held[vk] = in.down[vk];
  }
  // A pointer that only now comes over the picture (a menu opened under it) has not moved:
  // it takes the entry under it once it moves.
  const bool pointer_moved =
      front_end.pointer_x >= 0 && in.pointer_x >= 0 &&
      (in.pointer_x != front_end.pointer_x || in.pointer_y != front_end.pointer_y);
  front_end.pointer_x = in.pointer_x;
  front_end.pointer_y = in.pointer_y;
  // Also guards top(), which needs an open screen. It comes after the key and pointer bookkeeping
  // so that those stay current.
  if (!front_end.on || front_end.depth == 0) return;
  MenuLevel& level = top();
  switch (level.screen) {
    case SCREEN_TALLY:
      if (any_pressed(k)) {
        pop();
        front_end.tally.phase = 2;
      }
      return;
    case SCREEN_BIND_WAIT:
      wait_for_binding(k, in);
      return;
    case SCREEN_NAME:
      type_name(k, level.selected);
      return;
    default:
      break;
  }
  // Taken before the keys move or scroll anything, so the pointer is matched against the rows as
  // they stood when the frame began.
  const MenuLayout layout = menu_layout(level);
  const int32_t under = in.pointer_x >= 0 ? menu_entry_at(layout, in.pointer_x, in.pointer_y) : -1;
  // Only a moving pointer takes the selection; a resting one would otherwise pull it back each
  // time the keys moved it.
  if (pointer_moved && under >= 0) level.selected = under;
  if (k.pressed[VK_ESCAPE] || k.pressed[VK_MOUSE_RIGHT]) {
    go_back();
    return;
  }
  if (level.screen == SCREEN_HELP) {
    const int32_t most = help_line_count() - HELP_VISIBLE;
    if ((moved(k, VK_UP) || moved(k, 'W')) && level.scroll > 0) level.scroll -= 1;
    if ((moved(k, VK_DOWN) || moved(k, 'S')) && level.scroll < most) level.scroll += 1;
    if (k.pressed[VK_RETURN]) pop();
    return;
  }
  if (moved(k, VK_UP) || moved(k, 'W')) move_selection(level, layout, -1);
  if (moved(k, VK_DOWN) || moved(k, 'S')) move_selection(level, layout, 1);
  const bool left = moved(k, VK_LEFT) || moved(k, 'A');
  const bool right = moved(k, VK_RIGHT) || moved(k, 'D');
  if (level.screen == SCREEN_OPTIONS && level.selected != OPTION_BACK && (left || right)) {
    // Right wins when both directions fire in the same frame.
    change_option(level.selected, right ? 1 : -1);
  }
  if (level.screen == SCREEN_CONTROLS) {
    // Adding BIND_SLOTS - 1 steps back without a negative remainder: of three columns, 0 goes to
    // 2.
    if (left) level.column = (level.column + BIND_SLOTS - 1) % BIND_SLOTS;
    if (right) level.column = (level.column + 1) % BIND_SLOTS;
    if (k.pressed[VK_BACKSPACE] || k.pressed[VK_DELETE]) clear_binding(level);
    // A click on a cell of the table chooses its column too.
    if (k.pressed[VK_MOUSE_LEFT] && under >= 0) {
      // The cells touch without overlapping, 136 to 193, 194 to 251 and 252 to 309, so x = 194
      // belongs to column 1. A click on the action's name matches none and keeps the column. This
      // must come before choose below, which binds the column it finds.
      for (int32_t c = 0; c < BIND_SLOTS; ++c) {
        if (in.pointer_x >= CONTROLS_COLUMN_X[c] &&
            in.pointer_x < CONTROLS_COLUMN_X[c] + CONTROLS_COLUMN_W) {
          level.column = c;
        }
      }
    }
  }
  if (k.pressed[VK_RETURN] || k.pressed[int32_t{'E'}] || k.pressed[VK_SPACE]) {
    choose(level);
  } else if (k.pressed[VK_MOUSE_LEFT] && under >= 0) {
    // A click takes the entry under it even when the pointer has not moved, as after a menu opens
    // beneath it.
    level.selected = under;
    choose(level);
  }
}

// Values go in as x, y, width, row height, entries, first visible, visible rows. Screens without a
// case keep zero entries, which makes move_selection do nothing and menu_entry_at return -1.
MenuLayout menu_layout(const MenuLevel& level) {
  MenuLayout l;
  switch (level.screen) {
    case SCREEN_TITLE:
      l = MenuLayout{96, 92, 128, 14, TITLE_ENTRIES, 0, TITLE_ENTRIES};
      break;
    case SCREEN_GAME_MENU:
      l = MenuLayout{80, 72, 160, 14, GAME_MENU_ENTRIES, 0, GAME_MENU_ENTRIES};
      break;
    case SCREEN_EPISODES:
      l = MenuLayout{40, 56, 240, 14, front_end.episode_count, 0, front_end.episode_count};
      break;
    case SCREEN_DIFFICULTY:
      l = MenuLayout{80, 84, 160, 14, DIFFICULTY_COUNT, 0, DIFFICULTY_COUNT};
      break;
    case SCREEN_CONFIRM:
      l = MenuLayout{120, 124, 80, 14, CONFIRM_ENTRIES, 0, CONFIRM_ENTRIES};
      break;
    case SCREEN_DEATH:
      l = MenuLayout{56, 108, 208, 14, DEATH_ENTRIES, 0, DEATH_ENTRIES};
      break;
    case SCREEN_LOAD:
      l = MenuLayout{8, 40, 208, 13, SAVE_LIST_ROWS, 0, SAVE_LIST_ROWS};
      break;
    case SCREEN_SAVE:
      l = MenuLayout{8, 40, 208, 13, SAVE_NAMED_SLOTS, 0, SAVE_NAMED_SLOTS};
      break;
    case SCREEN_OPTIONS:
      l = MenuLayout{24, 44, 272, 15, OPTION_ENTRIES, 0, OPTION_ENTRIES};
      break;
    case SCREEN_CONTROLS:
      // The one layout here that scrolls; its first row is the scroll move_selection keeps.
      l = MenuLayout{4, 48, 312, 12, CONTROLS_ROWS, level.scroll, CONTROLS_VISIBLE};
      break;
    default:
      break;
  }
  return l;
}

int32_t menu_entry_at(const MenuLayout& layout, int32_t x, int32_t y) {
  // The test on y must come before the division, which rounds towards zero: 5 pixels above the
  // first row would otherwise count as row 0.
  if (x < layout.x || x >= layout.x + layout.w || y < layout.y || layout.row_h <= 0) return -1;
  // On Controls scrolled by 3, y = 77 gives (77 - 48) / 12 = row 2, which is entry 5.
  const int32_t row = (y - layout.y) / layout.row_h;
  if (row >= layout.visible) return -1;
  const int32_t entry = layout.first_visible + row;
  return entry < layout.count ? entry : -1;
}
