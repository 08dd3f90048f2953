// An XInput controller's state read as the engine's standard controller, the way SDL's
// game-controller API reads the same controller on Linux: the same buttons, the sticks with
// up negative, the triggers 0..32767. Plain code without Windows headers, so both builds'
// tests check it; the Win32 back end feeds it what XInputGetState gives.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// XINPUT_GAMEPAD's fields, by the same names.
struct XInputGamepad {
  uint16_t buttons = 0;  // wButtons
  uint8_t left_trigger = 0;
  uint8_t right_trigger = 0;
  int16_t thumb_lx = 0;  // -32768..32767, positive to the right and up
  int16_t thumb_ly = 0;
  int16_t thumb_rx = 0;
  int16_t thumb_ry = 0;
};

// Adds one controller to out as platform_pad_state takes several together: one more pad,
// its buttons ORed in, each axis kept when it is pushed farther than what out holds.
void add_xinput_pad(const XInputGamepad& pad, PlatformPadState* out);
