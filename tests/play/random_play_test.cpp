// Random play: long headless runs of the shipped levels, driven by a seeded random player,
// in the game's own frame loop, with every invariant of play_checks.h checked after every
// frame. Each run writes its keys as a demo; when an invariant breaks, the demo of the
// session is saved beside the game binary and the message says how to replay it. A
// session ends when the player quits through the pause menu, and the run goes on with a
// fresh start-up. Also: a recorded session plays the same in the game binary, and the
// FrameBuffer of the sanitizer build has its guards in place.
//
// The test command runs two runs of 10,000 frames; ctest runs every test without
// MUROV_PLAY_FRAMES and MUROV_PLAY_SEED, so the caller's environment cannot change them. A
// soak is one command:
//   bash scripts/soak.sh [FRAMES [SEED]]
// which sets MUROV_PLAY_FRAMES (frames per run) and MUROV_PLAY_SEED (one run of that seed)
// and runs the test binary itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "murov_level/level_data.h"
#include "play/demo_writer.h"
#include "play/play_checks.h"
#include "play/random_player.h"
#include "render/frame_buffer.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "shell/state_dump.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

#ifdef MUROV_GUARDED_FRAME_BUFFER
#include <sanitizer/asan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

const fs::path BUILD_DIR = fs::path(MUROV_BINARY).parent_path();

// Every level the build wrote, by the name portals give it.
std::map<std::string, LevelData> shipped_levels() {
  std::map<std::string, LevelData> levels;
  for (const fs::directory_entry& entry : fs::directory_iterator(BUILD_DIR / "assets")) {
    if (entry.path().extension() != ".dat") continue;
    const std::string name = entry.path().filename().string();
    const std::string bytes = read_file(entry.path().string());
    LevelData level;
    std::string error;
    EXPECT_TRUE(
        decode_level(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), level, error))
        << name << ": " << error;
    levels[name] = level;
  }
  return levels;
}

uint64_t env_number(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != 0 ? std::strtoull(text, nullptr, 10) : fallback;
}

struct Session {
  std::vector<std::string> args;  // the command line after the program name
  std::string demo;
  std::string failure;
};

// Plays up to `frames` frames in one session; returns how many it played.
uint64_t play_session(play::RandomPlayer& player, play::PlayChecker& checker, uint64_t frames,
                      Session& s) {
  reset_engine_for_test();
  std::vector<char*> argv{const_cast<char*>("murov")};
  for (std::string& a : s.args) argv.push_back(a.data());
  platform_set_args(static_cast<int>(argv.size()), argv.data());
  if (start_up() != START_UP_OK) {
    s.failure = "start-up failed";
    return 0;
  }
  play::DemoWriter demo("# random play\n");
  s.failure = checker.begin_session();
  uint64_t played = 0;
  while (s.failure.empty() && played < frames) {
    const uint64_t keys = player.next_keys();
    const std::string line = play::demo_line(keys);
    demo.add(line);
    const std::string frame = line + "\n";
    demo_load_text(frame.data(), static_cast<uint32_t>(frame.size()));
    platform_sleep(16);  // the frame's 16 ms on the virtual clock, as the main loop waits them
    run_frame();
    shell.frames_run += 1;
    ++played;
    const std::string fault = checker.after_frame(keys);
    if (!fault.empty()) s.failure = "frame " + std::to_string(played) + ": " + fault;
    if (shell.running == 0) {  // the pause menu's quit
      ++checker.tally.quits;
      break;
    }
  }
  s.demo = demo.text();
  return played;
}

std::string command_line_of(const Session& s) {
  std::string line;
  for (const std::string& a : s.args) line += " " + a;
  return line;
}

// Plays `frames` frames from `seed`, session after session; fails at the first broken
// invariant with the session's demo saved.
play::Tally random_play(uint64_t seed, uint64_t frames) {
  TempDir dir;
  fs::copy(BUILD_DIR / "assets", "assets", fs::copy_options::recursive);
  const std::map<std::string, LevelData> levels = shipped_levels();
  play::RandomPlayer player(seed);
  uint64_t played = 0;
  play::Tally tally;
  for (uint32_t n = 0; played < frames; ++n) {
    Session s;
    // Now and then a session starts on another level, or with the debug HUD (after the
    // level: the first argument always names the level).
    const uint64_t roll = player.random_below(10);
    std::string start = "map.dat";
    if (roll < 2) {
      auto other = levels.begin();
      std::advance(other, player.random_below(levels.size()));
      if (other->first != start) s.args.push_back(start = other->first);
    }
    if (roll == 9) s.args = {"map.dat", "debug-hud"};
    play::PlayChecker checker(levels, start);
    checker.tally = tally;
    played += play_session(player, checker, frames - played, s);
    tally = checker.tally;
    if (!s.failure.empty()) {
      const fs::path saved =
          BUILD_DIR / ("random-play-" + std::to_string(seed) + "-" + std::to_string(n) + ".demo");
      write_file(saved.string(), s.demo);
      ADD_FAILURE() << "seed " << seed << ", session " << n << " in " << checker.level() << ", "
                    << s.failure << "\nreplay: cd " << BUILD_DIR.string() << " && ./murov"
                    << command_line_of(s) << " --headless --playdemo " << saved.filename().string();
      break;
    }
  }
  reset_engine_for_test();
  return tally;
}

struct Run {
  uint64_t seed;
  uint64_t frames;
};
void PrintTo(const Run& r, std::ostream* out) {
  *out << "seed " << r.seed << ", " << r.frames << " frames";
}

class RandomPlay : public ::testing::TestWithParam<Run> {};

TEST_P(RandomPlay, KeepsEveryInvariantInEveryFrameAndReachesThePlay) {
  const uint64_t seed = env_number("MUROV_PLAY_SEED", GetParam().seed);
  const uint64_t frames = env_number("MUROV_PLAY_FRAMES", GetParam().frames);
  if (std::getenv("MUROV_PLAY_SEED") != nullptr && GetParam().seed != 1)
    GTEST_SKIP() << "one seed asked for";
  const play::Tally tally = random_play(seed, frames);
  std::printf("seed %llu\n%s", static_cast<unsigned long long>(seed), tally.report().c_str());
  EXPECT_EQ(tally.frames, frames);
  // The play must get where it matters, or a clean run proves little.
  EXPECT_GT(tally.level_changes, 0u);
  EXPECT_GT(tally.kills, 0u);
  EXPECT_GT(tally.deaths, 0u);
  EXPECT_GT(tally.restarts, 0u);
  EXPECT_GT(tally.scenes_started, 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Values(Run{1, 10000}, Run{2, 10000}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return "seed" + std::to_string(info.param.seed);
                         });

TEST(RandomPlayDemo, ASessionPlaysTheSameInTheGameBinary) {
  TempDir dir;
  fs::copy(BUILD_DIR / "assets", "assets", fs::copy_options::recursive);
  const std::map<std::string, LevelData> levels = shipped_levels();
  play::RandomPlayer player(2);
  play::PlayChecker checker(levels, "map.dat");
  Session s;
  const uint64_t played = play_session(player, checker, 2500, s);
  ASSERT_TRUE(s.failure.empty()) << s.failure;
  shell.running = 0;  // as the main loop leaves it when the demo has run out
  ASSERT_EQ(write_state_dump("in_process.json"), 1);
  write_file("session.demo", s.demo);
  const CommandRun run = run_murov(command_line_of(s) +
                                   " --headless --playdemo session.demo"
                                   " --dump-state game.json");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  EXPECT_EQ(read_file("game.json"), read_file("in_process.json"))
      << "the game binary played the " << played << " frames of the demo differently";
  // The session did something worth comparing: it changed the level and took an item.
  EXPECT_GT(checker.tally.level_changes, 0u);
  EXPECT_GT(checker.tally.pickups, 0u);
  reset_engine_for_test();
}

TEST(RandomPlayGuards, TheFrameBufferIsFencedInTheSanitizerBuild) {
#ifdef MUROV_GUARDED_FRAME_BUFFER
  // Every pixel is usable and nothing of a frame's size on either side is.
  EXPECT_EQ(__asan_region_is_poisoned(frame_buffer, sizeof frame_buffer), nullptr);
  const uint32_t* below = frame_buffer - FB_GUARD_PIXELS;
  const uint32_t* above = frame_buffer + FB_PIXELS;
  for (int32_t i = 0; i < FB_GUARD_PIXELS; i += 97) {
    EXPECT_TRUE(__asan_address_is_poisoned(below + i)) << "below, pixel " << i;
    EXPECT_TRUE(__asan_address_is_poisoned(above + i)) << "above, pixel " << i;
  }
  EXPECT_TRUE(__asan_address_is_poisoned(frame_buffer - 1));
  EXPECT_TRUE(__asan_address_is_poisoned(above + FB_GUARD_PIXELS - 1));
#else
  GTEST_SKIP() << "only the sanitizer build fences the FrameBuffer";
#endif
}

}  // namespace
