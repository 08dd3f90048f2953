// Wave playback as every host runs it headless: which files play and for how long, which
// play nothing, one sound replacing another, and a loop lasting until it is stopped. The
// status names a sound by its host path.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/sound_status.h"
#include "support/temp_dir.h"
#include "support/wave_cases.h"
#include "support/wave_file.h"

namespace {

// Sounds in assets/sounds of a scratch directory; the headless back end.
class SilentSound : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_use_headless(1);
    std::filesystem::create_directories("assets/sounds");
  }
  void TearDown() override { platform_stop_sound(); }
  TempDir dir_;
};

TEST_F(SilentSound, WhichWavesPlayAndForHowLong) {
  for (const WaveCase& c : wave_cases()) {
    write_file("assets/sounds/case.wav", c.bytes);
    const int plays = c.duration_ms > 0;
    ASSERT_EQ(platform_play_sound("assets\\sounds\\case.wav", 0), plays) << c.name;
    if (!plays) {
      EXPECT_EQ(sound_file(), "") << c.name;
      continue;
    }
    PlatformSoundStatus s = sound_status();
    EXPECT_EQ(std::string(s.file), host_path_text("assets/sounds/case.wav")) << c.name;
    EXPECT_EQ(s.loop, 0) << c.name;
    EXPECT_EQ(s.device_open, 0) << c.name;  // nothing is opened without output
    platform_sleep(c.duration_ms - 1);
    EXPECT_NE(sound_file(), "") << c.name << " ended early";
    platform_sleep(1);
    EXPECT_EQ(sound_file(), "") << c.name << " lasted too long";
  }
}

TEST_F(SilentSound, MissingFilesAndOtherThingsThanFilesPlayNothing) {
  EXPECT_EQ(platform_play_sound("assets\\sounds\\missing.wav", 0), 0);
  EXPECT_EQ(platform_play_sound("", 0), 0);
  std::filesystem::create_directories("assets/sounds/dir.wav");
  EXPECT_EQ(platform_play_sound("assets\\sounds\\dir.wav", 1), 0);
#if !defined(_WIN32)
  // A FIFO must not hold the game up.
  ASSERT_EQ(mkfifo("assets/sounds/fifo.wav", 0600), 0);
  EXPECT_EQ(platform_play_sound("assets\\sounds\\fifo.wav", 1), 0);
  // A host path longer than the status holds plays nothing rather than a cut name.
  const std::string deep = "assets/sounds/" + std::string(240, 'd');
  std::filesystem::create_directories(deep);
  write_file(deep + "/x.wav", wave_file(8, 1, 8000, sample_bytes(80)));
  const std::string engine_path = "assets\\sounds\\" + std::string(240, 'd') + "\\x.wav";
  EXPECT_EQ(platform_play_sound(engine_path.c_str(), 0), 0);
#endif
  EXPECT_EQ(sound_file(), "");
}

TEST_F(SilentSound, ANewSoundReplacesTheOldAndStopSilences) {
  write_file("assets/sounds/a.wav", wave_file(16, 1, 22050, sample_bytes(44100)));
  write_file("assets/sounds/b.wav", wave_file(8, 1, 8000, sample_bytes(8000)));

  ASSERT_EQ(platform_play_sound("assets\\sounds\\a.wav", 1), 1);
  PlatformSoundStatus s = sound_status();
  EXPECT_EQ(std::string(s.file), host_path_text("assets/sounds/a.wav"));
  EXPECT_EQ(s.loop, 1);
  EXPECT_EQ(s.device_open, 0);  // nothing is opened without output

  ASSERT_EQ(platform_play_sound("assets\\sounds\\b.wav", 0), 1);
  s = sound_status();
  EXPECT_EQ(std::string(s.file), host_path_text("assets/sounds/b.wav"));
  EXPECT_EQ(s.loop, 0);

  platform_stop_sound();
  EXPECT_EQ(sound_file(), "");

  // A file that cannot play still ends the sound before it.
  ASSERT_EQ(platform_play_sound("assets\\sounds\\a.wav", 1), 1);
  EXPECT_EQ(platform_play_sound("assets\\sounds\\gone.wav", 1), 0);
  EXPECT_EQ(sound_file(), "");
}

TEST_F(SilentSound, AOneShotPlaysForItsLengthOnTheClockAndALoopUntilStopped) {
  // 22050 frames of 8-bit stereo at 44100 Hz: exactly 500 ms.
  write_file("assets/sounds/half.wav", wave_file(8, 2, 44100, sample_bytes(44100)));
  // 1 frame at 8000 Hz: 0.125 ms, rounded up to one tick.
  write_file("assets/sounds/click.wav", wave_file(8, 1, 8000, "\x90"));

  ASSERT_EQ(platform_play_sound("assets\\sounds\\half.wav", 0), 1);
  platform_sleep(499);
  EXPECT_EQ(sound_file(), host_path_text("assets/sounds/half.wav"));
  platform_sleep(1);
  EXPECT_EQ(sound_file(), "");

  ASSERT_EQ(platform_play_sound("assets\\sounds\\click.wav", 0), 1);
  EXPECT_EQ(sound_file(), host_path_text("assets/sounds/click.wav"));
  platform_sleep(1);
  EXPECT_EQ(sound_file(), "");

  ASSERT_EQ(platform_play_sound("assets\\sounds\\half.wav", 1), 1);
  platform_sleep(60000);
  EXPECT_EQ(sound_file(), host_path_text("assets/sounds/half.wav"));
}

}  // namespace
