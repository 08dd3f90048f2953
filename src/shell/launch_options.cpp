// The run options, the project file's weapon keys, the command line's level path, and its
// keyword options. Arguments that do not start with "--" belong to the game's own command
// line (level path, keywords) and are passed over by the run options; the game's line is
// rebuilt without the run options that take a value and their values.
#include "shell/launch_options.h"

#include <cstdio>
#include <cstring>

#include "level/level_file.h"
#include "platform/platform.h"
#include "shell/murov_usage.h"
#include "state/world_state.h"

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
  if (contains_text(text, "MouseTurn=0")) run_options.nomouse = 1;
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
  if (contains_text(keyword_line, "debug-hud") || contains_text(keyword_line, "clean-hud")) {
    run_options.hud_keyword = 1;
  }
  if (contains_text(keyword_line, "nomouse")) run_options.nomouse = 1;
}

void place_named_level() {
  if (platform_data_place() == PLATFORM_DATA_HERE || world.level_path[0] == 0) return;
  char path[LEVEL_PATH_SIZE];
  if (resolve_level_path(world.level_path, path)) {
    const int32_t file = platform_file_open_read(path);
    if (file != PLATFORM_NO_FILE) {
      platform_file_close(file);
      return;  // a shipped level, or one the user put into the data directory
    }
  }
  char named[LEVEL_PATH_SIZE] = {};
  if (!platform_absolute_path(world.level_path, named, LEVEL_PATH_MAX_CHARS + 1)) return;
  const int32_t file = platform_file_open_read(named);
  if (file == PLATFORM_NO_FILE) return;
  platform_file_close(file);
  std::memcpy(world.level_path, named, sizeof named);
}

int portable_run(int headless) {
  const int32_t place = platform_data_place();
  return run_options.portable || place == PLATFORM_DATA_UNPACKED ||
         (headless && place == PLATFORM_DATA_HERE);
}

void parse_command_line() {
  // The keywords are looked for in the line as written for the game, so the file names
  // given to the demo, recording and dump options cannot switch modes.
  parse_command_line_text(platform_command_line(), run_options.game_line);
}

// --- Run options ---------------------------------------------------------------------

RunOptions run_options;

namespace {

constexpr const char* USAGE = MUROV_USAGE;

// The game's keyword options, which may also be written with two dashes.
constexpr const char* GAME_KEYWORDS[] = {"--noweapons", "--adventure", "--action",
                                         "--debug-hud", "--clean-hud", "--nomouse"};

// The game's command line without the run options and their values.
constexpr uint32_t GAME_LINE_SIZE = 32768;
char game_line[GAME_LINE_SIZE];

int parse_count(const char* text, uint32_t& out) {
  if (text == nullptr || *text == 0) return 0;
  uint64_t value = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > 0xFFFFFFFFu) return 0;
  }
  out = static_cast<uint32_t>(value);
  return 1;
}

int32_t usage_error(const char* what, const char* arg) {
  char line[256];
  std::snprintf(line, sizeof line, "murov: %s '%s'", what, arg);
  platform_print_error(line);
  platform_print_error(USAGE);
  return RUN_OPTIONS_ERROR;
}

}  // namespace

int32_t parse_run_options(int argc, char** argv) {
  run_options = RunOptions{};
  uint32_t game_at = 0;
  game_line[0] = 0;
  if (argc > 0) platform_append_arg(game_line, GAME_LINE_SIZE, &game_at, argv[0], 1);
  run_options.game_line = game_line;
  auto keep_for_game = [&](const char* arg) {
    platform_append_arg(game_line, GAME_LINE_SIZE, &game_at, arg, 0);
  };
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    bool keyword = false;
    for (const char* k : GAME_KEYWORDS) keyword = keyword || std::strcmp(arg, k) == 0;
    // The game's own arguments and the preview request.
    if (std::strncmp(arg, "--", 2) != 0 ||
        std::strncmp(arg, PREVIEW_PREFIX, PREVIEW_PREFIX_LENGTH) == 0 || keyword) {
      keep_for_game(arg);
      continue;
    }

    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto needs_value = [&](const char*& slot) {
      if (value == nullptr) return false;
      slot = value;
      ++i;
      return true;
    };
    if (std::strcmp(arg, "--help") == 0) {
      platform_print(USAGE);
      return RUN_OPTIONS_EXIT;
    } else if (std::strcmp(arg, "--version") == 0) {
      platform_print("murov " MUROV_VERSION);
      return RUN_OPTIONS_EXIT;
    } else if (std::strcmp(arg, "--headless") == 0) {
      run_options.headless = 1;
      keep_for_game(arg);  // takes no value, and no keyword is in it
    } else if (std::strcmp(arg, "--portable") == 0) {
      run_options.portable = 1;
      keep_for_game(arg);
    } else if (std::strcmp(arg, "--continue") == 0) {
      run_options.continue_game = 1;
      keep_for_game(arg);
    } else if (std::strcmp(arg, "--game") == 0) {
      run_options.game = 1;
      keep_for_game(arg);
    } else if (std::strcmp(arg, "--sound-log") == 0) {
      if (!needs_value(run_options.sound_log)) return usage_error("missing file after", arg);
    } else if (std::strcmp(arg, "--sound-out") == 0) {
      if (!needs_value(run_options.sound_out)) return usage_error("missing file after", arg);
    } else if (std::strcmp(arg, "--frames") == 0) {
      if (!parse_count(value, run_options.frame_limit)) {
        return usage_error("--frames needs a number of frames, not", value ? value : "");
      }
      run_options.frame_limit_set = 1;
      ++i;
    } else if (std::strcmp(arg, "--tick-start") == 0) {
      if (!parse_count(value, run_options.tick_start)) {
        return usage_error("--tick-start needs a tick number, not", value ? value : "");
      }
      run_options.tick_start_set = 1;
      ++i;
    } else if (std::strcmp(arg, "--playdemo") == 0) {
      if (!needs_value(run_options.playdemo)) return usage_error("missing file after", arg);
    } else if (std::strcmp(arg, "--timedemo") == 0) {
      if (!needs_value(run_options.playdemo)) return usage_error("missing file after", arg);
      run_options.timedemo = 1;
      run_options.headless = 1;
    } else if (std::strcmp(arg, "--record") == 0) {
      if (!needs_value(run_options.record)) return usage_error("missing file after", arg);
    } else if (std::strcmp(arg, "--dump-state") == 0) {
      if (!needs_value(run_options.dump_state)) return usage_error("missing file after", arg);
    } else if (std::strcmp(arg, "--episode") == 0) {
      if (!needs_value(run_options.episode)) return usage_error("missing episode after", arg);
    } else {
      return usage_error("unknown option", arg);
    }
  }
  // The mix is written frame by frame as a headless run makes it; a window's device keeps
  // its own pace.
  if (run_options.sound_out != nullptr && !run_options.headless) {
    return usage_error("--sound-out writes the sound of a headless run: add --headless to",
                       run_options.sound_out);
  }
  return RUN_OPTIONS_OK;
}
