// The one render target: 320x240 pixels of 0x00RRGGBB, row 0 at the top, element
// y*320 + x; its clipped 2D primitives, the 8x8 Windows-1251 font and the screenshot.
#pragma once

#include <cstdint>

constexpr int32_t FB_WIDTH = 320;
constexpr int32_t FB_HEIGHT = 240;
constexpr int32_t FB_PIXELS = FB_WIDTH * FB_HEIGHT;

#ifdef MUROV_GUARDED_FRAME_BUFFER
// The sanitizer builds keep the pixels between two guard regions of a whole frame each,
// poisoned for AddressSanitizer, so that any write leaving the buffer on either side is
// reported where it happens. The game itself has the plain array.
constexpr int32_t FB_GUARD_PIXELS = FB_PIXELS;
extern uint32_t (&frame_buffer)[FB_PIXELS];
#else
extern uint32_t frame_buffer[FB_PIXELS];
#endif

// 256 glyphs of 8 rows each; bit 7 of a row is the leftmost pixel.
extern const uint8_t font_8x8[256][8];

// Each glyph as the pixels it leaves when drawn whole on screen: the first `lit` offsets
// (from its top-left corner, in frame pixels) take its colour, the next `shadow` black.
struct GlyphPixels {
  uint8_t lit = 0;
  uint8_t shadow = 0;
  uint16_t at[81] = {};  // at most a nine-by-nine square, the shadow included
};
struct GlyphPixelTable {
  GlyphPixels glyph[256];
};
extern const GlyphPixelTable glyph_pixels;

// count pixels from pixel on set to colour: a row span of the frame, unclipped.
void fill_span(uint32_t* pixel, int32_t count, uint32_t colour);

void put_pixel(int32_t x, int32_t y, uint32_t colour);
void fill_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void frame_rect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
// Glyph (code AND 0xFF) with a black shadow one pixel right and down.
void draw_char(int32_t x, int32_t y, int32_t code, uint32_t colour);
// A zero-terminated Windows-1251 string, 8 pixels per byte.
void draw_text(int32_t x, int32_t y, const char* text, uint32_t colour);
// value taken as unsigned 32-bit, in decimal.
void draw_number(int32_t x, int32_t y, uint32_t value, uint32_t colour);
// Where F12 writes: "screenshot.bmp", an installed game's in the user's data directory
// (the directory made first); out (size bytes) holds the path when it is placed there.
const char* screenshot_path(char* out, uint32_t size);
// Writes the frame to the screenshot's path; 1 when every byte was written, 0 when the file
// cannot be made or written (the game goes on, the caller tells the player).
int save_screenshot();
// The same bitmap at path; 1 when every byte was written.
int save_frame_bmp(const char* path);
