// Files through the Win32 back end: device names are no files, and a file being written
// is not shared with readers, while readers share a file among themselves.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

TEST(Win32Files, DeviceNamesAreNoFiles) {
  TempDir dir;
  std::filesystem::create_directory("assets");
  // The system keeps these names for devices in every directory; reading one could block.
  for (const char* path : {"NUL", "nul", "assets\\NUL", "CON"}) {
    EXPECT_EQ(platform_file_open_read(path), PLATFORM_NO_FILE) << path;
    EXPECT_EQ(platform_file_create_write(path), PLATFORM_NO_FILE) << path;
  }
}

TEST(Win32Files, ReadersShareAFileAndAWriterHasItAlone) {
  TempDir dir;
  write_file("level.dat", "abc");
  const int32_t first = platform_file_open_read("level.dat");
  const int32_t second = platform_file_open_read("level.dat");
  ASSERT_NE(first, PLATFORM_NO_FILE);
  ASSERT_NE(second, PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_create_write("level.dat"), PLATFORM_NO_FILE);  // readers hold it
  platform_file_close(first);
  platform_file_close(second);

  const int32_t writer = platform_file_create_write("screenshot.bmp");
  ASSERT_NE(writer, PLATFORM_NO_FILE);
  EXPECT_EQ(platform_file_open_read("screenshot.bmp"), PLATFORM_NO_FILE);
  platform_file_close(writer);
  const int32_t reader = platform_file_open_read("screenshot.bmp");
  EXPECT_NE(reader, PLATFORM_NO_FILE);
  platform_file_close(reader);
}

}  // namespace
