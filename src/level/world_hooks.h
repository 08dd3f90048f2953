// What the world asks of the layers above it when a level arrives, a level change is
// complete or a door moves. The
// shell installs the hooks at start-up (install_engine_hooks); an empty hook does nothing,
// so the level-file code links and runs without the game.
#pragma once

#include <cstdint>

struct WorldHooks {
  // A level change or the start level has just installed a level: the entity states are
  // rebuilt from its records, and the level's music starts. level_name is the name it was
  // loaded by, "" for the built-in level.
  void (*level_loaded)(const char* level_name) = nullptr;
  // The use action opened a door (new_code TILE_DOOR_OPEN) or closed one
  // (TILE_DOOR_CLOSED): the toast that says so.
  void (*door_toggled)(int32_t new_code) = nullptr;
  // A level change through a portal is complete: the new level is in, and after a fading
  // change the fade back in is over.
  void (*level_changed)() = nullptr;
};

extern WorldHooks world_hooks;

inline void world_level_loaded(const char* level_name) {
  if (world_hooks.level_loaded != nullptr) world_hooks.level_loaded(level_name);
}

inline void world_door_toggled(int32_t new_code) {
  if (world_hooks.door_toggled != nullptr) world_hooks.door_toggled(new_code);
}

inline void world_level_changed() {
  if (world_hooks.level_changed != nullptr) world_hooks.level_changed();
}
