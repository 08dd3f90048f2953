// The controller's buttons and sticks on the keys of the keyboard.
//
// Playing: left stick W/S/A/D, right stick Left/Right, right trigger Ctrl (fire), left
// trigger or left stick click Shift (run), A E (use; R after death), B and Y the next
// weapon's digit, D-pad left/up/right 1/2/3, D-pad down F1, X M, LB F, RB L, right stick
// click F12, Start Esc, Back Tab; with Back held A is C, LB F5, RB F9, D-pad up = and
// D-pad down -. In the pause menu A 1, X 2, Y 3, B 4 and D-pad down 5, the D-pad's left,
// up and right 1, 2, 3 as ever.
#include "shell/pad_keys.h"

#include "shell/input.h"

PadKeys pad_keys;

namespace {

constexpr uint8_t key(int32_t virtual_key) { return static_cast<uint8_t>(virtual_key); }

// A button that Back turns into another key while it is held.
bool back_changes(uint32_t button) {
  return button == PAD_BUTTON_A || button == PAD_BUTTON_LEFT_SHOULDER ||
         button == PAD_BUTTON_RIGHT_SHOULDER || button == PAD_BUTTON_DPAD_UP ||
         button == PAD_BUTTON_DPAD_DOWN;
}

uint8_t pause_menu_key(uint32_t button) {
  switch (button) {
    case PAD_BUTTON_A:
      return '1';
    case PAD_BUTTON_X:
      return '2';
    case PAD_BUTTON_Y:
      return '3';
    case PAD_BUTTON_B:
      return '4';
    case PAD_BUTTON_DPAD_DOWN:
      return '5';
    default:
      return 0;
  }
}

uint8_t back_key(uint32_t button) {
  switch (button) {
    case PAD_BUTTON_A:
      return 'C';
    case PAD_BUTTON_LEFT_SHOULDER:
      return key(VK_F5);
    case PAD_BUTTON_RIGHT_SHOULDER:
      return key(VK_F9);
    case PAD_BUTTON_DPAD_UP:
      return key(VK_EQUALS);
    case PAD_BUTTON_DPAD_DOWN:
      return key(VK_MINUS);
    default:
      return 0;
  }
}

uint8_t playing_key(uint32_t button, const PadContext& c) {
  switch (button) {
    case PAD_BUTTON_A:
      return c.dead != 0 ? 'R' : 'E';
    case PAD_BUTTON_B:
    case PAD_BUTTON_Y: {
      const int32_t next = c.current_weapon >= 0 && c.current_weapon < 2 ? c.current_weapon + 1 : 0;
      return static_cast<uint8_t>('1' + next);
    }
    case PAD_BUTTON_X:
      return 'M';
    case PAD_BUTTON_BACK:
      return key(VK_TAB);
    case PAD_BUTTON_START:
      return key(VK_ESCAPE);
    case PAD_BUTTON_LEFT_STICK:
      return key(VK_SHIFT);
    case PAD_BUTTON_RIGHT_STICK:
      return key(VK_F12);
    case PAD_BUTTON_LEFT_SHOULDER:
      return 'F';
    case PAD_BUTTON_RIGHT_SHOULDER:
      return 'L';
    case PAD_BUTTON_DPAD_LEFT:
      return '1';
    case PAD_BUTTON_DPAD_UP:
      return '2';
    case PAD_BUTTON_DPAD_RIGHT:
      return '3';
    case PAD_BUTTON_DPAD_DOWN:
      return key(VK_F1);
    default:
      return 0;
  }
}

// The key a button takes as it goes down; back_down: Back is down in this frame.
uint8_t key_for(uint32_t button, bool back_down, const PadContext& c) {
  if (c.paused != 0) {
    const uint8_t k = pause_menu_key(button);
    if (k != 0) return k;
  } else if (back_down && button != PAD_BUTTON_BACK) {
    const uint8_t k = back_key(button);
    if (k != 0) return k;
  }
  return playing_key(button, c);
}

}  // namespace

void add_pad_keys(const PlatformPadState& pad, const PadContext& context, uint8_t (&down)[256]) {
  const uint32_t now = pad.buttons;
  const uint32_t went_down = now & ~pad_keys.buttons;
  const bool back_down = (now & (1u << PAD_BUTTON_BACK)) != 0;
  for (uint32_t b = 0; b < PAD_BUTTON_COUNT; ++b) {
    const uint32_t bit = 1u << b;
    if ((now & bit) == 0) {
      pad_keys.key_of[b] = 0;
    } else if ((went_down & bit) != 0) {
      pad_keys.key_of[b] = key_for(b, back_down, context);
    }
  }
  // Back pressed together with a button it changes is that button's Back, not a Tab too.
  if ((went_down & (1u << PAD_BUTTON_BACK)) != 0 && context.paused == 0) {
    for (uint32_t b = 0; b < PAD_BUTTON_COUNT; ++b) {
      if ((went_down & (1u << b)) != 0 && back_changes(b)) pad_keys.key_of[PAD_BUTTON_BACK] = 0;
    }
  }
  pad_keys.buttons = now;
  for (uint8_t k : pad_keys.key_of) {
    if (k != 0) down[k] = 1;
  }

  const int32_t* axis = pad.axes;
  if (axis[PAD_AXIS_LEFT_Y] < -PAD_STICK_DEAD_ZONE) down[uint8_t{'W'}] = 1;
  if (axis[PAD_AXIS_LEFT_Y] > PAD_STICK_DEAD_ZONE) down[uint8_t{'S'}] = 1;
  if (axis[PAD_AXIS_LEFT_X] < -PAD_STICK_DEAD_ZONE) down[uint8_t{'A'}] = 1;
  if (axis[PAD_AXIS_LEFT_X] > PAD_STICK_DEAD_ZONE) down[uint8_t{'D'}] = 1;
  if (axis[PAD_AXIS_RIGHT_X] < -PAD_STICK_DEAD_ZONE) down[VK_LEFT] = 1;
  if (axis[PAD_AXIS_RIGHT_X] > PAD_STICK_DEAD_ZONE) down[VK_RIGHT] = 1;
  if (axis[PAD_AXIS_RIGHT_TRIGGER] > PAD_TRIGGER_PULL) down[VK_CONTROL] = 1;
  if (axis[PAD_AXIS_LEFT_TRIGGER] > PAD_TRIGGER_PULL) down[VK_SHIFT] = 1;
}
