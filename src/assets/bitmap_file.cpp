#include "assets/bitmap_file.h"

#include "platform/platform.h"

namespace {

constexpr uint32_t BMP_HEADER_SIZE = 54;  // file header 14 + information header 40

void put_le16(uint8_t* h, uint32_t at, uint32_t v) {
  h[at] = static_cast<uint8_t>(v);
  h[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put_le32(uint8_t* h, uint32_t at, uint32_t v) {
  put_le16(h, at, v & 0xFFFF);
  put_le16(h, at + 2, v >> 16);
}

}  // namespace

int write_bitmap_file(const char* path, const uint32_t* pixels, int32_t width, int32_t height) {
  const uint32_t pixel_bytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
  uint8_t h[BMP_HEADER_SIZE] = {};
  h[0] = 'B';
  h[1] = 'M';
  put_le32(h, 2, BMP_HEADER_SIZE + pixel_bytes);  // file size
  put_le32(h, 10, BMP_HEADER_SIZE);               // offset of the pixel data
  put_le32(h, 14, 40);                            // size of the information header
  put_le32(h, 18, static_cast<uint32_t>(width));
  put_le32(h, 22, static_cast<uint32_t>(-height));  // negative height: rows run top-down
  put_le16(h, 26, 1);                               // planes
  put_le16(h, 28, 32);                              // bits per pixel
  put_le32(h, 34, pixel_bytes);
  // Reserved words, compression (none), resolutions and colour counts stay 0.
  const int32_t file = platform_file_create_write(path);
  if (file == PLATFORM_NO_FILE) return 0;
  const int written = platform_file_write(file, h, BMP_HEADER_SIZE) &&
                      platform_file_write(file, pixels, pixel_bytes);
  platform_file_close(file);
  return written;
}
