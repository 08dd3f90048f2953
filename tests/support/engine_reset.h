// Puts every subsystem back to its process-start state, for in-process tests.
#pragma once

#include "gameplay/entities.h"
#include "hud/toast.h"
#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "platform/platform.h"
#include "preview/preview_request.h"
#include "render/sprites.h"
#include "scenes/scene_state.h"
#include "shell/demo.h"
#include "shell/engine_hooks.h"
#include "shell/input.h"
#include "shell/key_source.h"
#include "shell/launch_options.h"
#include "shell/main_loop.h"
#include "world/world_state.h"

inline void reset_engine_state() {
  world = WorldState{};
  player = Player{};
  stats = PlayerStats{};
  options = GameOptions{};
  lights = LightState{};
  shading = ShadeState{};
  sprite_state = SpriteState{};
  scene = SceneState{};
  preview = PreviewServerState{};
  toast = ToastState{};
  entity_states = EntityState{};
  input = InputState{};
  keys_now = KeySnapshot{};
  shell = ShellState{};
  run_options = RunOptions{};
  demo_load_text("", 0);
  demo.playing = 0;
  install_engine_hooks();
  platform_use_headless(1);
  platform_stop_sound();
  platform_set_args(0, nullptr);
  int32_t message;
  while (platform_peek_message(&message)) {
  }
}
