// The main loop on the headless back end: pacing on the virtual clock, the FPS window
// (also across the tick counter's wrap), the ways out, and the order inside one frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hud/toast.h"
#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "shell/save_game.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"
#include "world/world_frozen.h"

namespace {

// Each test runs in an empty directory, so no project file or level of the build
// directory changes what start-up does.
class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine_for_test(); }
  void TearDown() override { reset_engine_for_test(); }
  TempDir dir;

  // Runs the game loop as the program would, on demo keys, for the frames of the demo.
  int run_demo(const std::string& text, uint32_t start_tick = 5000) {
    EXPECT_EQ(demo_load_text(text.data(), static_cast<uint32_t>(text.size())), 1) << demo.error;
    platform_set_ticks(start_tick);
    EXPECT_EQ(start_up(), 1);
    return run_main_loop();
  }
};

TEST_F(MainLoop, HeadlessFramesComeExactly16MsApart) {
  platform_set_ticks(1000);
  uint32_t before = platform_ticks();
  EXPECT_EQ(run_demo("10: -\n", 1000), 0);
  EXPECT_EQ(shell.frames_run, 10u);
  EXPECT_EQ(shell.last_frame_tick - before, 160u);
}

TEST_F(MainLoop, FpsShows60UntilTheFirstSecondThenTheCount) {
  // Frame k starts at 16k ms; the first window closes at frame 63 (1008 ms) with 63 frames.
  struct Case {
    uint32_t frames;
    int32_t fps_value;
  };
  for (const Case& c : {Case{1, 60}, Case{62, 60}, Case{63, 63}, Case{130, 63}}) {
    reset_engine_for_test();
    const std::string demo_text = std::to_string(c.frames) + ": -\n";
    EXPECT_EQ(run_demo(demo_text), 0);
    EXPECT_EQ(shell.frames_run, c.frames);
    EXPECT_EQ(shell.fps_value, c.fps_value) << c.frames;
  }
}

TEST_F(MainLoop, PacingAndFpsSurviveTheTickWrap) {
  struct Run {
    uint32_t frames, elapsed;
    int32_t fps_value, fps_frames;
  };
  auto run_from = [this](uint32_t start) {
    reset_engine_for_test();
    run_demo("200: -\n", start);
    return Run{shell.frames_run, shell.last_frame_tick - start, shell.fps_value, shell.fps_frames};
  };
  const Run plain = run_from(5000);
  EXPECT_EQ(plain.frames, 200u);
  EXPECT_EQ(plain.elapsed, 3200u);
  for (uint32_t start : {0xFFFFFFFFu - 500u, 0xFFFFFFFFu - 15u, 0xFFFFFFFFu, 0x7FFFFFF0u}) {
    const Run wrapped = run_from(start);
    EXPECT_EQ(wrapped.frames, plain.frames) << start;
    EXPECT_EQ(wrapped.elapsed, plain.elapsed) << start;
    EXPECT_EQ(wrapped.fps_value, plain.fps_value) << start;
    EXPECT_EQ(wrapped.fps_frames, plain.fps_frames) << start;
  }
}

TEST_F(MainLoop, ADemoWithoutFramesRunsNone) {
  EXPECT_EQ(run_demo("# only a comment\n\n"), 0);
  EXPECT_EQ(shell.frames_run, 0u);
}

TEST_F(MainLoop, ClosingTheWindowLeavesThroughTheExitSequence) {
  ASSERT_EQ(demo_load_text("100: -\n", 7), 1);
  start_up();
  scene.scene_playing = 1;
  window_destroyed();
  EXPECT_EQ(shell.running, 0);
  EXPECT_EQ(run_main_loop(), 0);
  EXPECT_EQ(shell.frames_run, 0u);
  EXPECT_EQ(scene.scene_playing, 0);  // the exit sequence stopped the scene
}

TEST_F(MainLoop, MenuEntryFiveFinishesTheFrameThenExits) {
  EXPECT_EQ(run_demo("ESC\n5\n50: -\n"), 0);
  EXPECT_EQ(shell.frames_run, 2u);
  EXPECT_EQ(shell.running, 0);
}

TEST_F(MainLoop, ADemoEndsTheRunWhenItsFramesAreUsedUp) {
  EXPECT_EQ(run_demo("7: W\n"), 0);
  EXPECT_EQ(shell.frames_run, 7u);
}

TEST_F(MainLoop, TheFpsFigureKeepsUpdatingWhilePaused) {
  EXPECT_EQ(run_demo("ESC\n70: -\n"), 0);
  EXPECT_EQ(input.paused, 1);
  EXPECT_EQ(shell.fps_value, 63);
}

TEST_F(MainLoop, OneFrameFlagsAreClearedAtTheEndOfTheFrame) {
  ASSERT_EQ(demo_load_text("W SHIFT SPACE C TAB R\n", 22), 1);
  start_up();
  run_frame();
  EXPECT_EQ(input.move_forward + input.use_pressed + input.fire_pressed + input.restart_pressed, 0);
  // Run, scene and skip flags stay until the next sampling.
  EXPECT_EQ(input.run_held, 1);
  EXPECT_EQ(input.scene_pressed, 1);
  EXPECT_EQ(input.skip_pressed, 1);
}

TEST_F(MainLoop, TheLoadErrorLineCountsDownOncePerFrame) {
  world.load_error_timer = 2;
  EXPECT_EQ(run_demo("3: -\n"), 0);
  EXPECT_EQ(world.load_error_timer, 0);
}

TEST_F(MainLoop, TheScreenshotIsTakenInTheFrameOfThePressAndHoldsThatFrame) {
  ASSERT_EQ(demo_load_text("-\nL F12\n-\n", 10), 1);
  start_up();
  run_frame();
  EXPECT_FALSE(std::filesystem::exists("screenshot.bmp"));
  run_frame();
  ASSERT_TRUE(std::filesystem::exists("screenshot.bmp"));
  EXPECT_EQ(input.screenshot_pressed, 0);
  std::string bmp = read_file("screenshot.bmp");
  ASSERT_EQ(bmp.size(), 307254u);
  // The light-mode toast of the same frame is in the picture: its box outline starts at
  // x = (320 - 8*27)/2 - 6 = 46 on row 16, in the toast's colour.
  uint32_t pixel;
  std::memcpy(&pixel, bmp.data() + 54 + (16 * 320 + 46) * 4, 4);
  EXPECT_EQ(pixel, 0x00FFFFu);
}

// F12 that cannot write its file (a folder holds the name) puts up the notice, which the
// window shows and the frame does not hold; the next frames play on.
TEST_F(MainLoop, AScreenshotThatCannotBeWrittenShowsTheNotice) {
  std::filesystem::create_directories("screenshot.bmp");
  ASSERT_EQ(demo_load_text("F12\n-\n", 6), 1);
  start_up();
  run_frame();
  static constexpr auto NOT_WRITTEN = cp1251("СКРИНШОТ НЕ СОХРАНЁН");
  EXPECT_STREQ(saves.notice.text, NOT_WRITTEN.c_str());
  EXPECT_EQ(saves.notice.colour, 0xFF4444);
  EXPECT_GT(saves.notice.timer, 0);
  EXPECT_EQ(toast.toast_timer, 0) << "nothing of it is in the frame";
  run_frame();
  EXPECT_EQ(shell.running, 1);
}

TEST_F(MainLoop, TheWorldIsFrozenByAnyOfItsConditions) {
  EXPECT_EQ(is_world_frozen(), 0);
  int32_t* flags[] = {&world.movement_blocked, &stats.dead,
                      &scene.scene_playing,    &scene.scene_pending,
                      &world.transition_state, &input.paused};
  for (int32_t* flag : flags) {
    *flag = 1;
    EXPECT_NE(is_world_frozen(), 0);
    *flag = 0;
  }
  EXPECT_EQ(is_world_frozen(), 0);
}

}  // namespace
