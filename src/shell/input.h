// Input sampling: the keys the engine polls, and the sampling that fills InputState once
// per frame with the setting toggles and the pause menu's keys.
#pragma once

#include <cstdint>

#include "state/input_state.h"

// Windows virtual-key codes, the engine's names for physical keys.
enum VirtualKey : int32_t {
  VK_MOUSE_LEFT = 0x01,
  VK_TAB = 0x09,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_F1 = 0x70,
  VK_F5 = 0x74,
  VK_F9 = 0x78,
  VK_F12 = 0x7B,
  VK_EQUALS = 0xBB,  // = and + on a US keyboard, right of - (Windows' VK_OEM_PLUS)
  VK_MINUS = 0xBD,   // - and _ on a US keyboard, right of 0 (Windows' VK_OEM_MINUS)
};

// Samples keys and mouse into InputState, runs the setting toggles and the pause menu's
// keys. Called once per frame before anything reads a flag.
void sample_input();

// Flips hud_debug and shows the toast for its new state (F1, H and pause-menu entry [3]).
void toggle_hud_debug();
