// The sound device through SDL: one device in the mixer's own format (48 kHz, stereo,
// 16-bit), which SDL converts to whatever the hardware takes. The game's thread mixes and
// queues the samples itself (SDL_QueueAudio) a few frames ahead of what the device plays,
// so the audio thread only copies, nothing is shared but SDL's own queue, and the frame
// loop never waits on the device. The audio subsystem is started with the device and let
// go with it, so nothing of the sound output stays open while the game is silent.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/mixer.h"

namespace {

// About 32 ms queued ahead of the device: the message pump tops it up every millisecond
// or so between frames, and a frame takes well under that.
constexpr uint32_t QUEUE_AHEAD_FRAMES = 1536;
constexpr uint32_t FRAME_BYTES = 4;

struct Device {
  SDL_AudioDeviceID id = 0;
  int audio_started = 0;  // the audio subsystem was started here and is still held
};

Device device;
int16_t feed_block[MIX_BLOCK_FRAMES * 2];

}  // namespace

int sdl_sound_open() {
  if (device.id != 0) return 1;
  if (!device.audio_started) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    device.audio_started = 1;
  }
  SDL_AudioSpec wanted = {};
  wanted.freq = static_cast<int>(SOUND_RATE);
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 2;
  wanted.samples = 512;
  SDL_AudioSpec obtained;
  device.id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device.id == 0) {
    sdl_sound_close();
    return 0;
  }
  sdl_sound_feed();
  SDL_PauseAudioDevice(device.id, 0);
  return 1;
}

int sdl_sound_is_open() { return device.id != 0; }

uint32_t sdl_sound_feed() {
  if (device.id == 0) return 0;
  uint32_t queued = SDL_GetQueuedAudioSize(device.id) / FRAME_BYTES;
  while (queued < QUEUE_AHEAD_FRAMES && mixer_busy()) {
    uint32_t n = QUEUE_AHEAD_FRAMES - queued;
    if (n > MIX_BLOCK_FRAMES) n = MIX_BLOCK_FRAMES;
    mixer_render(feed_block, n);
    if (SDL_QueueAudio(device.id, feed_block, n * FRAME_BYTES) != 0) break;
    queued += n;
  }
  return queued;
}

void sdl_sound_close() {
  // Closing the device waits for the audio thread and drops what is queued.
  if (device.id != 0) SDL_CloseAudioDevice(device.id);
  if (device.audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device = Device{};
}
