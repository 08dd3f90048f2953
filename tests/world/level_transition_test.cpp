// The level-change fade frame by frame in the real frame loop: sixteen steps out, the
// load behind the black 15th frame, fifteen steps in, control back in the 32nd frame;
// the darkening applied to the finished frame after the screenshot; and a failed load
// that fades back into the unchanged level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "render/frame_buffer.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"
#include "world/doors_portals.h"

namespace {

constexpr uint32_t BMP_HEADER_BYTES = 54;
constexpr uint32_t MINIMAP_OUTLINE = 0xFFD000;

// The start level: the player at (2, 2) facing east, a fading portal in the cell in
// front (3, 2) to `destination`, arriving at (5, 6) facing east; a wall at (9, 9) marks
// the level.
void write_levels(const std::string& destination) {
  std::filesystem::create_directories("assets");
  LevelBuilder a;
  a.tile(3, 2, TILE_PORTAL).tile(9, 9, 7).portal(3, 2, destination, 5, 6, 0, 1);
  write_file("assets/map.dat", a.bytes());
  LevelBuilder b;
  b.tile(20, 20, 4);
  write_file("assets/b.dat", b.bytes());
}

// (channel * k) >> 4 for each channel, k = 16 - fade.
uint32_t darkened(uint32_t pixel, int32_t fade) {
  const uint32_t k = static_cast<uint32_t>(16 - fade);
  const uint32_t r = (((pixel >> 16) & 0xFF) * k) >> 4;
  const uint32_t g = (((pixel >> 8) & 0xFF) * k) >> 4;
  const uint32_t b = ((pixel & 0xFF) * k) >> 4;
  return (r << 16) | (g << 8) | b;
}

// The fade expected after frame n of a change activated in frame 1.
int32_t fade_after(int32_t n) {
  if (n <= 15) return n + 1;
  if (n <= 30) return 31 - n;
  return 0;
}

class LevelTransition : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine_for_test(); }
  void TearDown() override { reset_engine_for_test(); }
  TempDir dir;

  void start(const std::string& demo_text) {
    ASSERT_EQ(demo_load_text(demo_text.data(), static_cast<uint32_t>(demo_text.size())), 1)
        << demo.error;
    ASSERT_EQ(start_up(), 1);
  }
};

// Use in frame 1 and walk on; F12 in frames 2, 14, 16 and 30 keeps each of those frames
// undarkened in screenshot.bmp.
constexpr const char* FADE_DEMO = "E W\nW F12\n11: W\nW F12\nW\nW F12\n13: W\nW F12\n2: W\n";

TEST_F(LevelTransition, TheFadeRunsFrameByFrameAndTheLevelChangesInThe15th) {
  write_levels("b.dat");
  start(FADE_DEMO);
  ASSERT_EQ(player.x, 160);
  for (int32_t n = 1; n <= 32; ++n) {
    run_frame();
    const int32_t fade = fade_after(n);
    const int32_t state = n <= 14 ? TRANSITION_FADING_OUT : n <= 30 ? TRANSITION_FADING_IN : 0;
    EXPECT_EQ(world.transition_state, state) << "frame " << n;
    EXPECT_EQ(world.transition_fade, n == 15 ? 16 : fade) << "frame " << n;
    // The old level up to the 14th frame, the new one from the 15th.
    EXPECT_EQ(tile_at(9, 9), n <= 14 ? 7 : 0) << "frame " << n;
    EXPECT_EQ(tile_at(20, 20), n <= 14 ? 0 : 4) << "frame " << n;
    // The minimap outline, drawn every frame, darkened with the frame.
    const uint32_t outline = frame_buffer[10 * FB_WIDTH + 250];
    if (n == 15) {
      EXPECT_EQ(outline, 0u) << "frame " << n;
    } else if (fade > 0) {
      EXPECT_EQ(outline, darkened(MINIMAP_OUTLINE, fade)) << "frame " << n;
    } else {
      EXPECT_EQ(outline, MINIMAP_OUTLINE) << "frame " << n;
    }
    // W is held throughout: the player moves only from the 32nd frame on.
    const int32_t x = n <= 14 ? 160 : n <= 31 ? 5 * 64 + 32 : 5 * 64 + 35;
    EXPECT_EQ(player.x, x) << "frame " << n;
    EXPECT_EQ(world.movement_blocked, n == 32 ? 0 : 1) << "frame " << n;

    if (n == 15) {
      for (uint32_t pixel : frame_buffer) ASSERT_EQ(pixel, 0u) << "frame 15 is black";
    }
    if (n == 2 || n == 14 || n == 16 || n == 30) {
      // The screenshot holds the frame before its darkening; the presented frame is the
      // screenshot darkened pixel by pixel.
      const std::string shot = read_file("screenshot.bmp");
      ASSERT_EQ(shot.size(), BMP_HEADER_BYTES + sizeof frame_buffer);
      int32_t wrong = 0;
      for (int32_t i = 0; i < FB_PIXELS; ++i) {
        uint32_t before;
        std::memcpy(&before, shot.data() + BMP_HEADER_BYTES + 4 * i, 4);
        wrong += frame_buffer[i] != darkened(before, fade);
      }
      EXPECT_EQ(wrong, 0) << "frame " << n;
      uint32_t shot_outline;
      std::memcpy(&shot_outline, shot.data() + BMP_HEADER_BYTES + 4 * (10 * FB_WIDTH + 250), 4);
      EXPECT_EQ(shot_outline, MINIMAP_OUTLINE) << "frame " << n;
    }
  }
}

TEST_F(LevelTransition, AFailedLoadFadesBackIntoTheUnchangedLevel) {
  write_levels("missing.dat");
  start("E\n40: -\n200: -\n");
  set_tile(12, 12, TILE_DOOR_OPEN);  // a change made in play
  for (int32_t n = 1; n <= 32; ++n) {
    run_frame();
    EXPECT_EQ(world.transition_fade, n == 15 ? 16 : fade_after(n)) << "frame " << n;
    EXPECT_EQ(tile_at(9, 9), 7) << "frame " << n;
    EXPECT_EQ(tile_at(12, 12), TILE_DOOR_OPEN) << "frame " << n;
    EXPECT_EQ(player.x, 160) << "frame " << n;
    // Set at the end of the 15th frame, counted down from the 16th.
    const int32_t timer = n < 15 ? 0 : 180 - (n - 15);
    EXPECT_EQ(world.load_error_timer, timer) << "frame " << n;
  }
  // The line lasts 179 more frames after the black one: the timer is 0 after frame 195.
  for (int32_t n = 33; n <= 195; ++n) run_frame();
  EXPECT_EQ(world.load_error_timer, 0);
}

}  // namespace
