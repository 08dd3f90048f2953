// Scenes in the real game, headless: small scripted levels played with demo keys and read
// back from the state dump and screenshots. A scene starting by itself, C during and after
// a scene, Tab in the middle of a fade, a scene that fades into a portal, the letterbox on
// screen, and a level without a scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

constexpr uint8_t END = 0, MOVE = 2, SHOW = 4, SOUND = 6, FADE = 7, PORTAL = 8;

class SceneRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("assets/sounds");
    write_file("assets/sounds/hum.wav", wave_file(16, 1, 22050, sample_bytes(22050)));
  }
  // Writes assets/NAME and plays the demo text on it; returns the dump.
  std::string run(const LevelBuilder& level, const std::string& demo,
                  const std::string& name = "scene.dat") {
    write_file("assets/" + name, level.bytes());
    write_file("run.demo", demo);
    std::filesystem::remove("state.json");
    const CommandRun r =
        run_murov(name + " --headless --playdemo run.demo --dump-state state.json");
    EXPECT_EQ(r.exit_code, 0) << r.all();
    return read_file("state.json");
  }
  static std::string sound(const std::string& json) {
    return json_string(json, "file") + (json_number(json, "loop") == 1 ? " loop" : "");
  }
  TempDir dir_;
};

TEST_F(SceneRun, AnAutostartSceneBeginsInTheFirstFrameAndEndsByItself) {
  LevelBuilder level;
  level.scene_flags = 1;
  level.event(0, SOUND, 0, 0, 0, 1)
      .event(0, SHOW, 1, 0)
      .event(0, MOVE, 400, 160, 20)
      .event(30, FADE, 8, 0)
      .event(60, END)
      .text("hum.wav")
      .text("Hello");

  // Frame 1 starts the scene and plays its clock 0; after 10 frames the clock reads 10.
  std::string json = run(level, "10: W\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 1);
  EXPECT_EQ(json_number(json, "scene_pending"), 0);
  EXPECT_EQ(json_number(json, "scene_clock"), 10);
  EXPECT_EQ(json_number(json, "scene_next"), 3);
  EXPECT_EQ(json_number(json, "subtitle_index"), 1);
  EXPECT_EQ(json_player_number(json, "x"), 160 + 240 * 9 / 20);  // W does nothing: the scene moves
  EXPECT_EQ(json_number(json, "movement_blocked"), 1);
  EXPECT_EQ(sound(json), host_path_text("assets/sounds/hum.wav") + " loop");

  json = run(level, "31: -\n");
  EXPECT_EQ(json_number(json, "fade_level"), 8);

  // Frame 61 runs clock 60: the end. The sound stops, the fade and subtitle go, and the
  // player, left at the camera's place, walks again in the next frame.
  json = run(level, "61: -\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 0);
  EXPECT_EQ(json_number(json, "scene_clock"), 60);
  EXPECT_EQ(json_number(json, "fade_level"), 0);
  EXPECT_EQ(json_number(json, "subtitle_index"), -1);
  EXPECT_EQ(json_number(json, "last_cell"), 2 * 32 + (400 >> 6));
  EXPECT_EQ(sound(json), "");
  json = run(level, "61: -\nW\n");
  EXPECT_EQ(json_player_number(json, "x"), 403);
}

TEST_F(SceneRun, CDoesNothingDuringASceneAndReplaysItAfterwardsFromWhereTheCameraIs) {
  LevelBuilder level;
  level.event(0, MOVE, 400, 160, 20).event(25, END);
  struct Step {
    const char* demo;
    int32_t playing, clock, x;
  };
  const Step steps[] = {
      {"9: -\n", 0, 0, 160},  // no autostart
      {"C\n", 1, 1, 160},
      // C again in frame 10 does not restart: clock 10, x = 160 + 240 * 9 / 20.
      {"C\n8: -\nC\n", 1, 10, 268},
      // Frame 26 plays clock 25, the end; W then walks from 400.
      {"C\n8: -\nC\n16: -\n3: W\n", 0, 25, 409},
      // C replays from the start; the move now runs from 409 to 400: 409 - 27 / 20 = 408
      // after three steps (-1.35 truncates to -1).
      {"C\n8: -\nC\n16: -\n3: W\nC\n3: -\n", 1, 4, 408},
  };
  for (const Step& s : steps) {
    const std::string json = run(level, s.demo);
    EXPECT_EQ(json_number(json, "scene_playing"), s.playing) << s.demo;
    EXPECT_EQ(json_number(json, "scene_clock"), s.clock) << s.demo;
    EXPECT_EQ(json_player_number(json, "x"), s.x) << s.demo;
  }
}

TEST_F(SceneRun, TabInAFadeBringsThePictureBackAtOnceAndStopsTheSound) {
  LevelBuilder level;
  level.scene_flags = 1;
  level.event(0, SOUND, 0, 0, 0, 1).event(0, FADE, 16, 32).event(100, END).text("hum.wav");

  std::string json = run(level, "16: -\n");
  EXPECT_EQ(json_number(json, "fade_level"), 7);  // 16 * 15 / 32
  EXPECT_EQ(sound(json), host_path_text("assets/sounds/hum.wav") + " loop");

  json = run(level, "16: -\nTAB F12\n");
  EXPECT_EQ(json_number(json, "scene_playing"), 0);
  EXPECT_EQ(json_number(json, "fade_level"), 0);
  EXPECT_EQ(sound(json), "");
  // The frame of the Tab is the plain view: the same as a level without a scene.
  const std::string skipped = read_file("screenshot.bmp");
  LevelBuilder plain;
  run(plain, "F12\n", "plain.dat");
  ASSERT_EQ(skipped.size(), 307254u);
  EXPECT_TRUE(skipped == read_file("screenshot.bmp"));
}

TEST_F(SceneRun, AFadeToBlackGoesOnIntoAFadingPortalFromBlack) {
  LevelBuilder dest;
  dest.tile(7, 7, 3);
  write_file("assets/dest.dat", dest.bytes());
  struct Case {
    bool scene_fade;
    int32_t state, fade;  // after the frame of the portal event
  };
  // With the scene at black the change starts from 16, reaches black in its first step and
  // loads the destination behind that frame; from its own start (1) it is at 2.
  const Case cases[] = {{true, 3, 16}, {false, 1, 2}};
  for (const Case& c : cases) {
    LevelBuilder level;
    level.scene_flags = 1;
    level.portal(9, 9, "dest.dat", 4, 5, 256, 1).tile(9, 9, 10);
    if (c.scene_fade) level.event(0, FADE, 16, 32);
    level.event(32, PORTAL, 0).event(40, END);
    const std::string json = run(level, "33: -\n");
    EXPECT_EQ(json_number(json, "scene_playing"), 0);
    EXPECT_EQ(json_number(json, "transition_state"), c.state);
    EXPECT_EQ(json_number(json, "transition_fade"), c.fade);
    if (c.state == 3) {  // the destination is in: its wall at (7, 7), the player at (4, 5)
      EXPECT_EQ(json_string(json, "tiles")[7 * 32 + 7], '3');
      EXPECT_EQ(json_player_number(json, "x"), 4 * 64 + 32);
      EXPECT_EQ(json_player_number(json, "angle"), 256);
    }
  }
}

TEST_F(SceneRun, TheLetterboxCoversTheViewDuringAScene) {
  LevelBuilder level;
  level.scene_flags = 1;
  level.event(0, SHOW, 0, 0).event(50, END).text("Subtitle");
  run(level, "F12\n");
  const std::string bmp = read_file("screenshot.bmp");
  ASSERT_EQ(bmp.size(), 307254u);
  auto pixel = [&](int32_t x, int32_t y) {
    const size_t at = 54 + (static_cast<size_t>(y) * 320 + x) * 4;  // top-down rows
    return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16;
  };
  int32_t bar_pixels_lit = 0, grey = 0, view_lit = 0;
  for (int32_t y = 0; y < 240; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const uint32_t p = pixel(x, y);
      const bool bar = y < 52 || y >= 188;
      const bool hint = y >= 10 && y < 18 && x >= 232 && x < 312;
      if (bar && !hint && p != 0) ++bar_pixels_lit;
      if (hint && p == 0x808080) ++grey;
      if (!bar && p != 0) ++view_lit;
    }
  }
  EXPECT_EQ(bar_pixels_lit, 0);
  EXPECT_GT(grey, 40);
  EXPECT_GT(view_lit, 320 * 100);
}

TEST_F(SceneRun, ALevelWithoutEventsClearsItsStartFlagAndIgnoresC) {
  LevelBuilder level;
  level.scene_flags = 1;
  // The start request is cleared in the first frame, which the player already walks.
  std::string json = run(level, "W C\n");
  EXPECT_EQ(json_number(json, "scene_flags"), 1);
  EXPECT_EQ(json_number(json, "scene_pending"), 0);
  EXPECT_EQ(json_number(json, "scene_playing"), 0);
  EXPECT_EQ(json_player_number(json, "x"), 163);
}

}  // namespace
