// The frame buffer and its clipped 2D primitives: pixels, filled and outlined rectangles,
// shadowed 8x8 characters, text and unsigned decimal numbers.
#include "render/frame_buffer.h"


#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// A row span, four pixels a store: sixteen a turn of the loop (sixty-four for the view's
// ceiling and floor), then the rest with no loop, the last four pixels in one store that
// may overlap the one before (both write the same colour). Inline, as the HUD fills many
// short rows.
inline void fill_row(uint32_t* pixel, int32_t count, uint32_t colour) {
#if defined(__SSE2__)
  if (count >= 4) {
    const __m128i four = _mm_set1_epi32(static_cast<int32_t>(colour));
    const auto store = [four](uint32_t* at) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), four);
    };
    int32_t n = 0;
    for (; n + 64 <= count; n += 64) {
#pragma GCC unroll 16
      for (int32_t k = 0; k < 64; k += 4) store(pixel + n + k);
    }
    for (; n + 16 <= count; n += 16) {
      store(pixel + n);
      store(pixel + n + 4);
      store(pixel + n + 8);
      store(pixel + n + 12);
    }
    // 0..15 left, and count >= 4: up to three stores that leave at most four pixels, then
    // the last four.
    const int32_t left = count - n;
    if (left > 0) {
      switch ((left - 1) >> 2) {
        case 3:
          store(pixel + n + 8);
          [[fallthrough]];
        case 2:
          store(pixel + n + 4);
          [[fallthrough]];
        case 1:
          store(pixel + n);
          break;
        default:
          break;
      }
      store(pixel + count - 4);
    }
    return;
  }
#endif
  for (int32_t n = 0; n < count; ++n) pixel[n] = colour;
}

}  // namespace

void fill_span(uint32_t* pixel, int32_t count, uint32_t colour) { fill_row(pixel, count, colour); }

void fill_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  // Clipped once, then filled in whole row spans. The far edges are reckoned in 64 bits so
  // a huge size cannot wrap.
  int32_t x0 = static_cast<int32_t>(clamp_to(x, 0, FB_WIDTH));
  int32_t x1 = static_cast<int32_t>(clamp_to(int64_t{x} + w, 0, FB_WIDTH));
  int32_t y0 = static_cast<int32_t>(clamp_to(y, 0, FB_HEIGHT));
  int32_t y1 = static_cast<int32_t>(clamp_to(int64_t{y} + h, 0, FB_HEIGHT));
  if (x0 >= x1) return;
#if defined(__SSE2__)
  // Rows of 4 to 16 pixels (the weapon's parts, the bars and boxes of the HUD): four stores
  // a row at offsets worked out once for the rectangle, overlapping on a shorter row.
  const int32_t width = x1 - x0;
  if (width >= 4 && width <= 16) {
    const __m128i four = _mm_set1_epi32(static_cast<int32_t>(colour));
    const int32_t last = width - 4;
    const int32_t second = last < 4 ? last : 4;
    const int32_t third = last < 8 ? last : 8;
    uint32_t* line = frame_buffer + y0 * FB_WIDTH + x0;
    for (int32_t row = y0; row < y1; ++row, line += FB_WIDTH) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + second), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + third), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + last), four);
    }
    return;
  }
#endif
  for (int32_t row = y0; row < y1; ++row) fill_row(frame_buffer + row * FB_WIDTH + x0, x1 - x0, colour);
}

void frame_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  const int64_t right = int64_t{x} + w - 1;
  const int64_t bottom = int64_t{y} + h - 1;
  // Every pixel of the outline has the same colour, so the order of the edges does not
  // matter: the top and bottom edges are filled as spans over their visible stretch, the
  // side edges pixel by pixel over theirs.
  const int32_t col0 = static_cast<int32_t>(clamp_to(x, 0, FB_WIDTH));
  const int32_t col1 = static_cast<int32_t>(clamp_to(right + 1, 0, FB_WIDTH));
  if (col0 < col1) {
    if (y >= 0 && y < FB_HEIGHT) fill_row(frame_buffer + y * FB_WIDTH + col0, col1 - col0, colour);
    if (bottom >= 0 && bottom < FB_HEIGHT) {
      fill_row(frame_buffer + bottom * FB_WIDTH + col0, col1 - col0, colour);
    }
  }
  const int32_t row0 = static_cast<int32_t>(clamp_to(y, 0, FB_HEIGHT));
  const int32_t row1 = static_cast<int32_t>(clamp_to(bottom + 1, 0, FB_HEIGHT));
  const bool left_shown = x >= 0 && x < FB_WIDTH;
  const bool right_shown = right >= 0 && right < FB_WIDTH;
  for (int32_t row = row0; row < row1; ++row) {
    uint32_t* line = frame_buffer + row * FB_WIDTH;
    if (left_shown) line[x] = colour;
    if (right_shown) line[right] = colour;
  }
}

void draw_char(int32_t x, int32_t y, int32_t code, uint32_t colour) {
  // The glyph covers x..x+7 and its shadow x+1..x+8; beyond that nothing can land.
  if (x < -8 || x >= FB_WIDTH || y < -8 || y >= FB_HEIGHT) return;
  const uint8_t* glyph = font_8x8[code & 0xFF];
  if (x <= FB_WIDTH - 9 && y >= 0 && y <= FB_HEIGHT - 9 && x >= 0) {
    // Wholly on screen: the pixels the glyph leaves, worked out once for the font.
    const GlyphPixels& pixels = glyph_pixels.glyph[code & 0xFF];
    uint32_t* corner = frame_buffer + y * FB_WIDTH + x;
    const uint16_t* at = pixels.at;
    for (const uint16_t* end = at + pixels.lit; at < end; ++at) corner[*at] = colour;
    for (const uint16_t* end = at + pixels.shadow; at < end; ++at) corner[*at] = SHADOW_COLOUR;
    return;
  }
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
