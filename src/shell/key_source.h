// Where each frame's key state comes from: the platform's keyboard, mouse and game
// controllers, or a demo file. The state is taken once per frame, so a frame sees one
// consistent set of keys and a recorded demo replays exactly.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct KeySnapshot {
  uint8_t down[256] = {};  // by virtual-key code
  int32_t in_front = 1;
  int32_t mouse_turn = 0;  // the mouse's turn of the frame, angle steps, positive right
  // Where the mouse points in the frame while a menu of the game from the title shows;
  // -1, -1 otherwise.
  int32_t pointer_x = -1;
  int32_t pointer_y = -1;
  PlatformPadState pad = {};  // the controllers as they are (none in a demo)
};

// The mouse's motion that has not yet made a whole angle step, in steps times
// MOUSE_SENSITIVITY_SCALE; it carries over to the next frames while the mouse stays held.
struct MouseTurnState {
  int32_t remainder = 0;
};

extern KeySnapshot keys_now;
extern MouseTurnState mouse_turning;

// Takes this frame's key state (and records it when a recording runs).
void capture_keys();

int key_down(int32_t virtual_key);
int window_in_front();
