// An XInput controller read as the engine's standard controller, the way SDL reads the
// same controller on Linux (so a game played with it records the same keys on both
// systems): each button by its place, the sticks with up negative, the triggers stretched
// over 0..32767, and several controllers together.
#include <gtest/gtest.h>

#include "platform/xinput_pad.h"

namespace {

TEST(XInputPad, ButtonsAndAxesReadAsSdlReadsTheSameController) {
  // XINPUT_GAMEPAD_* bits, by their names in XInput's header.
  struct Button {
    uint16_t xinput;
    uint32_t button;
  };
  // clang-format off
  const Button buttons[] = {
      {0x0001, PAD_BUTTON_DPAD_UP},     {0x0002, PAD_BUTTON_DPAD_DOWN},
      {0x0004, PAD_BUTTON_DPAD_LEFT},   {0x0008, PAD_BUTTON_DPAD_RIGHT},
      {0x0010, PAD_BUTTON_START},       {0x0020, PAD_BUTTON_BACK},
      {0x0040, PAD_BUTTON_LEFT_STICK},  {0x0080, PAD_BUTTON_RIGHT_STICK},
      {0x0100, PAD_BUTTON_LEFT_SHOULDER}, {0x0200, PAD_BUTTON_RIGHT_SHOULDER},
      {0x0400, PAD_BUTTON_GUIDE},       {0x1000, PAD_BUTTON_A},
      {0x2000, PAD_BUTTON_B},           {0x4000, PAD_BUTTON_X},
      {0x8000, PAD_BUTTON_Y},
  };
  // clang-format on
  for (const Button& b : buttons) {
    PlatformPadState state{};
    XInputGamepad pad;
    pad.buttons = b.xinput;
    add_xinput_pad(pad, &state);
    EXPECT_EQ(state.pads, 1);
    EXPECT_EQ(state.buttons, 1u << b.button) << std::hex << b.xinput;
  }

  struct Axes {
    XInputGamepad pad;
    int32_t axes[PAD_AXIS_COUNT];  // left x, left y, right x, right y, left and right trigger
  };
  // SDL: y is ~v (full up 32767 reads -32768), a trigger t is t * 32767 / 255.
  // clang-format off
  const Axes cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, {0, -1, 0, -1, 0, 0}},
      {{0, 255, 128, 32767, 32767, -32768, -32768}, {32767, -32768, -32768, 32767, 32767, 16447}},
      {{0, 1, 254, -1200, 900, 5, -6}, {-1200, -901, 5, 5, 128, 32638}},
  };
  // clang-format on
  for (const Axes& c : cases) {
    PlatformPadState state{};
    add_xinput_pad(c.pad, &state);
    for (uint32_t a = 0; a < PAD_AXIS_COUNT; ++a) {
      EXPECT_EQ(state.axes[a], c.axes[a]) << "axis " << a << " of lx " << c.pad.thumb_lx;
    }
  }
}

TEST(XInputPad, SeveralControllersCountTogether) {
  PlatformPadState state{};
  XInputGamepad first;
  first.buttons = 0x1000;  // A
  first.thumb_lx = -20000;
  first.right_trigger = 100;
  XInputGamepad second;
  second.buttons = 0x0010;  // Start
  second.thumb_lx = 25000;
  second.thumb_ly = 3000;
  add_xinput_pad(first, &state);
  add_xinput_pad(second, &state);
  EXPECT_EQ(state.pads, 2);
  EXPECT_EQ(state.buttons, (1u << PAD_BUTTON_A) | (1u << PAD_BUTTON_START));
  EXPECT_EQ(state.axes[PAD_AXIS_LEFT_X], 25000) << "the one pushed farthest";
  EXPECT_EQ(state.axes[PAD_AXIS_LEFT_Y], -3001);
  EXPECT_EQ(state.axes[PAD_AXIS_RIGHT_TRIGGER], 100 * 32767 / 255);
}

}  // namespace
