// Wave playback: which files play and which play nothing, one sound replacing another,
// how long a sound counts as playing, and real output through SDL's dummy and disk audio
// drivers (devices that play nowhere, polled to a deadline).
#include <gtest/gtest.h>
#include <sys/stat.h>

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
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

std::string status_file() {
  PlatformSoundStatus s;
  platform_sound_status(&s);
  return s.file;
}

PlatformSoundStatus status() {
  PlatformSoundStatus s;
  platform_sound_status(&s);
  return s;
}

// Sets environment variables for one test and puts back what was there, also when an
// assertion leaves the test early.
class ScopedEnv {
 public:
  void set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The SDL back end for the length of a test; the headless one again afterwards, silent.
struct RealOutput {
  RealOutput() { platform_use_headless(0); }
  ~RealOutput() {
    platform_stop_sound();
    platform_use_headless(1);
  }
};

bool poll_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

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

TEST_F(SilentSound, OnlyWavesWithSamplesPlay) {
  const std::string mono16 = wave_file(16, 1, 22050, sample_bytes(4410));
  struct Case {
    const char* name;
    std::string bytes;  // "" with no file written
    int plays;
  };
  const std::vector<Case> cases = {
      {"mono16.wav", mono16, 1},
      {"stereo8.wav", wave_file(8, 2, 11025, sample_bytes(2000)), 1},
      {"stereo16.wav", wave_file(16, 2, 44100, sample_bytes(8000)), 1},
      {"missing.wav", "", 0},
      {"text.wav", "not a wave file at all, just some words", 0},
      {"empty.wav", std::string(), 0},
      {"no_samples.wav", wave_file(16, 1, 22050, ""), 0},
      {"cut_header.wav", mono16.substr(0, 30), 0},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty() || std::string(c.name) == "empty.wav") {
      write_file(std::string("assets/sounds/") + c.name, c.bytes);
    }
    const std::string path = std::string("assets\\sounds\\") + c.name;
    EXPECT_EQ(platform_play_sound(path.c_str(), 0), c.plays) << c.name;
    EXPECT_EQ(status_file(), c.plays ? std::string("assets/sounds/") + c.name : "") << c.name;
  }

  // Neither a directory nor a FIFO plays, and the FIFO must not hold the game up.
  std::filesystem::create_directories("assets/sounds/dir.wav");
  ASSERT_EQ(mkfifo("assets/sounds/fifo.wav", 0600), 0);
  EXPECT_EQ(platform_play_sound("assets\\sounds\\dir.wav", 1), 0);
  EXPECT_EQ(platform_play_sound("assets\\sounds\\fifo.wav", 1), 0);
  EXPECT_EQ(status_file(), "");
}

TEST_F(SilentSound, ANewSoundReplacesTheOldAndStopSilences) {
  write_file("assets/sounds/a.wav", wave_file(16, 1, 22050, sample_bytes(44100)));
  write_file("assets/sounds/b.wav", wave_file(8, 1, 8000, sample_bytes(8000)));

  ASSERT_EQ(platform_play_sound("assets\\sounds\\a.wav", 1), 1);
  PlatformSoundStatus s = status();
  EXPECT_STREQ(s.file, "assets/sounds/a.wav");
  EXPECT_EQ(s.loop, 1);
  EXPECT_EQ(s.device_open, 0);  // nothing is opened without output

  ASSERT_EQ(platform_play_sound("assets\\sounds\\b.wav", 0), 1);
  s = status();
  EXPECT_STREQ(s.file, "assets/sounds/b.wav");
  EXPECT_EQ(s.loop, 0);

  platform_stop_sound();
  EXPECT_EQ(status_file(), "");

  // A file that cannot play still ends the sound before it.
  ASSERT_EQ(platform_play_sound("assets\\sounds\\a.wav", 1), 1);
  EXPECT_EQ(platform_play_sound("assets\\sounds\\gone.wav", 1), 0);
  EXPECT_EQ(status_file(), "");
}

TEST_F(SilentSound, AOneShotPlaysForItsLengthOnTheClockAndALoopUntilStopped) {
  // 22050 frames of 8-bit stereo at 44100 Hz: exactly 500 ms.
  write_file("assets/sounds/half.wav", wave_file(8, 2, 44100, sample_bytes(44100)));
  // 1 frame at 8000 Hz: 0.125 ms, rounded up to one tick.
  write_file("assets/sounds/click.wav", wave_file(8, 1, 8000, "\x90"));

  ASSERT_EQ(platform_play_sound("assets\\sounds\\half.wav", 0), 1);
  platform_sleep(499);
  EXPECT_EQ(status_file(), "assets/sounds/half.wav");
  platform_sleep(1);
  EXPECT_EQ(status_file(), "");

  ASSERT_EQ(platform_play_sound("assets\\sounds\\click.wav", 0), 1);
  EXPECT_EQ(status_file(), "assets/sounds/click.wav");
  platform_sleep(1);
  EXPECT_EQ(status_file(), "");

  ASSERT_EQ(platform_play_sound("assets\\sounds\\half.wav", 1), 1);
  platform_sleep(60000);
  EXPECT_EQ(status_file(), "assets/sounds/half.wav");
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
  PlatformSoundStatus s = status();
  EXPECT_STREQ(s.file, "assets/sounds/loop.wav");
  EXPECT_EQ(s.loop, 1);
  EXPECT_EQ(s.device_open, 1);
  // The device takes the samples and comes round again.
  EXPECT_TRUE(poll_until([&] { return status().bytes_played > 3 * loop_bytes; }))
      << status().bytes_played << " bytes played";
  EXPECT_STREQ(status().file, "assets/sounds/loop.wav");

  platform_stop_sound();
  s = status();
  EXPECT_STREQ(s.file, "");
  EXPECT_EQ(s.device_open, 0);

  // A one-shot sound ends by itself.
  ASSERT_EQ(platform_play_sound("assets\\sounds\\once.wav", 0), 1);
  EXPECT_EQ(status().device_open, 1);
  EXPECT_TRUE(poll_until([] { return status_file().empty(); }));
}

TEST(SoundOutput, TheSamplesReachTheDiskDriverUnchanged) {
  TempDir dir;
  ScopedEnv env;
  const std::string out = dir.path() + "/audio.raw";
  env.set("SDL_AUDIODRIVER", "disk");
  env.set("SDL_DISKAUDIOFILE", out);
  std::filesystem::create_directories("assets/sounds");
  const std::string samples = sample_bytes(8820);  // 16-bit mono at 22050 Hz, 200 ms
  write_file("assets/sounds/tone.wav", wave_file(16, 1, 22050, samples));
  RealOutput output;

  EXPECT_EQ(platform_play_sound("assets\\sounds\\missing.wav", 0), 0);
  ASSERT_EQ(platform_play_sound("assets\\sounds\\tone.wav", 0), 1);
  // The device format is the wave's own, so the samples reach the file byte for byte.
  EXPECT_TRUE(poll_until([&] { return read_file(out).find(samples) != std::string::npos; }))
      << "output holds " << read_file(out).size() << " bytes";
  platform_stop_sound();
  EXPECT_EQ(status_file(), "");
}

}  // namespace
