// InputState: the keyboard, the mouse and the game controllers turned into flags once per
// frame, with the latches that make one-press actions fire once however long a key is
// held, and the mouse's motion as a turn. The shell fills it before anything of the frame
// reads it; the world, gameplay and the HUD read it.
#pragma once

#include <cstdint>

struct InputState {
  // Held: set while the key is down.
  uint8_t move_forward = 0;
  uint8_t move_backward = 0;
  uint8_t strafe_left = 0;
  uint8_t strafe_right = 0;
  uint8_t turn_left = 0;
  uint8_t turn_right = 0;
  uint8_t run_held = 0;
  // One frame: set in the frame a key goes down.
  uint8_t use_pressed = 0;
  uint8_t fire_pressed = 0;
  uint8_t screenshot_pressed = 0;
  uint8_t scene_pressed = 0;
  uint8_t skip_pressed = 0;
  uint8_t restart_pressed = 0;
  // Toggles.
  uint8_t minimap_on = 1;
  int32_t paused = 0;
  // Latches, one per action (the five pause-menu digits share one).
  uint8_t latch_use = 0;
  uint8_t latch_fire = 0;
  uint8_t latch_screenshot = 0;
  uint8_t latch_scene = 0;
  uint8_t latch_skip = 0;
  uint8_t latch_restart = 0;
  uint8_t latch_minimap = 0;
  uint8_t latch_pause = 0;
  uint8_t latch_hud = 0;
  uint8_t latch_flashlight = 0;
  uint8_t latch_light_mode = 0;
  uint8_t latch_menu = 0;
  uint8_t latch_volume_down = 0;
  uint8_t latch_volume_up = 0;
  // Held: the mouse's turn of this frame in angle steps, positive to the right.
  int32_t mouse_turn = 0;
};

extern InputState input;
