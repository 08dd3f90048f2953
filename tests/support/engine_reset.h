// Puts every subsystem back to its process-start state, for in-process tests: the engine's
// one reset, then a headless run with no arguments and no message waiting.
#pragma once

#include "gameplay/entities.h"
#include "hud/toast.h"
#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "platform/platform.h"
#include "preview/preview_request.h"
#include "render/sprites.h"
#include "shell/demo.h"
#include "shell/engine_state.h"
#include "shell/input.h"
#include "shell/key_source.h"
#include "shell/launch_options.h"
#include "shell/main_loop.h"
#include "state/scene_state.h"
#include "state/world_state.h"

inline void reset_engine_for_test() {
  reset_engine_state();
  platform_use_headless(1);
  platform_set_args(0, nullptr);
  int32_t message;
  while (platform_peek_message(&message)) {}
}
