// Puts every subsystem back to its process-start state, for in-process tests: the engine's
// one reset, then a headless run with no arguments and no message waiting (with the
// windowed back end the game installs, for the tests that turn headless off).
#pragma once

#include "platform/platform.h"
#include "shell/engine_state.h"

inline void reset_engine_for_test() {
  reset_engine_state();
  platform_use_window_back_end();
  platform_use_headless(1);
  platform_set_args(0, nullptr);
  int32_t message;
  while (platform_peek_message(&message)) {}
}
