// Wave files played by name with PlaySoundA: asynchronous, no fallback sound when the file
// cannot be played, looping on request; a call without a name stops the sound.
#include <windows.h>
#include <mmsystem.h>

#include "platform/backend.h"
#include "platform/platform.h"

int win32_play_sound(const char* path, int loop) {
  if (path == nullptr || path[0] == 0) return 0;
  DWORD flags = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;
  if (loop) flags |= SND_LOOP;
  return PlaySoundA(path, nullptr, flags) ? 1 : 0;
}

void win32_stop_sound() { PlaySoundA(nullptr, nullptr, 0); }
