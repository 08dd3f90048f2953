// Level changes in the real game, driven by demos: the state dump and the screenshot after
// chosen frames of a fading portal, failed destinations (missing, short, malformed) that
// leave the running level as it was, and the error line's frames with and without fade.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/screen_pixels.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* ERROR_LINE = "Cannot load destination level";

// Minimap pixels of the marker walls: (9, 9) in the start level, (20, 20) in b.dat.
constexpr int32_t START_MARK = (11 + 18) * FB_WIDTH + 251 + 18;
constexpr int32_t DEST_MARK = (11 + 40) * FB_WIDTH + 251 + 40;
constexpr uint32_t GREY = 0x808080;

// The start level assets/map.dat: the player at (2, 2) facing east with a portal in the
// cell in front (3, 2) to `destination` arriving at (5, 6) facing east, behind a fade or
// not; a closed door south of the player at (2, 3) to open in play; a wall at (9, 9)
// marks the level.
void write_levels(const std::string& destination, int fade) {
  std::filesystem::create_directories("assets");
  LevelBuilder a;
  a.tile(3, 2, TILE_PORTAL).tile(9, 9, 7).tile(2, 3, TILE_DOOR_CLOSED);
  a.portal(3, 2, destination, 5, 6, 0, static_cast<uint8_t>(fade));
  write_file("assets/map.dat", a.bytes());
  LevelBuilder b;
  b.tile(20, 20, 4);
  const std::string good = b.bytes();
  write_file("assets/b.dat", good);
  write_file("assets/short.dat", good.substr(0, good.size() - 1));
  std::string bad_magic = good;
  bad_magic[0] = 'X';
  write_file("assets/badmagic.dat", bad_magic);
  LevelBuilder walled = b;
  walled.tile(5, 6, 1);  // the arrival cell is a wall
  write_file("assets/walled.dat", walled.bytes());
}

// Runs the demo headless and returns the dump written at exit.
std::string run_demo(const std::string& demo) {
  write_file("run.demo", demo);
  std::filesystem::remove("screenshot.bmp");
  const CommandRun run = run_murov("--headless --playdemo run.demo --dump-state s.json");
  EXPECT_EQ(run.exit_code, 0) << run.all();
  return read_file("s.json");
}

// E in frame 1, then W held until frame `frames`, with F12 in the last frame.
std::string use_then_walk(int32_t frames) {
  std::string demo = "E W\n";
  if (frames > 2) demo += std::to_string(frames - 2) + ": W\n";
  if (frames > 1) demo += "W F12\n";
  return demo;
}

TEST(LevelChangeRun, AFadingPortalFrameByFrame) {
  TempDir dir;
  write_levels("b.dat", 1);
  struct Case {
    int32_t frame;
    int32_t state, fade;
    bool new_level;       // in the dump after the frame
    bool shot_new_level;  // in the screenshot of the frame, taken before the change step
    int32_t x;
    int32_t blocked;
  };
  const Case cases[] = {
      {2, 1, 3, false, false, 160, 1},
      {14, 1, 15, false, false, 160, 1},
      {15, 3, 16, true, false, 352, 1},  // loaded after the screenshot, behind black
      {16, 3, 15, true, true, 352, 1},
      {30, 3, 1, true, true, 352, 1},
      {31, 0, 0, true, true, 352, 1},
      {32, 0, 0, true, true, 355, 0},  // the first frame the player moves again
  };
  for (const Case& c : cases) {
    const std::string json = run_demo(use_then_walk(c.frame));
    EXPECT_EQ(json_number(json, "frame"), c.frame);
    EXPECT_EQ(json_number(json, "transition_state"), c.state) << c.frame;
    EXPECT_EQ(json_number(json, "transition_fade"), c.fade) << c.frame;
    EXPECT_EQ(json_number(json, "movement_blocked"), c.blocked) << c.frame;
    EXPECT_EQ(json_player_number(json, "x"), c.x) << c.frame;
    EXPECT_EQ(json_player_number(json, "y"), c.new_level ? 6 * 64 + 32 : 160) << c.frame;
    EXPECT_EQ(json_string(json, "pending_level_name"), "b.dat") << c.frame;
    EXPECT_EQ(json_number(json, "pending_x"), 5);
    EXPECT_EQ(json_number(json, "pending_y"), 6);
    EXPECT_EQ(json_number(json, "pending_angle"), 0);
    EXPECT_EQ(json_number(json, "load_error_timer"), 0);
    const std::string tiles = json_string(json, "tiles");
    ASSERT_EQ(tiles.size(), 1024u);
    EXPECT_EQ(tiles[9 * 32 + 9], c.new_level ? '0' : '7') << c.frame;
    EXPECT_EQ(tiles[20 * 32 + 20], c.new_level ? '4' : '0') << c.frame;
    EXPECT_EQ(json_number(json, "last_cell"), c.new_level ? 6 * 32 + 5 : 2 * 32 + 2) << c.frame;

    const std::vector<uint32_t> shot = screenshot_pixels();
    ASSERT_EQ(shot.size(), static_cast<size_t>(FB_PIXELS)) << c.frame;
    EXPECT_EQ(shot[START_MARK] == GREY, !c.shot_new_level) << c.frame;
    EXPECT_EQ(shot[DEST_MARK] == GREY, c.shot_new_level) << c.frame;
    EXPECT_EQ(shot[10 * FB_WIDTH + 250], 0xFFD000u) << "not darkened, frame " << c.frame;
  }
}

TEST(LevelChangeRun, AFailedDestinationLeavesTheRunningLevelAsItWas) {
  TempDir dir;
  // In play, before the portal: the door south of the player is opened (turn to face it,
  // use) and the light mode stepped on with L. Any load, of either level, would undo both.
  // Frames 1..32 turn, 33 opens, 34 steps the light, 35..66 turn back, 67 uses the portal;
  // its black frame is 81 and the world runs again from frame 98.
  const std::string demo = "32: RIGHT\nE\nL\n32: LEFT\nE\n33: -\n3: W\n";
  for (const char* destination : {"missing.dat", "short.dat", "badmagic.dat", "walled.dat"}) {
    write_levels(destination, 1);
    const std::string json = run_demo(demo);
    EXPECT_EQ(json_number(json, "frame"), 103);
    const std::string tiles = json_string(json, "tiles");
    ASSERT_EQ(tiles.size(), 1024u) << destination;
    EXPECT_EQ(tiles[3 * 32 + 2], '6') << destination;  // the door stays open
    EXPECT_EQ(tiles[9 * 32 + 9], '7') << destination;
    EXPECT_EQ(tiles[20 * 32 + 20], '0') << destination;
    EXPECT_EQ(json_number(json, "light_mode"), 1) << destination;
    EXPECT_EQ(json_number(json, "portal_count"), 1) << destination;
    EXPECT_EQ(json_number(json, "transition_state"), 0) << destination;
    EXPECT_EQ(json_player_number(json, "angle"), 0) << destination;
    EXPECT_EQ(json_player_number(json, "x"), 169) << destination;  // walked again in 101..103
    EXPECT_EQ(json_player_number(json, "y"), 160) << destination;
    EXPECT_EQ(json_number(json, "load_error_timer"), 180 - (103 - 81)) << destination;
  }
}

TEST(LevelChangeRun, TheErrorLineShowsFor180FramesCountedFromTheFailure) {
  TempDir dir;
  struct Case {
    int fade;
    int32_t frame;
    bool line;      // drawn in the frame
    int32_t timer;  // in the dump after it
  };
  // clang-format off
  const Case cases[] = {
      // Behind a fade the load fails at the end of the black 15th frame.
      {1, 15, false, 180}, {1, 16, true, 179}, {1, 194, true, 1}, {1, 195, false, 0},
      // Without a fade it fails inside the player step of the frame of the use.
      {0, 1, true, 180}, {0, 180, true, 1}, {0, 181, false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    write_levels("missing.dat", c.fade);
    std::string demo = c.frame == 1 ? "E F12\n" : "E\n";
    if (c.frame > 2) demo += std::to_string(c.frame - 2) + ": -\n";
    if (c.frame > 1) demo += "F12\n";
    const std::string json = run_demo(demo);
    ASSERT_EQ(json_number(json, "frame"), c.frame);
    const std::vector<uint32_t> shot = screenshot_pixels();
    ASSERT_EQ(shot.size(), static_cast<size_t>(FB_PIXELS));
    EXPECT_EQ(text_drawn_at(shot.data(), 44, 164, ERROR_LINE, 0xFF0000), c.line)
        << "fade " << c.fade << ", frame " << c.frame;
    EXPECT_EQ(json_number(json, "load_error_timer"), c.timer)
        << "fade " << c.fade << ", frame " << c.frame;
  }
}

}  // namespace
