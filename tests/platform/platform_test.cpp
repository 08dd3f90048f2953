// The host layer: the rebuilt command line, engine paths on the host file system and
// exact reads. Sound has its own file.
#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_state.h"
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

// FIFOs exist only on the POSIX host; the Windows back end's files have their own tests in
// tests/platform/win32/.
#if !defined(_WIN32)
TEST(PlatformFiles, AFifoIsNoFileAndNeverBlocks) {
  TempDir dir;
  ASSERT_EQ(mkfifo("screenshot.bmp", 0600), 0);
  EXPECT_EQ(platform_file_open_read("screenshot.bmp"), PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_create_write("screenshot.bmp"), PLATFORM_NO_FILE);
}

#endif  // !_WIN32

// Environment variables set for the host's own lookups, put back as they were at the end.
class HostEnv {
 public:
  void set(const char* name, const char* value) {
    kept_.push_back(Kept{name, get(name)});
    put(name, value);
  }
  ~HostEnv() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      put(it->name, it->was_set ? it->value.c_str() : nullptr);
    }
  }

 private:
  struct Kept {
    const char* name;
    bool was_set;
    std::string value;
    Kept(const char* n, const char* v) : name(n), was_set(v != nullptr), value(v ? v : "") {}
  };
  static const char* get(const char* name) {
#if defined(_WIN32)
    static char value[32768];
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? value : nullptr;
#else
    return std::getenv(name);
#endif
  }
  static void put(const char* name, const char* value) {  // nullptr: unset
#if defined(_WIN32)
    SetEnvironmentVariableA(name, value);
#else
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
#endif
  }
  std::vector<Kept> kept_;
};

// The user's data and settings directories joined into a buffer that holds it and its terminator
// exactly, and into one a byte shorter: the first gets it whole, the second nothing, and neither is
// written beyond its end.
TEST(PlatformUserData, ADirectoryThatJustFitsIsJoinedOneByteMoreIsRefused) {
  struct Case {
    const char* name;  // the variable the directory comes from
    const char* value;
    const char* unset;   // a variable that would be asked first; nullptr for none
    const char* suffix;  // what the directory adds to the value
    int (*dir)(char*, uint32_t);
  };
  // clang-format off
#if defined(_WIN32)
  const Case cases[] = {
      {"APPDATA", "C:\\Users\\player\\AppData\\Roaming", nullptr, "\\murov\\", platform_user_data_dir},
      {"APPDATA", "C:\\Users\\player\\AppData\\Roaming", nullptr, "\\murov\\", platform_user_config_dir},
  };
#else
  const Case cases[] = {
      {"XDG_DATA_HOME", "/home/player/.data", nullptr, "/murov/", platform_user_data_dir},
      {"HOME", "/home/player", "XDG_DATA_HOME", "/.local/share/murov/", platform_user_data_dir},
      {"XDG_CONFIG_HOME", "/home/player/.settings", nullptr, "/murov/", platform_user_config_dir},
      {"HOME", "/home/player", "XDG_CONFIG_HOME", "/.config/murov/", platform_user_config_dir},
  };
#endif
  // clang-format on
  ASSERT_EQ(platform_state.portable, 0);
  for (const Case& c : cases) {
    HostEnv env;
    if (c.unset != nullptr) env.set(c.unset, nullptr);
    env.set(c.name, c.value);
    const std::string expected = std::string(c.value) + c.suffix;
    for (const uint32_t size :
         {static_cast<uint32_t>(expected.size()) + 1, static_cast<uint32_t>(expected.size())}) {
      const bool fits = size > expected.size();
      std::vector<char> out(size + 1, '#');  // the last byte is beyond the buffer
      EXPECT_EQ(c.dir(out.data(), size), fits ? 1 : 0) << c.name << " " << size;
      EXPECT_EQ(std::string(out.data()), fits ? expected : "") << c.name << " " << size;
      EXPECT_EQ(out[size], '#') << c.name << " " << size << ": written past the buffer";
    }
  }
}

}  // namespace
