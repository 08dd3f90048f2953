// The scene channel's rules for every back end, the sound device's life and the frame
// clock of the mix. The wave header decides whether a file plays and for how long; the
// mixer sounds it. Headless no device opens and the sound's length on the tick counter
// stands in for the playing, so a headless run reports the same sound, with the same end,
// on every host and as a real run would. The windowed back end's device (SDL2 on Linux,
// the Win32 wave output on Windows) opens when a sound starts and closes when the mix has
// fallen silent and the device has played out what it was given.
#include <cstring>

#include "platform/backend.h"
#include "platform/host_path.h"
#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/wave_header.h"

namespace {

int refuse(int32_t why) {
  platform_state.sound_failure = why;
  return 0;
}

int16_t frame_block[SOUND_FRAME_SAMPLES * 2];

void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 44-byte header of a wave of 48 kHz stereo 16-bit with data_bytes of samples.
void wave_out_header(uint8_t* h, uint32_t data_bytes) {
  std::memcpy(h, "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0", 24);
  put_u32(h + 4, data_bytes <= 0xFFFFFFFFu - 36 ? data_bytes + 36 : 0xFFFFFFFFu);
  put_u32(h + 24, SOUND_RATE);
  put_u32(h + 28, SOUND_RATE * 4);
  std::memcpy(h + 32, "\x04\0\x10\0data", 8);
  put_u32(h + 40, data_bytes);
}

void write_out(const int16_t* samples, uint32_t frames) {
  if (mixer.out_file == PLATFORM_NO_FILE) return;
  uint8_t bytes[SOUND_FRAME_SAMPLES * 4];
  for (uint32_t i = 0; i < frames * 2; ++i) {
    const uint16_t s = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<uint8_t>(s);
    bytes[2 * i + 1] = static_cast<uint8_t>(s >> 8);
  }
  if (!platform_file_write(mixer.out_file, bytes, frames * 4)) mixer.out_failed = 1;
  mixer.out_frames += frames;
}

}  // namespace

// 1 when the mix can be heard or needs no device: headless, or a device that is open or
// opens now. A device that does not open is said once.
int sound_output_start() {
  if (platform_is_headless()) return 1;
  if (WINDOWED(sound_open)()) return 1;
  if (!mixer.output_refusal_said) {
    platform_print_error("murov: the sound output could not start; the game goes on silent");
    mixer.output_refusal_said = 1;
  }
  return 0;
}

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
  if (!mixer_start_scene(path, loop)) return refuse(SOUND_FAILURE_OPEN);
  const int output = !platform_is_headless();
  if (output && !WINDOWED(sound_open)()) {
    mixer_stop_scene();
    return refuse(SOUND_FAILURE_OUTPUT);
  }
  PlatformSound& sound = platform_state.sound;
  std::memcpy(sound.file, shown, sizeof shown);
  sound.loop = loop != 0;
  sound.output = output;
  sound.start_tick = platform_ticks();
  sound.duration_ms = wave.duration_ms;
  return 1;
}

// A sound started with the device is stopped there at once, even when the run has since
// turned headless: the device goes when nothing else sounds.
void platform_stop_sound() {
  mixer_stop_scene();
  if (platform_state.sound.output && !mixer_busy()) WINDOWED(sound_close)();
  platform_state.sound = PlatformSound{};
}

void platform_sound_status(PlatformSoundStatus* status) {
  *status = PlatformSoundStatus{};
  const PlatformSound& sound = platform_state.sound;
  if (sound.file[0] == 0) return;
  int playing = sound.loop != 0 || platform_ticks() - sound.start_tick < sound.duration_ms;
  if (sound.output) playing = playing || mixer_scene_busy();
  if (!playing) return;
  std::memcpy(status->file, sound.file, sizeof status->file);
  status->loop = sound.loop;
  status->device_open = sound.output;
  status->bytes_played = sound.output ? mixer_scene_bytes() : 0;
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
    case SOUND_FAILURE_TOO_LONG:
      return "it is longer than the game keeps room for";
    case SOUND_FAILURE_NOT_VORBIS:
      return "it is not an Ogg Vorbis file that decodes";
    default:
      return "it does not play";
  }
}

void platform_set_volume(int32_t percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  platform_state.volume = percent;
}

int32_t platform_volume() { return platform_state.volume; }

// --- The device and the frame clock ----------------------------------------------------

void platform_sound_service() {
  if (platform_is_headless() || !WINDOWED(sound_is_open)()) return;
  const uint32_t queued = WINDOWED(sound_feed)();
  if (queued == 0 && !mixer_busy()) WINDOWED(sound_close)();
}

void platform_sound_frame() {
  if (!platform_is_headless() && WINDOWED(sound_is_open)()) {
    platform_sound_service();
    return;
  }
  // Headless, or no device: the mix moves on by one frame all the same, so channels end
  // when they would have been heard to end.
  if (!mixer_busy()) {
    if (mixer.out_file == PLATFORM_NO_FILE) return;
    std::memset(frame_block, 0, sizeof frame_block);
  } else {
    mixer_render(frame_block, SOUND_FRAME_SAMPLES);
  }
  write_out(frame_block, SOUND_FRAME_SAMPLES);
}

void platform_silence() {
  mixer_stop_all();
  WINDOWED(sound_close)();
  platform_state.sound = PlatformSound{};
}

int platform_sound_out_open(const char* path) {
  platform_sound_out_close();
  const int32_t file = platform_file_create_write(path);
  if (file == PLATFORM_NO_FILE) return 0;
  uint8_t header[44];
  wave_out_header(header, 0);
  mixer.out_file = file;
  mixer.out_frames = 0;
  mixer.out_failed = !platform_file_write(file, header, sizeof header);
  return 1;
}

int platform_sound_out_close() {
  if (mixer.out_file == PLATFORM_NO_FILE) return 0;
  const uint64_t bytes = static_cast<uint64_t>(mixer.out_frames) * 4;
  uint8_t header[44];
  wave_out_header(header, bytes < 0xFFFFFFFFu ? static_cast<uint32_t>(bytes) : 0xFFFFFFFFu);
  const int whole = mixer.out_failed == 0 && bytes < 0xFFFFFFFFu &&
                    host_file_write_at(mixer.out_file, 0, header, sizeof header);
  platform_file_close(mixer.out_file);
  mixer.out_file = PLATFORM_NO_FILE;
  mixer.out_failed = 0;
  return whole;
}
