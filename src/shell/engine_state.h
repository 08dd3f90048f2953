// The engine's whole state in one place: every global table the engine keeps, named, with
// its address and size, and the one reset that puts all of them back to the values a fresh
// process starts with. Save games (the blocks with a description of their fields) and
// tests reach the state through this table.
#pragma once

#include <cstdint>

struct SavedStruct;

struct StateBlock {
  const char* name;  // e.g. "world", "lights", "texture_bank"
  void* data;
  uint32_t size;    // bytes
  void (*reset)();  // back to its process-start value
  // Part of the game, held by a save game: the description of its fields
  // (shell/save_layout.h); nullptr for a block a save leaves alone.
  const SavedStruct* saved = nullptr;
};

// The blocks, in a fixed order; *count gets their number.
const StateBlock* engine_state_blocks(uint32_t* count);

// Stops any sound, then puts every block back to its process-start value and installs the
// hooks that start-up installs. The angle tables are not state: filled once, they stay.
void reset_engine_state();
