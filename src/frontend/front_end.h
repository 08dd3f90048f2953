// The game a player starts (murov --title): a title screen over an attract loop (the start
// level's scene), the main menu, the game menu that Esc opens in place of the engine's
// pause menu, difficulty, save slots, options, key bindings, help and credits, the death
// menu, the tally after a portal and the two languages. Everything here is a layer above
// the engine: without --title none of it runs, and the engine plays as it always did.
//
// The shell runs it: it hands each frame's keys to the menus while a screen shows, steps it
// after the world's step, draws it over the finished frame, and carries out between two
// frames what the menus asked for (a new game, a save, a load, quitting), as it does the
// engine's own saves.
#pragma once

#include <cstdint>

#include "frontend/bindings.h"
#include "frontend/level_texts.h"
#include "frontend/texts.h"
#include "state/world_state.h"

// text into out, cut to fit, always ended.
template <uint32_t N>
void copy_text(char (&out)[N], const char* text) {
  uint32_t n = 0;
  for (; n + 1 < N && text[n] != 0; ++n) out[n] = text[n];
  out[n] = 0;
}

// --- Save slots as the menus show them -----------------------------------------------

constexpr int32_t SAVE_NAMED_SLOTS = 8;     // slot1.sav .. slot8.sav
constexpr int32_t SAVE_LIST_QUICK = 8;      // list rows 8..10: quick1.sav .. quick3.sav
constexpr int32_t SAVE_LIST_AUTOSAVE = 11;  // autosave.sav
constexpr int32_t SAVE_LIST_ROWS = 12;
constexpr uint32_t SAVE_NAME_SIZE = 32;  // 31 characters of the font
constexpr int32_t SAVE_NAME_CHARS = 24;  // what the name entry takes
constexpr int32_t SAVE_PICTURE_W = 80;   // the picture of the frame at the save, a
constexpr int32_t SAVE_PICTURE_H = 60;   // quarter of the frame each way, RGB 5:6:5

struct SaveDate {
  int32_t year, month, day, hour, minute;
};

// What a save shows in the menus before it is loaded.
struct SaveSummary {
  char name[SAVE_NAME_SIZE];
  char title[LANGUAGE_COUNT][LEVEL_TITLE_SIZE];  // the level's name in each language
  char level_file[PORTAL_NAME_SIZE];             // the level's file name
  int32_t difficulty;
  uint32_t play_frames;
  SaveDate date;
  uint16_t picture[SAVE_PICTURE_W * SAVE_PICTURE_H];
};

enum SaveSlotStatus : int32_t {
  SLOT_EMPTY = 0,
  SLOT_LOADS = 1,
  SLOT_DAMAGED = 2,        // not a save, cut short or damaged
  SLOT_OTHER_VERSION = 3,  // of another version of the game or of the episode's levels
  SLOT_OTHER_EPISODE = 4,
};

struct SaveSlotView {
  int32_t status = SLOT_EMPTY;
  uint32_t sequence = 0;
  SaveSummary summary = {};
};

// --- The campaign: what a game from the title keeps beside the engine's state --------
// A save game holds it (shell/save_layout.cpp describes it), so a loaded game knows its
// level, the arrival it restarts from, its tally so far and its play time.

struct CampaignState {
  char level_name[LEVEL_PATH_SIZE] = {};  // the level the player is in, as it was loaded
  // Where and how the player entered it: Restart this level starts there again.
  char arrival_level[LEVEL_PATH_SIZE] = {};
  int32_t arrival_x = -1;  // cell; -1: the level's spawn
  int32_t arrival_y = -1;
  int32_t arrival_angle = 0;
  PlayerStats arrival_stats = {};
  GameOptions arrival_options = {};
  // The level's tally: what it held when entered, what was found, how long it took.
  int32_t level_enemies = 0;
  int32_t level_items = 0;
  int32_t secrets_found = 0;  // bit i: secret place i of the level
  uint32_t level_frames = 0;
  uint32_t play_frames = 0;  // the whole game's
  int32_t hints_shown = 0;   // HINT_* bits: what the first-time toasts have said
};

extern CampaignState campaign;

// --- The menus -------------------------------------------------------------------------

enum Screen : int32_t {
  SCREEN_NONE = 0,
  SCREEN_TITLE,
  SCREEN_EPISODES,
  SCREEN_DIFFICULTY,
  SCREEN_GAME_MENU,
  SCREEN_LOAD,
  SCREEN_SAVE,
  SCREEN_NAME,
  SCREEN_OPTIONS,
  SCREEN_CONTROLS,
  SCREEN_BIND_WAIT,
  SCREEN_HELP,
  SCREEN_CREDITS,
  SCREEN_CONFIRM,
  SCREEN_DEATH,
  SCREEN_TALLY,
};

// What the menus ask the shell to do between this frame and the next.
enum FrontEndRequest : int32_t {
  REQUEST_NONE = 0,
  REQUEST_NEW_GAME,   // request_episode, request_difficulty
  REQUEST_CONTINUE,   // the newest save that loads
  REQUEST_LOAD_SLOT,  // request_slot, a row of the save list
  REQUEST_SAVE_SLOT,  // request_slot 0..7 with request_name
  REQUEST_LIST_SAVES,
  REQUEST_RESTART_LEVEL,
  REQUEST_TO_TITLE,
  REQUEST_QUIT,
  REQUEST_WINDOW_SCALE,  // window_scale
  REQUEST_FULLSCREEN,    // fullscreen
};

struct MenuLevel {
  int32_t screen = SCREEN_NONE;
  int32_t selected = 0;
  int32_t scroll = 0;
  int32_t column = 0;  // the Controls table's column
};

constexpr int32_t MENU_DEPTH = 8;
constexpr int32_t MAX_LISTED_EPISODES = 8;

struct ListedEpisode {
  char path[PLATFORM_DIR_SIZE] = {};  // "" for the game's own (the assets folder or --episode)
  char name[128] = {};
  char name_en[128] = {};
  char author[128] = {};
  char description[160] = {};
  char version[32] = {};
  int32_t usable = 0;
  char reason[160] = {};
};

enum ConfirmAction : int32_t {
  CONFIRM_QUIT = 0,
  CONFIRM_TO_TITLE = 1,
};

struct TallyState {
  int32_t phase = 0;  // 0 none, 1 shown (the level change held), 2 dismissed (let it go)
  int32_t kills = 0, enemies = 0, items = 0, item_total = 0, secrets = 0, secret_total = 0;
  uint32_t frames = 0;
  char title[LANGUAGE_COUNT][LEVEL_TITLE_SIZE] = {};
};

struct FrontEndState {
  int32_t on = 0;       // the game from the title runs
  int32_t in_game = 0;  // a game is under way; 0 at the title, whose attract loop plays
  int32_t language = LANGUAGE_RUSSIAN;
  MenuLevel stack[MENU_DEPTH] = {};
  int32_t depth = 0;  // 0: no screen, the game is played
  // Input: the keys of the last frame, the key that repeats, where the mouse pointed.
  uint8_t held[256] = {};
  int32_t repeat_key = 0;
  int32_t repeat_frames = 0;
  int32_t pointer_x = -1;
  int32_t pointer_y = -1;
  // The request for the shell and its arguments.
  int32_t request = REQUEST_NONE;
  int32_t request_slot = 0;
  int32_t request_difficulty = DIFFICULTY_NORMAL;
  int32_t request_episode = 0;
  char request_name[SAVE_NAME_SIZE] = {};
  // The save slots as last listed.
  int32_t saves_listed = 0;
  SaveSlotView saves[SAVE_LIST_ROWS] = {};
  // The installed episodes as New game lists them (the first is the game's own).
  int32_t episode_count = 0;
  ListedEpisode episodes[MAX_LISTED_EPISODES] = {};
  int32_t episode_playing = 0;  // which of them the game plays
  int32_t confirm_action = CONFIRM_QUIT;
  // The name being typed for a save.
  char name[SAVE_NAME_SIZE] = {};
  int32_t name_length = 0;
  int32_t name_cyrillic = 0;  // letter keys type the Russian layout's letters
  // The Controls menu: the action and slot waiting for a key, and what a rebinding swapped.
  int32_t bind_action = 0;
  int32_t bind_slot = 0;
  int32_t swapped_action = -1;
  int32_t swapped_timer = 0;
  TallyState tally;
  // The current level's texts and secrets, read beside it when it loads.
  LevelTexts texts;
  LevelSecrets secrets;
  // Settings the menus change that the shell keeps.
  int32_t mouse_sensitivity = 20;
  int32_t window_scale = 0;  // 0: fit the screen
  int32_t fullscreen = 0;
  int32_t settings_changed = 0;  // the shell copies them back
  // A game's progress since the last save or load (asks before Quit and Quit to title).
  int32_t unsaved_progress = 0;
  GameOptions options_at_start = {};  // the weapons the launch chose, for each new game
  uint32_t frames = 0;                // frames the front end ran, for the blinking cursor
  // A line over the menus for a while: a refusal, a note.
  char message[72] = {};
  int32_t message_timer = 0;
  // The frame as the game shows it, without the menus, made small for a save's picture.
  uint16_t view_picture[SAVE_PICTURE_W * SAVE_PICTURE_H] = {};
};

extern FrontEndState front_end;

// What the shell hands the menus each frame: the keys (as a demo holds them) and where the
// mouse points in the frame (-1, -1: nowhere).
struct MenuInput {
  const uint8_t* down;  // 256 entries by virtual-key code
  int32_t pointer_x;
  int32_t pointer_y;
  PlatformPadState pad;  // for the Controls menu waiting for a button (not in demos)
};

// Start-up of the game from the title, once the start level is in: the title shows over
// the start level's scene, in the language given (the settings' or the system's).
void start_front_end(int32_t language);

// 1 while a screen shows (the menus take the keys).
int front_end_screen_open();
int32_t front_end_screen();
// 1 while the title (or one of its menus) shows over the attract loop.
int front_end_at_title();
// 1 while the menus want the mouse's pointer (any screen shows) rather than its turning.
int front_end_wants_pointer();

// The menus' step from this frame's keys (called while a screen shows).
void front_end_input(const MenuInput& in);
// Esc in play: the game menu.
void open_game_menu();
// The window's close button: 1 when the game should end now, 0 when a question shows.
int front_end_close_asked();

// After the world's step: the attract loop, the death menu, time, secrets, the first-time
// toasts. Then, over the finished frame, the screens.
void step_front_end();
void draw_front_end();

// Called by the level-loaded hook once a level is in.
void front_end_level_loaded(const char* level_name);
// The hold of a level change while the tally shows (the world hook).
int front_end_hold_level_change();
// After a save or a load: no unsaved progress, and the loaded level's texts.
void front_end_saved();
void front_end_loaded();

// What the shell carries out for the requests.
void front_end_new_game(int32_t episode, int32_t difficulty);
void front_end_restart_level();
void front_end_to_title();
// Lists the episodes New game chooses from.
void list_front_end_episodes();

// A picture of the frame as it is now (before the menus are drawn over it).
void take_view_picture(uint16_t* picture);
// The engine's text hook: the engine's words in the player's language, the keys an action
// is bound to in place of the engine's key names in brackets.
const char* front_end_translate(const char* text);
const char* front_end_subtitle(int32_t index, const char* text);
// The current level's name in the language: its texts' title, else its file name.
const char* level_title(int32_t language);
// The name a bound key or button shows in the menus.
const char* key_display_name(int32_t vk);
const char* pad_display_name(int32_t pad);
