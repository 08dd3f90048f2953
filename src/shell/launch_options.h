// The command line and the project file. First the run options (headless runs, frame
// limits, demos, state dumps: the arguments starting with "--"), read from argv before
// start-up; then, at start-up, the project file and the game's own line choose the start
// level, the weapon mode and the HUD mode before anything else is prepared.
#pragma once

#include <cstdint>

// The project file, read from the current directory.
constexpr const char* PROJECT_FILE = "project.murovproj";
// An argument starting with this asks for the editor preview instead of a level.
constexpr char PREVIEW_PREFIX[] = "--preview:";
constexpr uint32_t PREVIEW_PREFIX_LENGTH = sizeof PREVIEW_PREFIX - 1;

// 1 if word occurs in text, ASCII letters compared without regard to case; 0 for a null
// or empty text. An empty word is found in every non-empty text.
int contains_text(const char* text, const char* word);

// Applies the weapon mode keys of the project file's first 1023 bytes, and MouseTurn=0
// (mouse turning off); a missing or empty file changes nothing.
void read_project_file();

// Takes the first argument of the process command line as world.level_path, then
// applies the keyword options found anywhere in the game's line (run_options.game_line:
// the command line without the run options and their values; the whole command line when
// no run options were parsed).
void parse_command_line();

// With the shipped data in a data directory (an installed game, an unpacked archive), a
// level named on the command line that the data directory's assets folder does not hold is
// read where the user named it: world.level_path becomes the absolute path of that file
// when it exists and the path fits. Changes nothing when the data is read from the
// current directory, as in a build tree.
void place_named_level();

// 1 when the run keeps its saves (and an installed game its screenshots and recordings) in
// the current directory rather than the user's data directory: with --portable, for an
// unpacked archive, and for a headless run of a game without a data directory (a build
// tree, the tests). headless is whether the run is headless.
int portable_run(int headless);

// The same on a given command line (program path first), for tests and tools: the level
// path comes from line, the keywords from keyword_line (line when it is null).
void parse_command_line_text(const char* line, const char* keyword_line = nullptr);

// --- Run options ---------------------------------------------------------------------

struct RunOptions {
  int32_t headless = 0;
  int32_t frame_limit_set = 0;
  uint32_t frame_limit = 0;
  const char* playdemo = nullptr;
  const char* record = nullptr;
  int32_t timedemo = 0;
  const char* dump_state = nullptr;
  int32_t tick_start_set = 0;
  uint32_t tick_start = 0;
  int32_t portable = 0;       // --portable: the user's data directory is the current one
  int32_t continue_game = 0;  // --continue: start from the newest save
  const char* episode = nullptr;  // --episode PATH or NAME: the episode to play
  int32_t game = 0;                // --game: the game above the engine (effects, music)
  const char* sound_log = nullptr;  // --sound-log FILE: a line per sound started
  const char* sound_out = nullptr;  // --sound-out FILE: the mix of a headless run
  // Set by the project file and the game's keywords: mouse turning off (nomouse,
  // MouseTurn=0), and whether the line named the HUD mode (debug-hud, clean-hud).
  int32_t nomouse = 0;
  int32_t hud_keyword = 0;
  // The command line as written for the game: the program path and every argument except
  // the run options that take a value (--playdemo, --record, --timedemo, --dump-state,
  // --frames, --tick-start, --episode, --sound-log, --sound-out) and their values, so a demo
  // or dump file named "action.json" turns no keyword on. Null until parse_run_options has
  // built it.
  const char* game_line = nullptr;
};

extern RunOptions run_options;

enum RunOptionsResult : int32_t {
  RUN_OPTIONS_OK = 0,
  RUN_OPTIONS_EXIT = 1,   // --help or --version printed: exit 0
  RUN_OPTIONS_ERROR = 2,  // usage printed: exit 2
};

// Parses argv into run_options (reset first) and builds its game_line. Prints help,
// version or usage itself.
int32_t parse_run_options(int argc, char** argv);
