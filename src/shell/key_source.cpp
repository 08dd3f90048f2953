// This frame's key state, from a demo when one plays, else from the platform's keyboard,
// the game controllers (as the keys they stand for) and the mouse's turn. The mouse is held
// for turning while the game is played: not in the pause menu, in a scene, after death,
// in the menus of the game from the title, during a demo or with the window away. In the
// game from the title the keys held become the engine keys of the actions they are bound
// to before they are recorded (and read as they are while a menu shows).
#include "shell/key_source.h"

#include <cstring>

#include "frontend/bindings.h"
#include "frontend/front_end.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"
#include "shell/demo.h"
#include "shell/launch_options.h"
#include "shell/pad_keys.h"
#include "shell/settings.h"
#include "state/input_state.h"
#include "state/key_names.h"
#include "state/scene_state.h"
#include "state/world_state.h"

KeySnapshot keys_now;
MouseTurnState mouse_turning;

namespace {

// clang-format off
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
                   scene.scene_playing == 0 && stats.dead == 0 && !front_end_wants_pointer();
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
    int32_t point[2] = {-1, -1};
    if (!demo_next_frame(keys_now.down, keys_now.in_front, &keys_now.mouse_turn, point)) {
      keys_now = KeySnapshot{};
    }
    keys_now.pointer_x = point[0];
    keys_now.pointer_y = point[1];
    keys_now.pad = PlatformPadState{};
  } else {
    // The engine alone reads its own keys; the game from the title every key an action can
    // be bound to, the menus' keys and the mouse buttons too.
    const uint32_t polled = run_options.title ? KEY_NAME_COUNT : ENGINE_KEY_NAME_COUNT;
    uint8_t physical[256] = {};
    for (uint32_t i = 0; i < polled; ++i) {
      physical[KEY_NAMES[i].vk] = platform_key_down(KEY_NAMES[i].vk) != 0;
    }
    keys_now.in_front = platform_window_in_front();
    platform_pad_state(&keys_now.pad);
    keys_now.pointer_x = keys_now.pointer_y = -1;
    if (!run_options.title) {
      std::memcpy(keys_now.down, physical, sizeof physical);
      add_pad_keys(keys_now.pad, PadContext{input.paused, stats.dead, options.current_weapon},
                   keys_now.down);
    } else if (front_end_screen_open()) {
      std::memcpy(keys_now.down, physical, sizeof physical);
      add_menu_pad_keys(keys_now.pad, keys_now.down);
      platform_pointer(FB_WIDTH, FB_HEIGHT, &keys_now.pointer_x, &keys_now.pointer_y);
    } else {
      translate_play_keys(physical, keys_now.pad, options.current_weapon, keys_now.down);
    }
    keys_now.mouse_turn = take_mouse_turn(keys_now.in_front);
  }
  demo_record_frame(keys_now.down, keys_now.in_front, keys_now.mouse_turn, keys_now.pointer_x,
                    keys_now.pointer_y);
}

int key_down(int32_t virtual_key) { return keys_now.down[virtual_key & 0xFF]; }

int window_in_front() { return keys_now.in_front; }
