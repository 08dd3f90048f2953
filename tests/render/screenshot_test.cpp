// save_screenshot in a scratch directory: the exact bitmap header, the pixel bytes in
// blue-green-red-zero order row 0 first, overwriting, and a file that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "render/frame_buffer.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t FILE_SIZE = 307254;

// The header of a top-down 320x240 32-bit bitmap, written out byte by byte.
constexpr uint8_t kHeader[54] = {
    'B',  'M',               // signature
    0x36, 0xB0, 0x04, 0x00,  // file size 307254
    0x00, 0x00, 0x00, 0x00,  // reserved
    0x36, 0x00, 0x00, 0x00,  // pixel data at 54
    0x28, 0x00, 0x00, 0x00,  // information header of 40 bytes
    0x40, 0x01, 0x00, 0x00,  // width 320
    0x10, 0xFF, 0xFF, 0xFF,  // height -240: top-down
    0x01, 0x00,              // planes
    0x20, 0x00,              // 32 bits per pixel
    0x00, 0x00, 0x00, 0x00,  // no compression
    0x00, 0xB0, 0x04, 0x00,  // pixel data of 307200 bytes
    0x00, 0x00, 0x00, 0x00,  // horizontal resolution
    0x00, 0x00, 0x00, 0x00,  // vertical resolution
    0x00, 0x00, 0x00, 0x00,  // colours used
    0x00, 0x00, 0x00, 0x00,  // important colours
};

uint8_t byte_at(const std::string& file, uint32_t offset) {
  return static_cast<uint8_t>(file[offset]);
}

// The four bytes of pixel (x, y) in the file.
std::string pixel_bytes(const std::string& file, int32_t x, int32_t y) {
  return file.substr(54 + 4 * static_cast<uint32_t>(y * FB_WIDTH + x), 4);
}

std::string bgr0(uint32_t colour) {
  return std::string{static_cast<char>(colour & 0xFF), static_cast<char>((colour >> 8) & 0xFF),
                     static_cast<char>((colour >> 16) & 0xFF), '\0'};
}

class Screenshot : public testing::Test {
 protected:
  void TearDown() override { std::fill(frame_buffer, frame_buffer + FB_PIXELS, 0); }
  TempDir dir;
};

TEST_F(Screenshot, FileIsTheHeaderThenTheBufferAsItLiesInMemory) {
  for (int32_t i = 0; i < FB_PIXELS; ++i)
    frame_buffer[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  frame_buffer[0] = 0x112233;              // (0, 0)
  frame_buffer[319] = 0xA0B0C0;            // (319, 0), end of row 0
  frame_buffer[320] = 0x010203;            // (0, 1): row 1 follows row 0
  frame_buffer[FB_PIXELS - 1] = 0xFFFFFF;  // (319, 239)
  save_screenshot();

  std::string file = read_file("screenshot.bmp");
  ASSERT_EQ(file.size(), FILE_SIZE);
  for (uint32_t i = 0; i < 54; ++i) EXPECT_EQ(byte_at(file, i), kHeader[i]) << "header byte " << i;
  EXPECT_EQ(pixel_bytes(file, 0, 0), bgr0(0x112233));
  EXPECT_EQ(pixel_bytes(file, 0, 0), std::string("\x33\x22\x11\x00", 4));
  EXPECT_EQ(pixel_bytes(file, 319, 0), bgr0(0xA0B0C0));
  EXPECT_EQ(pixel_bytes(file, 0, 1), bgr0(0x010203));
  EXPECT_EQ(pixel_bytes(file, 319, 239), bgr0(0xFFFFFF));
  EXPECT_EQ(file.substr(FILE_SIZE - 4), bgr0(0xFFFFFF));
  int32_t wrong = 0;
  for (int32_t y = 0; y < FB_HEIGHT; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x)
      wrong += pixel_bytes(file, x, y) != bgr0(frame_buffer[y * FB_WIDTH + x]);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Screenshot, SecondShotReplacesTheFirstAndALongerOldFile) {
  write_file("screenshot.bmp", std::string(400000, 'x'));
  std::fill(frame_buffer, frame_buffer + FB_PIXELS, 0x0000FF);
  save_screenshot();
  std::fill(frame_buffer, frame_buffer + FB_PIXELS, 0x00FF00);
  save_screenshot();

  std::string file = read_file("screenshot.bmp");
  ASSERT_EQ(file.size(), FILE_SIZE);
  EXPECT_EQ(file.substr(0, 2), "BM");
  int32_t not_green = 0;
  for (int32_t y = 0; y < FB_HEIGHT; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x) not_green += pixel_bytes(file, x, y) != bgr0(0x00FF00);
  }
  EXPECT_EQ(not_green, 0) << "nothing of the first frame is left";
}

TEST_F(Screenshot, AFileThatCannotBeMadeIsSkippedAndALaterShotWorks) {
  ASSERT_TRUE(std::filesystem::create_directory("screenshot.bmp"));
  frame_buffer[0] = 0x445566;
  save_screenshot();
  EXPECT_TRUE(std::filesystem::is_directory("screenshot.bmp"));
  EXPECT_TRUE(std::filesystem::is_empty("screenshot.bmp"));

  ASSERT_TRUE(std::filesystem::remove("screenshot.bmp"));
  save_screenshot();
  std::string file = read_file("screenshot.bmp");
  ASSERT_EQ(file.size(), FILE_SIZE);
  EXPECT_EQ(pixel_bytes(file, 0, 0), bgr0(0x445566));
}

}  // namespace
