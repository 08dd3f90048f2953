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

// A mounted file open for reading: which one, and how far it has been read.
struct PlatformMountedReader {
  int32_t open = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t at = 0;
};

constexpr uint32_t PLATFORM_MOUNTED_READERS = 16;  // files open at once

struct PlatformMount {
  const PlatformMountedFile* files = nullptr;  // nullptr: the assets folder is the disk's
  uint32_t count = 0;
  PlatformMountedReader readers[PLATFORM_MOUNTED_READERS] = {};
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
  PlatformMount mount = {};                    // what serves the assets folder
};

extern PlatformState platform_state;
