// The host layer: the rebuilt command line, engine paths on the host file system, exact
// reads, and wave playback through SDL's disk audio driver (real output, no device).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

TEST(PlatformCommandLine, ArgumentsWithBlanksAreQuoted) {
  struct Case {
    std::vector<std::string> argv;
    const char* line;
  };
  const Case cases[] = {
      {{"./murov"}, "./murov"},
      {{"./murov", "level.dat", "--headless"}, "./murov level.dat --headless"},
      {{"/opt/my games/murov", "my level.dat"}, "\"/opt/my games/murov\" \"my level.dat\""},
      {{"murov", "tab\there", ""}, "murov \"tab\there\" "},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
    platform_set_args(static_cast<int>(argv.size()), argv.data());
    EXPECT_STREQ(platform_command_line(), c.line);
  }
}

TEST(PlatformFiles, EnginePathsOpenOnTheHost) {
  TempDir dir;
  std::filesystem::create_directories("assets/textures");
  write_file("assets/textures/a.bin", "abcdef");

  int32_t f = platform_file_open_read("assets\\textures\\a.bin");
  ASSERT_NE(f, PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_size(f), 6u);
  char buffer[16] = {};
  uint32_t got = 99;
  EXPECT_EQ(platform_file_read(f, buffer, 4, &got), 1);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(platform_file_read(f, buffer + 4, 10, &got), 1);
  EXPECT_EQ(got, 2u);  // a short read reports what arrived
  EXPECT_STREQ(buffer, "abcdef");
  platform_file_close(f);

  EXPECT_EQ(platform_file_open_read("assets\\textures\\missing.bin"), PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_open_read("assets\\textures"), PLATFORM_NO_FILE);  // a directory
  EXPECT_EQ(platform_file_open_read(""), PLATFORM_NO_FILE);

  int32_t w = platform_file_create_write("assets\\out.txt");
  ASSERT_NE(w, PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_write(w, "xyz", 3), 1);
  platform_file_close(w);
  EXPECT_EQ(read_file("assets/out.txt"), "xyz");
  EXPECT_EQ(platform_file_create_write("no\\such\\dir\\x"), PLATFORM_NO_FILE);

  // Rewriting a file replaces all of it.
  w = platform_file_create_write("assets\\out.txt");
  ASSERT_NE(w, PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_write(w, "q", 1), 1);
  platform_file_close(w);
  EXPECT_EQ(read_file("assets/out.txt"), "q");
}

TEST(PlatformFiles, AFifoIsNoFileAndNeverBlocks) {
  TempDir dir;
  ASSERT_EQ(mkfifo("screenshot.bmp", 0600), 0);
  EXPECT_EQ(platform_file_open_read("screenshot.bmp"), PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_create_write("screenshot.bmp"), PLATFORM_NO_FILE);
}

// A mono 16-bit wave file of the given samples.
std::string wave_file(const std::vector<int16_t>& samples, uint32_t rate) {
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::string w = "RIFF" + u32(36 + data_bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                  u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(data_bytes);
  w.append(reinterpret_cast<const char*>(samples.data()), data_bytes);
  return w;
}

// Sets an environment variable for one scope and puts back what was there, also when an
// assertion leaves the test early.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// The SDL back end for one scope; the sound is stopped and headless restored on the way out.
struct SoundBackEnd {
  SoundBackEnd() { platform_use_headless(0); }
  ~SoundBackEnd() {
    platform_stop_sound();
    platform_use_headless(1);
  }
};

TEST(PlatformSound, AWaveFilePlaysToTheOutputAndStops) {
  TempDir dir;
  std::vector<int16_t> samples;
  for (int i = 0; i < 4410; ++i) samples.push_back(static_cast<int16_t>((i * 37) % 20000 - 10000));
  std::filesystem::create_directories("assets/sounds");
  write_file("assets/sounds/tone.wav", wave_file(samples, 22050));
  const std::string out = dir.path() + "/audio.raw";
  const std::string expected(reinterpret_cast<const char*>(samples.data()), 2000);
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out);
    SoundBackEnd back_end;
    EXPECT_EQ(platform_play_sound("assets\\sounds\\missing.wav", 0), 0);
    ASSERT_EQ(platform_play_sound("assets\\sounds\\tone.wav", 0), 1);
    // The disk driver writes in real time: wait until the samples are out, or give up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (read_file(out).find(expected) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const std::string played = read_file(out);
  EXPECT_NE(played.find(expected), std::string::npos)
      << "output holds " << played.size() << " bytes";
}

}  // namespace
