// Options for headless runs, demos and state dumps, read from argv before start-up. The
// level path and the game's keyword options are left to the command-line parser.
#pragma once

#include <cstdint>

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
  // The command line as written for the game: the program path and every argument except
  // the run options that take a value (--playdemo, --record, --timedemo, --dump-state,
  // --frames, --tick-start) and their values, so a demo or dump file named "action.json"
  // turns no keyword on. Null until parse_run_options has built it.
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
