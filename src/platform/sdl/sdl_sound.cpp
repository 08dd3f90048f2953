// Wave output through SDL: one sound at a time, decoded with SDL's wave loader and played
// asynchronously, once or in a loop. sound.cpp has already checked the file's header and
// keeps what plays; this file only sounds it.
//
// Each sound gets an SDL audio device opened in the wave's own format with no changes
// allowed, so SDL converts the samples to whatever the hardware takes and the sound keeps
// its pitch at any rate, width or channel count. The audio thread copies the samples out
// itself and starts a loop over without a gap. Stopping closes the device and lets the
// audio subsystem go, so nothing of the sound output stays open while the game is silent.
#include <SDL.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

struct Sound {
  int32_t loop = 0;
  Uint8* samples = nullptr;  // the decoded wave data, in the wave's own format
  Uint32 length = 0;         // bytes of samples, whole sample frames
  SDL_AudioFormat format = 0;
  SDL_AudioDeviceID device = 0;
  Uint8 silence = 0;
  // Percent; written under the device lock. At 100 the samples go out as they are.
  int32_t volume = 100;
  // Written by the audio thread while the device runs; read under the device lock.
  Uint32 position = 0;
  Uint64 played = 0;
};

Sound sound;
int audio_started = 0;  // the audio subsystem was started here and is still held

// The audio thread's side: the next len bytes of the sound, silence after a one-shot end.
void fill_output(void* userdata, Uint8* stream, int len) {
  Sound& s = *static_cast<Sound*>(userdata);
  Uint32 at = 0;
  const Uint32 wanted = static_cast<Uint32>(len);
  while (at < wanted) {
    if (s.position >= s.length) {
      if (s.loop == 0) break;
      s.position = 0;
    }
    Uint32 n = s.length - s.position;
    if (n > wanted - at) n = wanted - at;
    if (s.volume >= 100) {
      std::memcpy(stream + at, s.samples + s.position, n);
    } else {
      std::memset(stream + at, s.silence, n);
      SDL_MixAudioFormat(stream + at, s.samples + s.position, s.format, n,
                         s.volume * SDL_MIX_MAXVOLUME / 100);
    }
    s.position += n;
    s.played += n;
    at += n;
  }
  if (at < wanted) std::memset(stream + at, s.silence, wanted - at);
}

// The whole file through the engine's file layer, which maps the path and refuses
// anything but a regular file (a FIFO would otherwise block the game), then decoded by
// SDL. Returns 1 with the samples and their format, 0 for anything that cannot play.
int load_wave(const char* path, SDL_AudioSpec* audio, Uint8** samples, Uint32* length) {
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return 0;
  const uint32_t size = platform_file_size(file);
  void* bytes = size > 0 && size <= 0x7FFFFFFFu ? SDL_malloc(size) : nullptr;
  uint32_t got = 0;
  const int read = bytes != nullptr && platform_file_read(file, bytes, size, &got) && got == size;
  platform_file_close(file);
  int ok = 0;
  if (read) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    ok = in != nullptr && SDL_LoadWAV_RW(in, 1, audio, samples, length) != nullptr;
  }
  SDL_free(bytes);
  if (!ok) return 0;
  const Uint32 frame_bytes = SDL_AUDIO_BITSIZE(audio->format) / 8 * audio->channels;
  if (frame_bytes == 0 || audio->freq <= 0) {
    SDL_FreeWAV(*samples);
    return 0;
  }
  *length -= *length % frame_bytes;
  if (*length == 0) {  // a wave without a single sample frame has nothing to play
    SDL_FreeWAV(*samples);
    return 0;
  }
  return 1;
}

int open_output(const SDL_AudioSpec& wave_format) {
  if (!audio_started) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    audio_started = 1;
  }
  SDL_AudioSpec wanted = wave_format;
  wanted.samples = 1024;
  wanted.callback = fill_output;
  wanted.userdata = &sound;
  SDL_AudioSpec obtained;
  sound.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (sound.device == 0) return 0;
  sound.silence = obtained.silence;
  SDL_PauseAudioDevice(sound.device, 0);
  return 1;
}

// 1 while the device still sounds the sound: a loop until stopped, a one-shot until its
// samples have run out.
int still_playing() {
  if (sound.device == 0) return 0;
  if (sound.loop != 0) return 1;
  SDL_LockAudioDevice(sound.device);
  const int left = sound.position < sound.length;
  SDL_UnlockAudioDevice(sound.device);
  return left;
}

}  // namespace

void sdl_stop_sound() {
  // Closing the device waits for the audio thread, so the samples are free to go after.
  if (sound.device != 0) SDL_CloseAudioDevice(sound.device);
  if (sound.samples != nullptr) SDL_FreeWAV(sound.samples);
  sound = Sound{};
  if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started = 0;
}

int sdl_play_sound(const char* path, const char*, int loop) {
  sdl_stop_sound();
  SDL_AudioSpec format;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!load_wave(path, &format, &samples, &length)) return 0;
  sound.samples = samples;
  sound.length = length;
  sound.format = format.format;
  sound.loop = loop != 0;
  sound.volume = platform_state.volume;
  if (!open_output(format)) {
    sdl_stop_sound();
    return 0;
  }
  return 1;
}

int sdl_sound_playing(uint64_t* bytes_played) {
  *bytes_played = 0;
  if (!still_playing()) return 0;
  SDL_LockAudioDevice(sound.device);
  *bytes_played = sound.played;
  SDL_UnlockAudioDevice(sound.device);
  return 1;
}

// Called from the message pump: lets go of the device of a one-shot sound that has ended.
void sdl_service_sound() {
  if (sound.device != 0 && !still_playing()) sdl_stop_sound();
}

void sdl_set_volume(int32_t percent) {
  if (sound.device == 0) return;  // a sound started later takes the volume then
  SDL_LockAudioDevice(sound.device);
  sound.volume = percent;
  SDL_UnlockAudioDevice(sound.device);
}
