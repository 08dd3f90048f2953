// Sound through the wave output in the real back end: the status names the file by its
// Windows path and holds a one-shot sound for its length, and, where the test command
// routes the sound output into a file (MUROV_TEST_AUDIO_FILE, wine's ALSA output), the
// samples of a wave in the mixer's own format reach it unchanged, once or over and over,
// and stop.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/sound_status.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

// Polls done() every 2 ms for up to 30 s (a busy machine under wine is slow), feeding the
// device as the message pump does; true when it came true.
template <typename Done>
bool poll_until(Done done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > 30000) return false;
    platform_sound_service();
    Sleep(2);
  }
  return true;
}

class Win32Sound : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("assets/sounds");
    platform_use_window_back_end();
    platform_use_headless(0);
  }
  void TearDown() override {
    platform_stop_sound();
    platform_use_headless(1);
  }
  TempDir dir_;
};

TEST_F(Win32Sound, AOneShotSoundsOnceForItsLengthALoopUntilStopped) {
  const char* output = std::getenv("MUROV_TEST_AUDIO_FILE");
  // 16-bit stereo at 48 kHz, 200 ms: the mixer's own format, which a centred sound at full
  // volume leaves as it is.
  const std::string samples = sample_bytes(38400);
  write_file("assets/sounds/tone.wav", wave_file(16, 2, 48000, samples));
  auto heard = [&](const std::string& what) {
    return output == nullptr || read_file(output).find(what) != std::string::npos;
  };

  EXPECT_EQ(platform_play_sound("assets\\sounds\\missing.wav", 0), 0);
  const uint32_t start = platform_ticks();
  ASSERT_EQ(platform_play_sound("assets\\sounds\\tone.wav", 0), 1);
  PlatformSoundStatus s = sound_status();
  EXPECT_STREQ(s.file, "assets\\sounds\\tone.wav");
  EXPECT_EQ(s.loop, 0);
  EXPECT_EQ(s.device_open, 1);
  EXPECT_TRUE(poll_until([] { return sound_status().file[0] == 0; }));
  EXPECT_GE(platform_ticks() - start, 200u) << "the one-shot sound ended before its length";
  EXPECT_TRUE(poll_until([&] { return heard(samples); })) << "the samples never reached the output";
  if (output != nullptr) {
    EXPECT_EQ(read_file(output).find(samples + samples), std::string::npos) << "played twice";
  }

  ASSERT_EQ(platform_play_sound("assets\\sounds\\tone.wav", 1), 1);
  EXPECT_TRUE(poll_until([&] { return heard(samples + samples); }))
      << "the loop did not come round";
  s = sound_status();
  EXPECT_STREQ(s.file, "assets\\sounds\\tone.wav");
  EXPECT_EQ(s.loop, 1);
  platform_stop_sound();
  EXPECT_STREQ(sound_status().file, "");
  if (output != nullptr) {
    // A stop lets the device go at once, with what it still held.
    const size_t stopped_at = read_file(output).size();
    Sleep(300);
    EXPECT_EQ(read_file(output).size(), stopped_at) << "the loop went on after the stop";
  }
}

}  // namespace
