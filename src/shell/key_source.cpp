// This frame's key state, from a demo when one plays, else from the platform's keyboard,
// the game controllers (as the keys they stand for) and the mouse's turn. The mouse is held
// for turning while the game is played: not in the pause menu, in a scene, after death,
// during a demo or with the window away.
#include "shell/key_source.h"

#include "platform/platform.h"
#include "shell/demo.h"
#include "shell/pad_keys.h"
#include "shell/settings.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

KeySnapshot keys_now;
MouseTurnState mouse_turning;

namespace {

// Every key a frame can see: those the game reads and those a demo can hold.
// clang-format off
constexpr int32_t POLLED_KEYS[] = {
    0x01, 0x09, 0x10, 0x11, 0x1B, 0x20, 0x25, 0x26, 0x27, 0x28, 0x70, 0x71, 0x72, 0x73, 0x74,
    0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0xBB, 0xBD};

// The turn of motion pixels of mouse motion at the sensitivity (angle steps per 100
// pixels), with what is left of a step carried in mouse_turning.
int32_t mouse_turn_of(int32_t motion, int32_t sensitivity) {
  // Far beyond any hand's motion in one frame; keeps the product in range.
  if (motion > 100000) motion = 100000;
  if (motion < -100000) motion = -100000;
  const int64_t total =
      int64_t{mouse_turning.remainder} + int64_t{motion} * int64_t{sensitivity};
  int64_t turn = total / MOUSE_SENSITIVITY_SCALE;  // towards zero, alike both ways
  mouse_turning.remainder = static_cast<int32_t>(total - turn * MOUSE_SENSITIVITY_SCALE);
  if (turn > DEMO_MAX_TURN) turn = DEMO_MAX_TURN;
  if (turn < -DEMO_MAX_TURN) turn = -DEMO_MAX_TURN;
  return static_cast<int32_t>(turn);
}
// clang-format on

// The turn of this frame from the motion of the held mouse, 0 when it is not held.
int32_t take_mouse_turn(int32_t in_front) {
  const int hold = settings.mouse != 0 && in_front != 0 && input.paused == 0 &&
                   scene.scene_playing == 0 && stats.dead == 0;
  platform_capture_mouse(hold);
  if (!hold) {
    mouse_turning.remainder = 0;
    return 0;
  }
  return mouse_turn_of(platform_take_mouse_motion(), settings.mouse_sensitivity);
}

}  // namespace

void capture_keys() {
  if (demo.playing) {
    if (!demo_next_frame(keys_now.down, keys_now.in_front, &keys_now.mouse_turn)) {
      keys_now = KeySnapshot{};
    }
  } else {
    for (int32_t vk = '0'; vk <= '9'; ++vk) keys_now.down[vk] = platform_key_down(vk) != 0;
    for (int32_t vk = 'A'; vk <= 'Z'; ++vk) keys_now.down[vk] = platform_key_down(vk) != 0;
    for (int32_t vk : POLLED_KEYS) keys_now.down[vk] = platform_key_down(vk) != 0;
    keys_now.in_front = platform_window_in_front();
    PlatformPadState pad;
    platform_pad_state(&pad);
    add_pad_keys(pad, PadContext{input.paused, stats.dead, options.current_weapon}, keys_now.down);
    keys_now.mouse_turn = take_mouse_turn(keys_now.in_front);
  }
  demo_record_frame(keys_now.down, keys_now.in_front, keys_now.mouse_turn);
}

int key_down(int32_t virtual_key) { return keys_now.down[virtual_key & 0xFF]; }

int window_in_front() { return keys_now.in_front; }
