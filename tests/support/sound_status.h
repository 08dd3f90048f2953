// What platform_sound_status says now, for the sound tests.
#pragma once

#include <string>

#include "platform/platform.h"

inline PlatformSoundStatus sound_status() {
  PlatformSoundStatus s;
  platform_sound_status(&s);
  return s;
}

// The host path of the sound that plays, "" when none does.
inline std::string sound_file() { return sound_status().file; }
