// The toast: what show_toast keeps, how long draw_toast shows it, where it stands, and
// that a scene holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hud/info_overlay.h"
#include "hud/toast.h"
#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "state/scene_state.h"
#include "support/engine_reset.h"

namespace {

class Toast : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), 0u);
  }
};

uint32_t pixel(int32_t x, int32_t y) { return frame_buffer[y * FB_WIDTH + x]; }

TEST_F(Toast, ShowKeepsAtMost63CharactersAndANullTextKeepsTheOld) {
  const std::string seventy(70, 'x');
  show_toast(seventy.c_str(), 10, 0x123456);
  EXPECT_EQ(std::string(toast.toast_text), std::string(63, 'x'));
  EXPECT_EQ(toast.toast_timer, 10);
  EXPECT_EQ(toast.toast_colour, 0x123456);

  show_toast(nullptr, 5, 0x00FF00);
  EXPECT_EQ(std::string(toast.toast_text), std::string(63, 'x'));
  EXPECT_EQ(toast.toast_timer, 5);
  EXPECT_EQ(toast.toast_colour, 0x00FF00);
}

TEST_F(Toast, IsDrawnInExactlyItsFramesAndANewOneRestartsTheCount) {
  show_toast("A", 60, 0xFFFFFF);
  int drawn = 0;
  for (int frame = 0; frame < 100; ++frame) {
    frame_buffer[19 * FB_WIDTH + 158] = 0;
    draw_toast();
    // "A" is centred at x = 156; the top row of its glyph lights (158, 19).
    drawn += pixel(158, 19) == 0xFFFFFF;
    if (frame == 29) show_toast("A", 60, 0xFFFFFF);
  }
  EXPECT_EQ(drawn, 90);  // 30 frames of the first, then all 60 of the second
  EXPECT_EQ(toast.toast_timer, 0);
}

TEST_F(Toast, IsCentredWithItsBox) {
  static constexpr auto DOOR_OPEN = cp1251("ДВЕРЬ ОТКРЫТА");  // 13 characters
  show_toast(DOOR_OPEN, 50, 0x00FF00);
  draw_toast();
  // Text at x = (320 - 104) / 2 = 108; box from x = 102, 116 wide, rows 16..29.
  EXPECT_EQ(pixel(102, 16), 0x00FF00u);
  EXPECT_EQ(pixel(217, 16), 0x00FF00u);
  EXPECT_EQ(pixel(218, 16), 0u);
  EXPECT_EQ(pixel(101, 20), 0u);
  EXPECT_EQ(pixel(103, 17), 0x101010u);
  EXPECT_EQ(pixel(102, 29), 0x00FF00u);
  EXPECT_EQ(pixel(102, 30), 0u);
}

TEST_F(Toast, AWideTextIsClippedOnBothSides) {
  const std::string sixty_three(63, 'W');
  show_toast(sixty_three.c_str(), 1, 0xFFFF00);
  draw_toast();  // x = (320 - 504) >> 1 = -92: the box begins off screen
  EXPECT_EQ(pixel(0, 16), 0xFFFF00u);
  EXPECT_EQ(pixel(319, 16), 0xFFFF00u);
}

TEST_F(Toast, StandsStillDuringAScene) {
  show_toast("A", 3, 0xFFFFFF);
  scene.scene_playing = 1;
  draw_info_overlay(60);
  draw_info_overlay(60);
  EXPECT_EQ(toast.toast_timer, 3);
  EXPECT_EQ(pixel(158, 19), 0u);
  scene.scene_playing = 0;
  draw_info_overlay(60);
  EXPECT_EQ(toast.toast_timer, 2);
}

}  // namespace
