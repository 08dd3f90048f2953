// Wave playback through SDL's audio queue: one sound at a time, optionally looping.
#include <SDL.h>

#include <climits>

#include "platform/backend.h"
#include "platform/host_path.h"
#include "platform/platform.h"

namespace {

SDL_AudioDeviceID device = 0;
Uint8* wave = nullptr;
Uint32 wave_length = 0;
int looping = 0;

}  // namespace

void sdl_stop_sound() {
  if (device != 0) SDL_CloseAudioDevice(device);
  if (wave != nullptr) SDL_FreeWAV(wave);
  device = 0;
  wave = nullptr;
  wave_length = 0;
  looping = 0;
}

int sdl_play_sound(const char* path, int loop) {
  sdl_stop_sound();
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  char host[PATH_MAX];
  if (!host_path(path, host)) return 0;
  SDL_AudioSpec wave_format;
  if (SDL_LoadWAV(host, &wave_format, &wave, &wave_length) == nullptr) return 0;
  device = SDL_OpenAudioDevice(nullptr, 0, &wave_format, nullptr, 0);
  if (device == 0) {
    sdl_stop_sound();
    return 0;
  }
  SDL_QueueAudio(device, wave, wave_length);
  SDL_PauseAudioDevice(device, 0);
  looping = loop != 0;
  return 1;
}

// Called from the message pump: refills the queue of a looping sound.
void sdl_service_sound() {
  if (device != 0 && looping && SDL_GetQueuedAudioSize(device) == 0) {
    SDL_QueueAudio(device, wave, wave_length);
  }
}
