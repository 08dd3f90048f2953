// XInput's buttons and axes as the engine's standard controller.
#include "platform/xinput_pad.h"

namespace {

struct ButtonBit {
  uint16_t xinput;  // the XINPUT_GAMEPAD_* bit
  uint32_t button;  // PlatformPadButton
};

// clang-format off
constexpr ButtonBit BUTTONS[] = {
    {0x1000, PAD_BUTTON_A},          {0x2000, PAD_BUTTON_B},
    {0x4000, PAD_BUTTON_X},          {0x8000, PAD_BUTTON_Y},
    {0x0020, PAD_BUTTON_BACK},       {0x0400, PAD_BUTTON_GUIDE},
    {0x0010, PAD_BUTTON_START},      {0x0040, PAD_BUTTON_LEFT_STICK},
    {0x0080, PAD_BUTTON_RIGHT_STICK}, {0x0100, PAD_BUTTON_LEFT_SHOULDER},
    {0x0200, PAD_BUTTON_RIGHT_SHOULDER}, {0x0001, PAD_BUTTON_DPAD_UP},
    {0x0002, PAD_BUTTON_DPAD_DOWN},  {0x0004, PAD_BUTTON_DPAD_LEFT},
    {0x0008, PAD_BUTTON_DPAD_RIGHT},
};
// clang-format on

int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

// SDL turns XInput's up-positive axes over as ~v (-v - 1), so full up reads -32768 and
// full down 32767, as on every other controller.
int32_t downwards(int16_t v) { return -int32_t{v} - 1; }

// SDL stretches a trigger's 0..255 over -32768..32767 as t * 257 - 32768, and the game
// controller API then over 0..32767: t * 32767 / 255, rounded down.
int32_t trigger(uint8_t t) { return int32_t{t} * 32767 / 255; }

}  // namespace

void add_xinput_pad(const XInputGamepad& pad, PlatformPadState* out) {
  out->pads += 1;
  for (const ButtonBit& b : BUTTONS) {
    if ((pad.buttons & b.xinput) != 0) out->buttons |= 1u << b.button;
  }
  const int32_t axes[PAD_AXIS_COUNT] = {pad.thumb_lx,
                                        downwards(pad.thumb_ly),
                                        pad.thumb_rx,
                                        downwards(pad.thumb_ry),
                                        trigger(pad.left_trigger),
                                        trigger(pad.right_trigger)};
  for (uint32_t a = 0; a < PAD_AXIS_COUNT; ++a) {
    if (magnitude(axes[a]) > magnitude(out->axes[a])) out->axes[a] = axes[a];
  }
}
