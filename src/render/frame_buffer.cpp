// The frame buffer and its clipped 2D primitives: pixels, filled and outlined rectangles,
// shadowed 8x8 characters, text and unsigned decimal numbers.
#include "render/frame_buffer.h"

#ifdef MUROV_GUARDED_FRAME_BUFFER
#include <sanitizer/asan_interface.h>

namespace {

struct GuardedFrame {
  uint32_t below[FB_GUARD_PIXELS];
  uint32_t pixels[FB_PIXELS];
  uint32_t above[FB_GUARD_PIXELS];
};
GuardedFrame guarded_frame;

// Runs before main, after the sanitizer has set up its view of the globals.
const bool guards_poisoned = [] {
  ASAN_POISON_MEMORY_REGION(guarded_frame.below, sizeof guarded_frame.below);
  ASAN_POISON_MEMORY_REGION(guarded_frame.above, sizeof guarded_frame.above);
  return true;
}();

}  // namespace

uint32_t (&frame_buffer)[FB_PIXELS] = guarded_frame.pixels;
#else
uint32_t frame_buffer[FB_PIXELS];
#endif

namespace {

constexpr uint32_t SHADOW_COLOUR = 0x000000;

int64_t clamp_to(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

void put_pixel(int32_t x, int32_t y, uint32_t colour) {
  if (x < 0 || x >= FB_WIDTH || y < 0 || y >= FB_HEIGHT) return;
  frame_buffer[y * FB_WIDTH + x] = colour;
}

void fill_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  // HUD panels are filled every frame: clip once, then fill whole row spans. The far
  // edges are reckoned in 64 bits so a huge size cannot wrap.
  int32_t x0 = static_cast<int32_t>(clamp_to(x, 0, FB_WIDTH));
  int32_t x1 = static_cast<int32_t>(clamp_to(int64_t{x} + w, 0, FB_WIDTH));
  int32_t y0 = static_cast<int32_t>(clamp_to(y, 0, FB_HEIGHT));
  int32_t y1 = static_cast<int32_t>(clamp_to(int64_t{y} + h, 0, FB_HEIGHT));
  for (int32_t row = y0; row < y1; ++row) {
    uint32_t* line = frame_buffer + row * FB_WIDTH;
    for (int32_t col = x0; col < x1; ++col) line[col] = colour;
  }
}

void frame_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  int64_t right = int64_t{x} + w - 1;
  int64_t bottom = int64_t{y} + h - 1;
  // Each edge is walked only over its visible stretch. An edge that lies off screen is
  // moved to just outside it (-1 or the size), where put_pixel drops it as before.
  int32_t left = static_cast<int32_t>(clamp_to(x, -1, FB_WIDTH));
  int32_t right_col = static_cast<int32_t>(clamp_to(right, -1, FB_WIDTH));
  int32_t top = static_cast<int32_t>(clamp_to(y, -1, FB_HEIGHT));
  int32_t bottom_row = static_cast<int32_t>(clamp_to(bottom, -1, FB_HEIGHT));
  for (int32_t col = left; col <= right_col; ++col) {
    put_pixel(col, top, colour);
    put_pixel(col, bottom_row, colour);
  }
  for (int32_t row = top; row <= bottom_row; ++row) {
    put_pixel(left, row, colour);
    put_pixel(right_col, row, colour);
  }
}

void draw_char(int32_t x, int32_t y, int32_t code, uint32_t colour) {
  // The glyph covers x..x+7 and its shadow x+1..x+8; beyond that nothing can land.
  if (x < -8 || x >= FB_WIDTH || y < -8 || y >= FB_HEIGHT) return;
  const uint8_t* glyph = font_8x8[code & 0xFF];
  for (int32_t r = 0; r < 8; ++r) {
    uint8_t bits = glyph[r];
    for (int32_t c = 0; c < 8; ++c) {
      if ((bits & (0x80 >> c)) == 0) continue;
      // Shadow first: a lit pixel on the row below is drawn later and covers it.
      put_pixel(x + c + 1, y + r + 1, SHADOW_COLOUR);
      put_pixel(x + c, y + r, colour);
    }
  }
}

void draw_text(int32_t x, int32_t y, const char* text, uint32_t colour) {
  // Once the pen passes the right edge nothing further can show, and x cannot wrap.
  for (uint32_t i = 0; text[i] != 0 && x < FB_WIDTH; ++i) {
    draw_char(x, y, static_cast<uint8_t>(text[i]), colour);
    x += 8;
  }
}

void draw_number(int32_t x, int32_t y, uint32_t value, uint32_t colour) {
  char digits[11];  // ten digits of 4294967295 and the terminator
  int32_t at = 10;
  digits[at] = 0;
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  draw_text(x, y, digits + at, colour);
}
