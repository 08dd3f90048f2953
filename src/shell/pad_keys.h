// Game controllers as keys: once a frame the controllers' sticks, triggers and buttons
// become the keyboard keys that do the same, so input sampling, demos and recordings see
// only keys. A button chooses its key when it goes down (in the pause menu, after death
// and with Back held it chooses another) and holds that key until it is released.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int32_t PAD_STICK_DEAD_ZONE = 8192;  // a quarter of a stick's travel
constexpr int32_t PAD_TRIGGER_PULL = 16384;    // half of a trigger's travel

struct PadKeys {
  uint32_t buttons = 0;                   // the buttons down in the last frame
  uint8_t key_of[PAD_BUTTON_COUNT] = {};  // the key each of them holds; 0 for none
};

extern PadKeys pad_keys;

// What a button's key depends on when it goes down.
struct PadContext {
  int32_t paused;          // the pause menu is open
  int32_t dead;            // the player is dead
  int32_t current_weapon;  // -1 none, 0 knife, 1 pistol, 2 shotgun
};

// Sets in down[] (by virtual-key code) the keys the controllers hold this frame.
void add_pad_keys(const PlatformPadState& pad, const PadContext& context, uint8_t (&down)[256]);
