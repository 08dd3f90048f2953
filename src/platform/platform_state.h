// The platform's own state, the same on every host: whether the run is headless, the
// posted quit message, the tick counter's offset and the headless clock, the sound that
// plays and its volume, and where the user's data lives. The back ends' host resources (window,
// audio device, X connection) are not in it: they belong to the host, not to the run.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct PlatformSound {
  char file[PLATFORM_SOUND_FILE_SIZE] = {};  // host path; "" while nothing was started
  int32_t loop = 0;
  int32_t output = 0;  // the windowed back end sounds it
  uint32_t start_tick = 0;
  uint32_t duration_ms = 0;
};

struct PlatformState {
  int32_t headless = 0;
  int32_t quit_posted = 0;
  uint32_t tick_offset = 0;    // added to the raw reading, wrapping
  uint32_t virtual_ticks = 0;  // the headless clock
  PlatformSound sound = {};
  int32_t sound_failure = SOUND_FAILURE_NONE;  // of the last platform_play_sound
  int32_t volume = 100;                        // percent
  int32_t portable = 0;                        // the data directory is the current one
};

extern PlatformState platform_state;
