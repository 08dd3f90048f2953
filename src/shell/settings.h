// Settings that stay: the player's choices (minimap, debug HUD, mouse turning and its
// sensitivity, the volumes, fewer flashes, the window's place, size and fullscreen) kept in a
// text file in the user's settings directory. A game with a window reads it at start-up and
// writes it at exit; a headless run starts from the built-in values and leaves the file
// alone. The project file and the command line win where they speak, for the run only: a
// value the run did not change is written back as the file had it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr const char* SETTINGS_FILE_NAME = "settings.ini";
constexpr uint32_t SETTINGS_MAX_BYTES = 4096;
// Angle steps per 100 pixels of mouse motion.
constexpr int32_t MOUSE_SENSITIVITY_DEFAULT = 20;
constexpr int32_t MOUSE_SENSITIVITY_MAX = 1000;
constexpr int32_t MOUSE_SENSITIVITY_SCALE = 100;

struct SettingValues {
  int32_t minimap = 1;
  int32_t debug_hud = 0;
  int32_t mouse = 1;
  int32_t mouse_sensitivity = MOUSE_SENSITIVITY_DEFAULT;
  int32_t volume = 100;  // the master volume over every sound
  int32_t effects_volume = 100;
  int32_t music_volume = 100;
  int32_t scene_volume = 100;
  int32_t fewer_flashes = 0;
  int32_t window_x = 100;
  int32_t window_y = 50;
  int32_t window_w = 1280;
  int32_t window_h = 960;
  int32_t fullscreen = 0;
  bool operator==(const SettingValues&) const = default;
};

// Which of the window's values a settings file names: its place is written only once
// it is the user's (a file that names it, or a window moved or resized), so a window that
// was fitted to a small screen is fitted again on the next, larger one.
constexpr uint32_t SETTINGS_NAME_POSITION = 1;  // window_x or window_y
constexpr uint32_t SETTINGS_NAME_SIZE = 2;      // window_w or window_h
constexpr uint32_t SETTINGS_NAME_PLACE = SETTINGS_NAME_POSITION | SETTINGS_NAME_SIZE;

struct SettingsState {
  int32_t kept = 0;         // this run reads and writes the settings file
  SettingValues from_file;  // as the file gave them, the built-in values where it gave none
  uint32_t file_names = 0;  // SETTINGS_NAME_* of the window values the file gave
  SettingValues at_start;   // as the run started, over the project file and command line
  // Mouse turning as the run has it (nomouse, MouseTurn=0 or the file can turn it off).
  int32_t mouse = 1;
  int32_t mouse_sensitivity = MOUSE_SENSITIVITY_DEFAULT;
  // The window's place at the first frame: a later place is the user's doing.
  int32_t first_place_taken = 0;
  int32_t first_x = 0, first_y = 0, first_w = 0, first_h = 0;
};

extern SettingsState settings;

// Reads settings text of length bytes into values, starting from the built-in ones:
// lines of name=value (a decimal number), blank lines and '#' comments; names it does not
// know are passed over. Returns 1, or 0 with why (why_size bytes) naming the line and the
// fault when the text is damaged.
// *names, when given, gets the SETTINGS_NAME_* of the window values the text names.
int parse_settings(const char* text, uint32_t length, SettingValues* values, char* why,
                   uint32_t why_size, uint32_t* names = nullptr);

// The text of values, every name on a line of its own but the window's position and size
// where names leaves them out; returns its length, 0 when it does not fit in size bytes.
uint32_t compose_settings(const SettingValues& values, char* out, uint32_t size,
                          uint32_t names = SETTINGS_NAME_PLACE);

// Where the window opens: the place the settings give, with which of it is the user's.
PlatformWindowRequest window_request();

// Start-up, after the project file and the command line: reads the file when the run
// keeps settings (a damaged one is ignored with one line on standard error), puts the
// values into the game under what the project file and the command line said, and notes
// the values the run starts with.
void start_settings(int kept);

// Notes where the window is at the first frame.
void note_first_window_place();

// The values as they are now in the game.
SettingValues live_settings();

// At exit: writes the file when the run keeps settings (through a temporary file and a
// rename). Returns 1, or 0 with one line on standard error.
int write_settings_file();
