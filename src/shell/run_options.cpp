// Parsing of the run options. Arguments that do not start with "--" belong to the game's
// own command line (level path, keywords) and are passed over; the game's line is rebuilt
// without the run options that take a value and their values.
#include "shell/run_options.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/launch_options.h"

// Makes one pass over argv from left to right and sends each argument either to the game's line or
// to a field of run_options. Game arguments, keywords and the preview request are tested first, so
// what reaches the option chain is a run option or an error. The file options store pointers into
// argv rather than copies, so argv must outlive run_options. Help, version and the first error end
// the pass at once, leaving later arguments unread and earlier ones applied.
RunOptions run_options;

namespace {

constexpr const char* USAGE =
    "usage: murov [LEVEL.dat] [options]\n"
    "  --headless          no window and no sound; frames run unpaced, 16 ms apart on a\n"
    "                      virtual clock\n"
    "  --frames N          leave after N frames\n"
    "  --playdemo FILE     take each frame's keys from a demo file\n"
    "  --record FILE       write each frame's keys to a demo file\n"
    "  --timedemo FILE     --headless --playdemo FILE, then print the real frame rate\n"
    "  --dump-state FILE   write the world state as JSON at exit\n"
    "  --tick-start N      start the millisecond tick counter at N\n"
    "  --help, --version\n"
    "game keywords (anywhere but in the options above that take a value, with or without\n"
    "  dashes): noweapons adventure action debug-hud clean-hud";

// The game's keyword options, which may also be written with two dashes.
constexpr const char* GAME_KEYWORDS[] = {"--noweapons", "--adventure", "--action", "--debug-hud",
                                         "--clean-hud"};

// The game's command line without the run options and their values.
constexpr uint32_t GAME_LINE_SIZE = 32768;
// Static because run_options.game_line points here after parsing; another parse overwrites the
// text in place.
char game_line[GAME_LINE_SIZE];

// Accepts decimal digits only: null, empty text, a sign or a space gives 0 and leaves out
// untouched.
int parse_count(const char* text, uint32_t& out) {
  if (text == nullptr || *text == 0) return 0;
  uint64_t value = 0;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // Tested after every digit, so the 64-bit value cannot wrap however long the text is:
    // 4294967295 passes, 4294967296 is refused.
    if (value > 0xFFFFFFFFu) return 0;
  }
  out = static_cast<uint32_t>(value);
  return 1;
}

// Returns the error code so that a caller can report and leave in one statement. An overlong
// argument is cut to fit the line.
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
    // Exact, case-sensitive match: "--action" is kept for the game, while "--Action" ends as an
    // unknown option.
    for (const char* k : GAME_KEYWORDS) keyword = keyword || std::strcmp(arg, k) == 0;
    // The game's own arguments and the preview request.
    if (std::strncmp(arg, "--", 2) != 0 ||
        std::strncmp(arg, PREVIEW_PREFIX, PREVIEW_PREFIX_LENGTH) == 0 || keyword) {
      keep_for_game(arg);
      continue;
    }

    // Only looked at here; i moves on once an option accepts the value. Null when the option is
    // the last argument.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    // Takes the next argument whatever it looks like, even one starting with "--". Advancing i
    // keeps it out of the game's line: with "--playdemo action.json" at 1 and 2, the loop resumes
    // at 3.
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
    } else if (std::strcmp(arg, "--frames") == 0) {
      if (!parse_count(value, run_options.frame_limit)) {
        return usage_error("--frames needs a number of frames, not", value ? value : "");
      }
      // A separate flag because 0 is a valid limit: "--frames 0" differs from no limit given.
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
      // Shares its slot with --playdemo, so the later of the two names the demo.
      if (!needs_value(run_options.playdemo)) return usage_error("missing file after", arg);
      run_options.timedemo = 1;
      run_options.headless = 1;
    } else if (std::strcmp(arg, "--record") == 0) {
      if (!needs_value(run_options.record)) return usage_error("missing file after", arg);
    } else if (std::strcmp(arg, "--dump-state") == 0) {
      if (!needs_value(run_options.dump_state)) return usage_error("missing file after", arg);
    } else {
      return usage_error("unknown option", arg);
    }
  }
  return RUN_OPTIONS_OK;
}
