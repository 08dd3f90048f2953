// save_screenshot: the frame buffer as "screenshot.bmp", a top-down 32-bit bitmap whose
// pixel data is the buffer exactly as it lies in memory; save_frame_bmp to any path.
#include "platform/platform.h"
#include "render/frame_buffer.h"

namespace {

constexpr uint32_t BMP_HEADER_SIZE = 54;  // file header 14 + information header 40
constexpr uint32_t BMP_PIXEL_BYTES = FB_PIXELS * 4;

struct BmpHeader {
  uint8_t bytes[BMP_HEADER_SIZE] = {};
};

constexpr void put_le16(BmpHeader& h, uint32_t at, uint32_t v) {
  h.bytes[at] = static_cast<uint8_t>(v);
  h.bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

constexpr void put_le32(BmpHeader& h, uint32_t at, uint32_t v) {
  put_le16(h, at, v & 0xFFFF);
  put_le16(h, at + 2, v >> 16);
}

constexpr BmpHeader make_header() {
  BmpHeader h;
  h.bytes[0] = 'B';
  h.bytes[1] = 'M';
  put_le32(h, 2, BMP_HEADER_SIZE + BMP_PIXEL_BYTES);  // file size
  put_le32(h, 10, BMP_HEADER_SIZE);                   // offset of the pixel data
  put_le32(h, 14, 40);                                // size of the information header
  put_le32(h, 18, FB_WIDTH);
  put_le32(h, 22, static_cast<uint32_t>(-FB_HEIGHT));  // negative height: rows run top-down
  put_le16(h, 26, 1);                                  // planes
  put_le16(h, 28, 32);                                 // bits per pixel
  put_le32(h, 34, BMP_PIXEL_BYTES);
  // Reserved words, compression (none), resolutions and colour counts stay 0.
  return h;
}

constexpr BmpHeader SCREENSHOT_HEADER = make_header();

}  // namespace

int save_frame_bmp(const char* path) {
  int32_t file = platform_file_create_write(path);
  if (file == PLATFORM_NO_FILE) return 0;
  const int written = platform_file_write(file, SCREENSHOT_HEADER.bytes, BMP_HEADER_SIZE) &&
                      platform_file_write(file, frame_buffer, BMP_PIXEL_BYTES);
  platform_file_close(file);
  return written;
}

// The game goes on whether the screenshot could be written or not. An installed game puts
// it into the user's data directory.
void save_screenshot() {
  constexpr const char* NAME = "screenshot.bmp";
  char path[PLATFORM_DIR_SIZE];
  save_frame_bmp(platform_user_file_path(NAME, path, sizeof path, 1) ? path : NAME);
}
