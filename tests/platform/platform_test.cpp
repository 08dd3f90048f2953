// The host layer: the rebuilt command line, engine paths on the host file system and
// exact reads. Sound has its own file.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstring>
#include <string>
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

}  // namespace
