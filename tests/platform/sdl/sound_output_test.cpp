// Wave output through SDL's silent audio drivers (devices that play nowhere, polled to a
// deadline, the message pump feeding them): a device opens, loops and stops, the samples
// of a wave in the mixer's own format reach the disk driver unchanged, and SDL's own wave
// loader and device agree with the engine on which files play.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "support/scoped_env.h"
#include "support/sound_status.h"
#include "support/temp_dir.h"
#include "support/wave_cases.h"
#include "support/wave_file.h"

namespace {

// The SDL back end for the length of a test; the headless one again afterwards, silent.
struct RealOutput {
  RealOutput() {
    platform_use_window_back_end();
    platform_use_headless(0);
  }
  ~RealOutput() {
    platform_stop_sound();
    platform_use_headless(1);
  }
};

bool poll_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    platform_sound_service();
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(SoundOutput, AWaveOpensTheDummyDeviceLoopsAndStops) {
  TempDir dir;
  ScopedEnv env;
  env.set("SDL_AUDIODRIVER", "dummy");
  std::filesystem::create_directories("assets/sounds");
  // 8-bit stereo at 11025 Hz, 50 ms; and 16-bit mono at 22050 Hz, 100 ms.
  const uint32_t loop_bytes = 1102;
  write_file("assets/sounds/loop.wav", wave_file(8, 2, 11025, sample_bytes(loop_bytes)));
  write_file("assets/sounds/once.wav", wave_file(16, 1, 22050, sample_bytes(4410)));
  RealOutput output;

  ASSERT_EQ(platform_play_sound("assets\\sounds\\loop.wav", 1), 1);
  PlatformSoundStatus s = sound_status();
  EXPECT_STREQ(s.file, "assets/sounds/loop.wav");
  EXPECT_EQ(s.loop, 1);
  EXPECT_EQ(s.device_open, 1);
  // The device takes the samples and comes round again.
  EXPECT_TRUE(poll_until([&] { return sound_status().bytes_played > 3 * loop_bytes; }))
      << sound_status().bytes_played << " bytes played";
  EXPECT_STREQ(sound_status().file, "assets/sounds/loop.wav");

  platform_stop_sound();
  s = sound_status();
  EXPECT_STREQ(s.file, "");
  EXPECT_EQ(s.device_open, 0);

  // A one-shot sound ends by itself.
  ASSERT_EQ(platform_play_sound("assets\\sounds\\once.wav", 0), 1);
  EXPECT_EQ(sound_status().device_open, 1);
  EXPECT_TRUE(poll_until([] { return sound_file().empty(); }));
}

TEST(SoundOutput, TheSamplesReachTheDiskDriverUnchanged) {
  TempDir dir;
  ScopedEnv env;
  const std::string out = dir.path() + "/audio.raw";
  env.set("SDL_AUDIODRIVER", "disk");
  env.set("SDL_DISKAUDIOFILE", out);
  std::filesystem::create_directories("assets/sounds");
  // 16-bit stereo at 48 kHz, 200 ms: the mixer's own format, which a centred sound at full
  // volume leaves as it is.
  const std::string samples = sample_bytes(38400);
  write_file("assets/sounds/tone.wav", wave_file(16, 2, 48000, samples));
  RealOutput output;

  EXPECT_EQ(platform_play_sound("assets\\sounds\\missing.wav", 0), 0);
  ASSERT_EQ(platform_play_sound("assets\\sounds\\tone.wav", 0), 1);
  // Nothing else sounds, so the samples reach the file byte for byte.
  EXPECT_TRUE(poll_until([&] { return read_file(out).find(samples) != std::string::npos; }))
      << "output holds " << read_file(out).size() << " bytes";
  platform_stop_sound();
  EXPECT_EQ(sound_file(), "");
}

// SDL's loader as a second opinion: how long SDL would play a file, 0 when it would not.
uint32_t sdl_duration_ms(const std::string& bytes) {
  SDL_AudioSpec audio;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (in == nullptr || SDL_LoadWAV_RW(in, 1, &audio, &samples, &length) == nullptr) return 0;
  SDL_FreeWAV(samples);
  const uint64_t frames = length / (SDL_AUDIO_BITSIZE(audio.format) / 8 * audio.channels);
  return static_cast<uint32_t>((frames * 1000 + audio.freq - 1) / audio.freq);
}

TEST(SoundOutput, SdlPlaysTheWavesTheEngineTakesForAsLongAndNoOthers) {
  TempDir dir;
  ScopedEnv env;
  env.set("SDL_AUDIODRIVER", "dummy");
  std::filesystem::create_directories("assets/sounds");
  RealOutput output;
  for (const WaveCase& c : wave_cases()) {
    if (c.sdl_skip != nullptr) continue;
    // A file that SDL would play and the engine refuses would be kept silent for nothing;
    // one that SDL refuses and the engine takes would count as playing in a headless run.
    EXPECT_EQ(sdl_duration_ms(c.bytes), c.duration_ms) << c.name;
    write_file("assets/sounds/case.wav", c.bytes);
    const int plays = c.duration_ms > 0;
    EXPECT_EQ(platform_play_sound("assets\\sounds\\case.wav", 0), plays) << c.name;
    EXPECT_EQ(sound_status().device_open, plays) << c.name;
    platform_stop_sound();
  }
}

}  // namespace
