// The scenes of the levels the game ships with, played headless in the build directory
// where the build put assets/: the start level's intro starts with C, hums and shows its
// subtitles, and ends where the player starts the level, in the level; the second level's
// own scene starts by itself on arrival, chimes, hums and leaves the player at its end; C
// replays that one on the same camera path from anywhere. Every sound a shipped scene names
// is in the build's assets and plays, and none is stopped before its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "level/level_file.h"
#include "platform/platform.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

class ShippedScenes : public ::testing::Test {
 protected:
  // Plays the demo text on the shipped start level; returns the dump.
  std::string play(const std::string& demo) { return play_level("", demo); }
  // The same on the shipped level named (empty: the start level).
  std::string play_level(const std::string& level, const std::string& demo) {
    const std::string build = std::filesystem::path(MUROV_BINARY).parent_path().string();
    write_file("run.demo", demo);
    const CommandRun r =
        run_murov(level + " --headless --playdemo " + shell_quote(dir_.path() + "/run.demo") +
                      " --dump-state " + shell_quote(dir_.path() + "/state.json"),
                  "cd " + shell_quote(build) + " &&");
    EXPECT_EQ(r.exit_code, 0) << r.all();
    return read_file("state.json");
  }
  TempDir dir_;
};

TEST_F(ShippedScenes, TheStartLevelsIntroEndsInTheLevelWhereThePlayerStarts) {
  // The start level waits for C.
  std::string json = play("100: -\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 0);
  ASSERT_GT(json_number(json, "scene_event_count"), 0);
  const std::string start_tiles = json_string(json, "tiles");

  json = play("C\n200: -\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 1);
  EXPECT_GE(json_number(json, "subtitle_index"), 0);
  EXPECT_EQ(json_string(json, "file"), host_path_text("assets/sounds/drone.wav"));
  EXPECT_EQ(json_number(json, "loop"), 1);

  // Its last cut is to the guard room; it ends there, in the start level, facing east at
  // the level's spawn, with no level change under way and its sound stopped.
  json = play("C\n1150: -\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 0);
  EXPECT_EQ(json_string(json, "tiles"), start_tiles);
  EXPECT_EQ(json_string(json, "pending_level_name"), "");
  EXPECT_EQ(json_number(json, "transition_state"), 0);
  EXPECT_EQ(json_number(json, "x"), 3 * 64 + 32);
  EXPECT_EQ(json_number(json, "y"), 3 * 64 + 32);
  EXPECT_EQ(json_number(json, "angle"), 0);
  EXPECT_EQ(json_string(json, "file"), "");
}

TEST_F(ShippedScenes, TheSecondLevelsArrivalChimesHumsAndEndsByItself) {
  // The arrival has started by itself and chimes.
  std::string json = play_level("level2.dat", "60: -\n");
  const std::string tiles = json_string(json, "tiles");
  ASSERT_EQ(tiles.size(), 1024u);
  EXPECT_EQ(tiles[15 * 32 + 1], 'a');  // its portal cell (1, 15)
  EXPECT_EQ(json_number(json, "scene_playing"), 1);
  EXPECT_EQ(json_string(json, "file"), host_path_text("assets/sounds/chime.wav"));

  // Then the lab's hum takes over in a loop.
  json = play_level("level2.dat", "110: -\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 1);
  EXPECT_EQ(json_string(json, "file"), host_path_text("assets/sounds/hum.wav"));
  EXPECT_EQ(json_number(json, "loop"), 1);

  // The arrival ends by itself; the player may walk from where it left the camera.
  json = play_level("level2.dat", "600: -\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 0);
  EXPECT_EQ(json_number(json, "scene_pending"), 0);
  EXPECT_EQ(json_string(json, "tiles"), tiles);
  EXPECT_EQ(json_string(json, "file"), "");
}

// C plays the second level's arrival again; from wherever the player stands, its camera
// takes the same path: from the arrival cell (3, 15) facing east, east along row 15 to
// x 608 over clock 190..280, so at clock 235 it is half-way, at x 416.
TEST_F(ShippedScenes, TheSecondLevelsSceneReplaysTheSameFromAnywhere) {
  // Tab skips the arrival; walk east and turn, then C, then 236 frames: the replay's clock
  // runs from 0 in C's frame, so the dump is taken at clock 235.
  const std::string walked = "TAB\n20: RIGHT\n60: W\n";
  std::string json = play_level("level2.dat", walked);
  ASSERT_EQ(json_number(json, "scene_playing"), 0);
  ASSERT_NE(json_player_number(json, "x"), 3 * 64 + 32);
  json = play_level("level2.dat", walked + "C\n235: -\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 1);
  EXPECT_EQ(json_number(json, "scene_clock"), 236);
  EXPECT_EQ(json_player_number(json, "x"), 224 + (608 - 224) * 45 / 90);
  EXPECT_EQ(json_player_number(json, "y"), 15 * 64 + 32);
}

// The length of a wave file in milliseconds, from its own fmt and data chunks; 0 when the
// file does not have them.
uint32_t wave_milliseconds(const std::string& bytes) {
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  uint32_t byte_rate = 0;
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + ((u32(at + 4) + 1) & ~1u)) {
    const std::string id = bytes.substr(at, 4);
    if (id == "fmt " && at + 16 <= bytes.size()) byte_rate = u32(at + 8 + 8);
    if (id == "data" && byte_rate != 0) {
      return static_cast<uint32_t>((static_cast<uint64_t>(u32(at + 4)) * 1000 + byte_rate - 1) /
                                   byte_rate);
    }
  }
  return 0;
}

// Every sound a shipped scene names is in the build's assets and plays. Entering a portal,
// ending the scene or playing the next sound stops the sound that plays, so a sound played
// once must have the frames to die away before the first of these comes; the game runs at
// most a frame every 16 ms.
TEST(ShippedSounds, EverySoundAShippedSceneNamesPlaysAndIsNotCutShort) {
  const std::filesystem::path build = std::filesystem::path(MUROV_BINARY).parent_path();
  int32_t sounds = 0;
  int32_t one_shots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(MUROV_SOURCE_DIR) / "content" / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string() + ".dat";
    const std::string bytes = read_file((build / "assets" / name).string());
    ASSERT_TRUE(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size()), nullptr))
        << name;
    const uint32_t count = level_staging.scene_event_count;
    for (uint32_t i = 0; i < count; ++i) {
      const SceneEvent& e = level_staging.scene_events[i];
      if (e.type != SCENE_PLAY_SOUND || e.arg1 == -1) continue;
      const std::string file =
          (build / "assets" / "sounds" / level_staging.scene_texts[e.arg1].text).string();
      platform_use_headless(1);
      EXPECT_EQ(platform_play_sound(file.c_str(), e.flags & 1), 1) << name << ": " << file;
      platform_stop_sound();
      ++sounds;
      if ((e.flags & 1) != 0) continue;  // a loop plays until it is stopped

      const uint32_t ms = wave_milliseconds(read_file(file));
      ASSERT_GT(ms, 0u) << name << ": " << file;
      uint32_t stop = i + 1;
      while (stop < count && level_staging.scene_events[stop].type != SCENE_PLAY_SOUND &&
             level_staging.scene_events[stop].type != SCENE_ENTER_PORTAL &&
             level_staging.scene_events[stop].type != SCENE_END) {
        ++stop;
      }
      ASSERT_LT(stop, count) << name << ": every scene ends with an event that stops the sound";
      const uint32_t frames = level_staging.scene_events[stop].time - e.time;
      EXPECT_GE(frames * 16, ms) << name << ": " << file << " at " << e.time << " is stopped at "
                                 << level_staging.scene_events[stop].time;
      ++one_shots;
    }
  }
  EXPECT_GT(sounds, 1);
  EXPECT_GE(one_shots, 2);
}

}  // namespace
