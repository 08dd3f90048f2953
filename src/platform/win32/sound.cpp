// Wave files played by name with PlaySoundA: asynchronous, no fallback sound when the file
// cannot be played, looping on request; a call without a name stops the sound. A file of a
// mounted episode plays from its bytes in memory, which stay put while mounted. PlaySoundA
// does not say when a one-shot sound has ended, so its length from the start stands in.
#include <windows.h>
#include <mmsystem.h>

// After windows.h, whose types it uses.
#include <mmsystem.h>

#include "platform/backend.h"
#include "platform/mounted_files.h"
#include "platform/platform.h"

int win32_play_sound(const char* path, const char* host, int loop) {
  DWORD flags = SND_ASYNC | SND_NODEFAULT;
  if (loop) flags |= SND_LOOP;
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (mounted_bytes(path, &bytes, &size)) {
    return PlaySoundA(reinterpret_cast<const char*>(bytes), nullptr, flags | SND_MEMORY) ? 1 : 0;
  }
  return PlaySoundA(host, nullptr, flags | SND_FILENAME) ? 1 : 0;
}

void win32_stop_sound() { PlaySoundA(nullptr, nullptr, 0); }

int win32_sound_playing(uint64_t* bytes_played) {
  *bytes_played = 0;
  return -1;
}

// The wave output's volume for this program, both channels alike.
void win32_set_volume(int32_t percent) {
  const DWORD level = static_cast<DWORD>(percent) * 0xFFFFu / 100u;
  waveOutSetVolume(nullptr, level | (level << 16));
}
