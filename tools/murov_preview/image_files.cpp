// PNG output through libpng, BMP output through the engine's bitmap writer.
#include "murov_preview/image_files.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "assets/bitmap_file.h"
#include "preview_host/preview_block.h"

namespace {

constexpr int32_t FB_WIDTH = PREVIEW_FRAME_WIDTH;
constexpr int32_t FB_HEIGHT = PREVIEW_FRAME_HEIGHT;

// One RGB row; static so that nothing with a destructor lives across libpng's longjmp.
uint8_t png_row[FB_WIDTH * 3];

}  // namespace

// The locals here are plain pointers and a bool, because an error inside libpng jumps back to the
// setjmp line without running destructors.
bool write_png_file(const std::string& path, const uint32_t* pixels, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": cannot write the file";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = false;
  // setjmp gives 0 on the first pass; a libpng error returns here with another value, skips the
  // block and leaves written false for the cleanup below.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, FB_WIDTH, FB_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < FB_HEIGHT; ++y) {
      for (int32_t x = 0; x < FB_WIDTH; ++x) {
        const uint32_t p = pixels[y * FB_WIDTH + x];
        // The pixel 0x00123456 becomes the bytes 12 34 56; the casts drop the higher bits.
        png_row[x * 3] = static_cast<uint8_t>(p >> 16);
        png_row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
        png_row[x * 3 + 2] = static_cast<uint8_t>(p);
      }
      png_write_row(png, png_row);
    }
    png_write_end(png, nullptr);
    // This is set after the last libpng call that can jump, so a jump never finds the flag already
    // changed.
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a full disk may show up only here, and it counts as a
  // failed write.
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    std::remove(path.c_str());
    error = path + ": cannot write the file";
  }
  return written;
}

bool write_bmp_file(const std::string& path, const uint32_t* pixels, std::string& error) {
  if (write_bitmap_file(path.c_str(), pixels, FB_WIDTH, FB_HEIGHT)) return true;
  // A failed writer may have left part of the file behind.
  std::remove(path.c_str());
  error = path + ": cannot write the file";
  return false;
}
