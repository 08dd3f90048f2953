// The project file's weapon keys, the command line's level path, and its keyword options.
#include "shell/launch_options.h"

#include <cstring>

#include "platform/platform.h"
#include "shell/run_options.h"
#include "world/world_state.h"

namespace {

constexpr uint32_t PROJECT_READ_LIMIT = 1023;
// An argument this long or longer is dropped whole.
constexpr uint32_t ARGUMENT_TOO_LONG = 259;

void apply_weapons_off() {
  options.weapons_enabled = 0;
  options.weapons_shown = 0;
  options.current_weapon = -1;
  options.crosshair_on = 0;
}

void apply_weapons_on() {
  options.weapons_enabled = 1;
  options.weapons_shown = 1;
  options.current_weapon = 1;
  options.crosshair_on = 1;
}

uint8_t fold(char c) {
  const uint8_t b = static_cast<uint8_t>(c);
  return b >= 0x41 && b <= 0x5A ? static_cast<uint8_t>(b + 0x20) : b;
}

// Copies the first argument after the program name into world.level_path.
void take_level_path(const char* line) {
  world.level_path[0] = 0;
  const char* p = line;
  if (*p == '"') {
    p = std::strchr(p + 1, '"');
  } else {
    p = std::strchr(p, ' ');
  }
  if (p == nullptr) return;  // the line ends inside the program name: no argument
  ++p;
  while (*p == ' ' || *p == '\t') ++p;

  const char* start = p;
  uint32_t length = 0;
  if (*p == '"') {
    start = ++p;
    while (start[length] != 0 && start[length] != '"') ++length;
  } else {
    while (start[length] != 0 && start[length] != ' ' && start[length] != '\t' &&
           start[length] != '"') {
      ++length;
    }
  }
  if (length >= ARGUMENT_TOO_LONG) return;
  std::memcpy(world.level_path, start, length);
  world.level_path[length] = 0;

  // An option is never taken for a level path, except the preview request.
  if (world.level_path[0] == '-' &&
      std::strncmp(world.level_path, PREVIEW_PREFIX, PREVIEW_PREFIX_LENGTH) != 0) {
    world.level_path[0] = 0;
  }
}

}  // namespace

int contains_text(const char* text, const char* word) {
  if (text == nullptr || text[0] == 0) return 0;
  for (const char* start = text; *start != 0; ++start) {
    uint32_t i = 0;
    while (word[i] != 0 && fold(start[i]) == fold(word[i])) ++i;
    if (word[i] == 0) return 1;
  }
  return 0;
}

void read_project_file() {
  const int32_t file = platform_file_open_read(PROJECT_FILE);
  if (file == PLATFORM_NO_FILE) return;
  char text[PROJECT_READ_LIMIT + 1];
  uint32_t got = 0;
  platform_file_read(file, text, PROJECT_READ_LIMIT, &got);
  platform_file_close(file);
  if (got == 0) return;
  text[got] = 0;

  if (contains_text(text, "GameMode=0") || contains_text(text, "ShowWeapons=0")) {
    apply_weapons_off();
  } else if (contains_text(text, "GameMode=1")) {
    apply_weapons_on();
  }
}

void parse_command_line_text(const char* line, const char* keyword_line) {
  if (line == nullptr) line = "";
  if (keyword_line == nullptr) keyword_line = line;
  take_level_path(line);

  // Later words win over earlier ones.
  if (contains_text(keyword_line, "noweapons")) apply_weapons_off();
  if (contains_text(keyword_line, "adventure")) apply_weapons_off();
  if (contains_text(keyword_line, "action")) apply_weapons_on();
  if (contains_text(keyword_line, "debug-hud")) options.hud_debug = 1;
  if (contains_text(keyword_line, "clean-hud")) options.hud_debug = 0;
}

void parse_command_line() {
  // The keywords are looked for in the line as written for the game, so the file names
  // given to the demo, recording and dump options cannot switch modes.
  parse_command_line_text(platform_command_line(), run_options.game_line);
}
