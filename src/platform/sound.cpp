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

namespace {

int refuse(int32_t why) {
  platform_state.sound_failure = why;
  return 0;
}

}  // namespace

int platform_play_sound(const char* path, int loop) {
  platform_stop_sound();
  platform_state.sound_failure = SOUND_FAILURE_NONE;
  // The status names the file by its host path as read from the current directory or the
  // data directory, so a run reports the same sound wherever the game lies.
  char shown[PLATFORM_SOUND_FILE_SIZE];
  char host[PLATFORM_DIR_SIZE + PLATFORM_SOUND_FILE_SIZE];
  WaveHeader wave;
  if (!host_path(path, shown, sizeof shown) || !host_file_path(path, host, sizeof host)) {
    return refuse(SOUND_FAILURE_PATH);
  }
  if (!read_wave_header(path, &wave)) {
    const int32_t file = platform_file_open_read(path);
    if (file == PLATFORM_NO_FILE) return refuse(SOUND_FAILURE_OPEN);
    platform_file_close(file);
    return refuse(SOUND_FAILURE_NOT_PLAYABLE);
  }
  const int output = !platform_is_headless();
  if (output && !WINDOWED(play_sound)(path, host, loop != 0)) return refuse(SOUND_FAILURE_OUTPUT);
  PlatformSound& sound = platform_state.sound;
  std::memcpy(sound.file, shown, sizeof shown);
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

int32_t platform_sound_failure() { return platform_state.sound_failure; }

const char* platform_sound_failure_text(int32_t failure) {
  switch (failure) {
    case SOUND_FAILURE_NONE:
      return "it plays";
    case SOUND_FAILURE_PATH:
      return "the path is empty or too long";
    case SOUND_FAILURE_OPEN:
      return "the file is missing or cannot be read";
    case SOUND_FAILURE_NOT_PLAYABLE:
      return "it is not a wave file that plays (uncompressed, A-law or mu-law samples)";
    case SOUND_FAILURE_OUTPUT:
      return "the sound output could not start";
    default:
      return "it does not play";
  }
}

void platform_set_volume(int32_t percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  if (percent == platform_state.volume) return;
  platform_state.volume = percent;
  if (!platform_is_headless()) WINDOWED(set_volume)(percent);
}

int32_t platform_volume() { return platform_state.volume; }
