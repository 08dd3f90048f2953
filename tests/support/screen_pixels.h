// Reading pictures in tests: a screenshot file's pixels, and whether a text stands at a
// place in a colour, judged from the glyph bits of the font table alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/frame_buffer.h"
#include "support/temp_dir.h"

// The 320x240 pixels of a screenshot.bmp (54-byte header, then top-down 0x00RRGGBB), or an
// empty vector when the file is not that size.
inline std::vector<uint32_t> screenshot_pixels(const std::string& path = "screenshot.bmp") {
  const std::string bytes = read_file(path);
  if (bytes.size() != 54 + 4u * FB_PIXELS) return {};
  std::vector<uint32_t> pixels(FB_PIXELS);
  std::memcpy(pixels.data(), bytes.data() + 54, 4u * FB_PIXELS);
  return pixels;
}

// 1 when every lit pixel of every glyph of text (Windows-1251 bytes, 8 pixels apart from
// (x, y)) that falls on the screen has exactly colour. Shadows are not looked at, since a
// later glyph or item may cover them.
inline bool text_drawn_at(const uint32_t* pixels, int32_t x, int32_t y, const char* text,
                          uint32_t colour) {
  int32_t lit = 0;
  for (int32_t i = 0; text[i] != 0; ++i) {
    const uint8_t* glyph = font_8x8[static_cast<uint8_t>(text[i])];
    for (int32_t r = 0; r < 8; ++r) {
      for (int32_t c = 0; c < 8; ++c) {
        if ((glyph[r] & (0x80 >> c)) == 0) continue;
        const int32_t px = x + 8 * i + c, py = y + r;
        if (px < 0 || px >= FB_WIDTH || py < 0 || py >= FB_HEIGHT) continue;
        if (pixels[py * FB_WIDTH + px] != colour) return false;
        ++lit;
      }
    }
  }
  return lit > 0;
}
