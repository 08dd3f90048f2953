// One sound at a time for every back end. The wave header decides whether a file plays
// and for how long; then the windowed back end sounds it (SDL2 on Linux, PlaySoundA on
// Windows), while the headless one opens no device and lets the sound's length on the
// tick counter stand in for the playing. The status comes from here, so a headless run
// reports the same sound, with the same end, on every host and as a real run would.
#include <cstring>

#include "platform/backend.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/wave_header.h"

int platform_play_sound(const char* path, int loop) {
  platform_stop_sound();
  char host[PLATFORM_SOUND_FILE_SIZE];
  WaveHeader wave;
  if (!host_path(path, host, sizeof host) || !read_wave_header(path, &wave)) return 0;
  const int output = !platform_is_headless();
  if (output && !WINDOWED(play_sound)(path, host, loop != 0)) return 0;
  PlatformSound& sound = platform_state.sound;
  std::memcpy(sound.file, host, sizeof host);
  sound.loop = loop != 0;
  sound.output = output;
  sound.start_tick = platform_ticks();
  sound.duration_ms = wave.duration_ms;
  return 1;
}

// A sound started by the windowed back end is stopped there even when the run has since
// turned headless, so a stop always finds what was started.
void platform_stop_sound() {
  if (platform_state.sound.output) WINDOWED(stop_sound)();
  platform_state.sound = PlatformSound{};
}

void platform_sound_status(PlatformSoundStatus* status) {
  *status = PlatformSoundStatus{};
  const PlatformSound& sound = platform_state.sound;
  if (sound.file[0] == 0) return;
  uint64_t bytes_played = 0;
  int playing = sound.output ? WINDOWED(sound_playing)(&bytes_played) : -1;
  if (playing < 0) {
    playing = sound.loop != 0 || platform_ticks() - sound.start_tick < sound.duration_ms;
  }
  if (!playing) return;
  std::memcpy(status->file, sound.file, sizeof status->file);
  status->loop = sound.loop;
  status->device_open = sound.output;
  status->bytes_played = bytes_played;
}
