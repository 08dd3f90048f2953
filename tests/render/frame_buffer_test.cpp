// The 2D primitives: per-pixel clipping of pixels and rectangles, the shadowed glyph,
// text running off the right edge, and decimal numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "math/cp1251.h"
#include "render/frame_buffer.h"

namespace {

constexpr uint32_t BACKGROUND = 0x123456;  // not black, so shadows show
constexpr uint32_t INK = 0xFFEE01;

// Copies the whole frame, because the next clear or draw overwrites the one global buffer.
// Comparing two copies checks untouched pixels as well as drawn ones.
std::vector<uint32_t> snapshot() {
  return std::vector<uint32_t>(frame_buffer, frame_buffer + FB_PIXELS);
}

// Rows are stored one after another, so (319, 239) is index 239 * 320 + 319 = 76799. There is no
// bounds check; callers pass on-screen coordinates.
uint32_t pixel(int32_t x, int32_t y) { return frame_buffer[y * FB_WIDTH + x]; }

int32_t count_pixels(uint32_t colour) {
  return static_cast<int32_t>(std::count(frame_buffer, frame_buffer + FB_PIXELS, colour));
}

// frame_buffer is global, so each test starts from a known background and leaves zeros behind for
// whatever runs next.
class FrameBufferTest : public testing::Test {
 protected:
  void SetUp() override { std::fill(frame_buffer, frame_buffer + FB_PIXELS, BACKGROUND); }
  void TearDown() override { std::fill(frame_buffer, frame_buffer + FB_PIXELS, 0); }
  // SetUp runs once per test, not once per table row, so loops over cases call this before each
  // drawing.
  void clear() { std::fill(frame_buffer, frame_buffer + FB_PIXELS, BACKGROUND); }
};

// --- put_pixel -------------------------------------------------------------------------

struct PixelCase {
  int32_t x;
  int32_t y;
  bool lands;
};

// clang-format off
constexpr PixelCase kPixelCases[] = {
    {0, 0, true},         {319, 0, true},        {0, 239, true},  {319, 239, true},
    {160, 120, true},     {-1, 0, false},        {320, 0, false}, {0, -1, false},
    {0, 240, false},      {-1, -1, false},       {320, 240, false},
    {INT_MIN, 5, false},  {INT_MAX, 5, false},   {5, INT_MIN, false},
    {5, INT_MAX, false},  {INT_MIN, INT_MIN, false},
};
// clang-format on

TEST_F(FrameBufferTest, PutPixelWritesOnlyInsideTheBuffer) {
  for (const PixelCase& c : kPixelCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    clear();
    put_pixel(c.x, c.y, INK);
    // Counting over the whole buffer catches a pixel that lands in the wrong place: without a
    // column check, (320, 0) would be index 320, which is (0, 1).
    EXPECT_EQ(count_pixels(INK), c.lands ? 1 : 0);
    if (c.lands) {
      EXPECT_EQ(pixel(c.x, c.y), INK);
    }
  }
}

// --- fill_rect -------------------------------------------------------------------------

struct FillCase {
  const char* what;
  int32_t x, y, w, h;
  // The visible part, [x0, x1) by [y0, y1); empty when x0 == x1.
  int32_t x0, y0, x1, y1;
};

// The visible bounds are the rectangle cut to 320 by 240: x = -5 with width 10 ends at 5, leaving
// [0, 5). In the case starting at INT_MAX - 2, adding the width 100 does not fit in int32_t, so an
// end worked out in 32 bits would overflow.
constexpr FillCase kFillCases[] = {
    {"top-left corner off screen", -5, -5, 10, 10, 0, 0, 5, 5},
    {"inside", 10, 20, 30, 4, 10, 20, 40, 24},
    {"single pixel", 7, 9, 1, 1, 7, 9, 8, 10},
    {"bottom-right corner off screen", 315, 235, 10, 10, 315, 235, 320, 240},
    {"larger than the screen", -100, -100, 1000, 1000, 0, 0, 320, 240},
    {"exactly the screen", 0, 0, 320, 240, 0, 0, 320, 240},
    {"half off the left", -20, 50, 40, 10, 0, 50, 20, 60},
    {"width 0", 10, 10, 0, 10, 0, 0, 0, 0},
    {"height 0", 10, 10, 10, 0, 0, 0, 0, 0},
    {"negative width", 10, 10, -5, 10, 0, 0, 0, 0},
    {"negative height", 10, 10, 5, -1, 0, 0, 0, 0},
    {"wholly left of the screen", -10, 100, 10, 5, 0, 0, 0, 0},
    {"wholly right of the screen", 320, 100, 10, 5, 0, 0, 0, 0},
    {"wholly above", 10, -5, 10, 5, 0, 0, 0, 0},
    {"wholly below", 100, 240, 5, 5, 0, 0, 0, 0},
    {"far end past INT_MAX", -5, 3, INT_MAX, 1, 0, 3, 320, 4},
    {"start near INT_MAX", INT_MAX - 2, 3, 100, 1, 0, 0, 0, 0},
    {"start at INT_MIN", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0},
};

TEST_F(FrameBufferTest, FillRectSetsExactlyTheVisiblePart) {
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.what);
    clear();
    fill_rect(c.x, c.y, c.w, c.h, INK);
    int32_t wrong = 0;
    for (int32_t y = 0; y < FB_HEIGHT; ++y) {
      for (int32_t x = 0; x < FB_WIDTH; ++x) {
        bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        // The comparison adds 1 for each mismatch, so a bad fill gives one failure with a total
        // instead of thousands of messages.
        wrong += pixel(x, y) != (inside ? INK : BACKGROUND);
      }
    }
    EXPECT_EQ(wrong, 0);
    // The area also checks the table itself: bounds reaching past the screen would pass the pixel
    // loop but give too large a product here.
    EXPECT_EQ(count_pixels(INK), (c.x1 - c.x0) * (c.y1 - c.y0));
  }
}

// --- frame_rect ------------------------------------------------------------------------

struct OutlineCase {
  const char* what;
  int32_t x, y, w, h;
  // Corners count once. The 4x3 ring has 2 * 4 + 2 * 3 - 4 = 10 pixels; at (-5, -5) the right and
  // bottom edges show 5 each and share (4, 4), giving 9.
  int32_t lit;  // pixels that show
};

constexpr OutlineCase kOutlineCases[] = {
    {"width 1 is a vertical line", 10, 10, 1, 5, 5},
    {"height 1 is a horizontal line", 10, 10, 5, 1, 5},
    {"1x1 is one pixel", 10, 10, 1, 1, 1},
    {"2x2 is four pixels", 10, 10, 2, 2, 4},
    {"4x3 ring", 10, 10, 4, 3, 10},
    {"the whole screen's border", 0, 0, 320, 240, 2 * 320 + 2 * 240 - 4},
    {"top-left off: right and bottom edges of 5 each", -5, -5, 10, 10, 9},
    {"right half off: left, top and bottom edges", 300, 100, 40, 20, 58},
    {"bottom half off: top, left and right edges", 100, 230, 20, 20, 20 + 2 * 9},
    {"only the right edge shows, at column 0", -10, 50, 11, 5, 5},
    {"surrounds the screen: nothing shows", -1, -1, 322, 242, 0},
    {"width 0", 10, 10, 0, 5, 0},
    {"height -1", 10, 10, 5, -1, 0},
    {"far corner past INT_MAX: top, bottom, left", 310, 5, INT_MAX, 3, 10 + 10 + 1},
};

TEST_F(FrameBufferTest, FrameRectDrawsTheVisibleEdgesOfTheOutline) {
  for (const OutlineCase& c : kOutlineCases) {
    SCOPED_TRACE(c.what);
    clear();
    frame_rect(c.x, c.y, c.w, c.h, INK);
    // The count and the edge test below work as a pair: the loop rejects stray pixels, and the
    // count then shows that no visible edge pixel is missing.
    EXPECT_EQ(count_pixels(INK), c.lit);
    // Every lit pixel lies on one of the four edge lines, inside the rectangle's span.
    int64_t right = int64_t{c.x} + c.w - 1;
    // Both far edges are kept in 64 bits, since the last case reaches 310 + 2147483647 - 1 =
    // 2147483956. With width 0 the right edge falls left of x, so any lit pixel fails the span
    // test.
    int64_t bottom = int64_t{c.y} + c.h - 1;
    for (int32_t y = 0; y < FB_HEIGHT; ++y) {
      for (int32_t x = 0; x < FB_WIDTH; ++x) {
        if (pixel(x, y) != INK) continue;
        bool in_span = x >= c.x && x <= right && y >= c.y && y <= bottom;
        bool on_edge = x == c.x || x == right || y == c.y || y == bottom;
        EXPECT_TRUE(in_span && on_edge) << "(" << x << ", " << y << ")";
      }
    }
  }
}

TEST_F(FrameBufferTest, FrameRectOfWidthOneIsTheColumnOfFivePixels) {
  frame_rect(10, 10, 1, 5, INK);
  for (int32_t y = 10; y < 15; ++y) EXPECT_EQ(pixel(10, y), INK) << y;
  EXPECT_EQ(pixel(10, 9), BACKGROUND);
  EXPECT_EQ(pixel(10, 15), BACKGROUND);
}

// --- draw_char -------------------------------------------------------------------------

// What draw_char leaves, drawn by hand from the glyph rows of "A" (38 44 44 44 7C 44 44
// 00), "Д" (38 48 48 48 48 48 FC 84) and "?" (38 44 04 18 10 00 10 00): the screen
// rectangle from (left, top) as rows of '#' (the colour), 'o' (shadow black) and '.'
// (untouched). Every pixel outside the rectangle must stay untouched.
struct MaskCase {
  const char* what;
  int32_t x, y, code;
  // Where the mask sits on the screen. It differs from x and y once a glyph is clipped: A at x =
  // -3 has its mask at column 0, without the three lost columns.
  int32_t left, top;
  // An uncut mask is 9 by 9, one more than the glyph each way, to hold the shadow. In row 2 of A,
  // 0x44 lights columns 1 and 5, and row 1 casts shadows on columns 2 and 6: ".#o..#o..". An empty
  // list means nothing may show.
  std::vector<const char*> rows;
};

// clang-format off
const MaskCase kMaskCases[] = {
    {"A whole: the shadow one right and one down, under the glyph",
     10, 20, 'A', 10, 20,
     {"..###....",
      ".#.oo#...",
      ".#o..#o..",
      ".#o..#o..",
      ".#####o..",
      ".#ooo#o..",
      ".#o..#o..",
      "..o...o..",
      "........."}},
    {"A cut by the left edge: three glyph columns gone, their shadows kept",
     -3, 40, 'A', 0, 40,
     {"##....",
      "oo#...",
      "..#o..",
      "..#o..",
      "###o..",
      "oo#o..",
      "..#o..",
      "...o..",
      "......"}},
    {"Д in the bottom-right corner: four rows of five columns left",
     315, 236, 0xC4, 315, 236,
     {"..###",
      ".#.o#",
      ".#o.#",
      ".#o.#"}},
    {"? cut by the top edge: rows 4 to 8 left",
     30, -4, '?', 30, 0,
     {"...#oo...",
      "....o....",
      "...#.....",
      "....o....",
      "........."}},
    {"Д at x = 319: only the glyph's column 0, its foot in rows 6 and 7",
     319, 0, 0xC4, 319, 0,
     {".", ".", ".", ".", ".", ".", "#", "#", "."}},
    {"Д at x = -8: only its shadow column could show, and it is empty", -8, 10, 0xC4, 0, 0, {}},
    {"A entirely below", 10, 240, 'A', 0, 0, {}},
    {"A far off", INT_MAX, INT_MIN, 'A', 0, 0, {}},
    {"A far off the other way", INT_MIN, INT_MAX, 'A', 0, 0, {}},
};
// clang-format on

TEST_F(FrameBufferTest, DrawCharLeavesTheHandDrawnMaskClippedPerPixel) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.what);
    clear();
    draw_char(c.x, c.y, c.code, INK);
    int32_t wrong = 0;
    std::string first_wrong;
    for (int32_t y = 0; y < FB_HEIGHT; ++y) {
      for (int32_t x = 0; x < FB_WIDTH; ++x) {
        char mark = '.';
        const int32_t row = y - c.top, column = x - c.left;
        // The order of these tests matters: row must be known to be in range before it indexes the
        // list, and column must be non-negative before it is used as an index.
        if (row >= 0 && row < static_cast<int32_t>(c.rows.size()) && column >= 0 &&
            column < static_cast<int32_t>(std::strlen(c.rows[row]))) {
          mark = c.rows[row][column];
        }
        const uint32_t want = mark == '#' ? INK : mark == 'o' ? 0x000000 : BACKGROUND;
        // The increment runs only on a mismatch, and its old value is 0 just once, so every wrong
        // pixel is counted but only the first in row order is recorded.
        if (pixel(x, y) != want && wrong++ == 0) {
          first_wrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "first at " << first_wrong;
  }
}

TEST_F(FrameBufferTest, ShadowIsBlackOneRightOneDownAndUnderTheGlyph) {
  // Row 4 of A is a full bar at columns 1..5; its shadow falls on row 5 at columns 2..6,
  // where row 5's own lit pixel at column 5 must win.
  draw_char(0, 0, 'A', INK);
  EXPECT_EQ(pixel(2, 5), 0x000000u);
  EXPECT_EQ(pixel(6, 5), 0x000000u);
  EXPECT_EQ(pixel(5, 5), INK);
  EXPECT_EQ(pixel(1, 5), INK);
  // The top-left bit of A is clear, so this pixel shows that draw_char leaves unset pixels alone
  // instead of painting an opaque cell.
  EXPECT_EQ(pixel(0, 0), BACKGROUND);
}

TEST_F(FrameBufferTest, DrawCharUsesTheLowByteOfTheCode) {
  draw_char(10, 10, 'A', INK);
  std::vector<uint32_t> plain = snapshot();
  // All three end in the byte 0x41: 'A' - 256 is -191, which is 0xFFFFFF41 in two's complement.
  const int32_t aliases[] = {0x141, 'A' - 256, 0x7FFFFF41};
  for (int32_t code : aliases) {
    clear();
    draw_char(10, 10, code, INK);
    EXPECT_TRUE(snapshot() == plain) << code;
  }
  clear();
  // Negative codes matter because a text byte above 0x7F turns negative wherever char is signed;
  // 0xC4, for instance, becomes -60.
  draw_char(10, 10, -1, INK);  // 0xFF, я
  std::vector<uint32_t> minus_one = snapshot();
  clear();
  draw_char(10, 10, 0xFF, INK);
  EXPECT_TRUE(snapshot() == minus_one);
}

TEST_F(FrameBufferTest, UnassignedUpperCodesDrawTheQuestionMark) {
  draw_char(40, 40, '?', INK);
  std::vector<uint32_t> question = snapshot();
  for (int32_t code : {0x85, 0x96, 0x98, 0xAB}) {
    clear();
    draw_char(40, 40, code, INK);
    EXPECT_TRUE(snapshot() == question) << std::hex << code;
  }
  clear();
  // A code with its own glyph must differ, which shows that the comparison above does not hold for
  // just any upper code.
  draw_char(40, 40, 0xA8, INK);
  EXPECT_FALSE(snapshot() == question) << "0xA8 is Ё, not ?";
}

// --- draw_text -------------------------------------------------------------------------

TEST_F(FrameBufferTest, TextIsOneGlyphEveryEightPixels) {
  draw_char(-4, 30, 'H', INK);
  draw_char(4, 30, 0xC4, INK);
  draw_char(12, 30, 'i', INK);
  std::vector<uint32_t> by_char = snapshot();
  clear();
  // Starting at -4 also checks that a clipped first glyph still advances the position: the cells
  // begin at -4, 4 and 12. The conversion must give the single byte 0xC4 for Д, or the text would
  // not match the three characters drawn above.
  draw_text(-4, 30, cp1251("HДi"), INK);
  EXPECT_TRUE(snapshot() == by_char);
}

TEST_F(FrameBufferTest, TextStopsAtTheZeroByte) {
  draw_text(0, 0, "AB", INK);
  std::vector<uint32_t> ab = snapshot();
  clear();
  draw_text(0, 0, "AB\0CD", INK);
  EXPECT_TRUE(snapshot() == ab);
  clear();
  draw_text(0, 0, "", INK);
  EXPECT_EQ(count_pixels(BACKGROUND), FB_PIXELS);
}

TEST_F(FrameBufferTest, FortyFirstCharacterFallsOffTheRightEdge) {
  char forty[41];
  char forty_one[42];
  std::memset(forty, 'M', 40);
  forty[40] = 0;
  std::memset(forty_one, 'M', 41);
  forty_one[41] = 0;
  draw_text(0, 100, forty, INK);
  std::vector<uint32_t> forty_drawn = snapshot();
  // The 40th character starts at 39 * 8 = 312 and its ink begins in column 1. The 41st would start
  // at 320, just past the edge.
  EXPECT_EQ(pixel(313, 100), INK) << "the 40th M reaches column 313";
  clear();
  draw_text(0, 100, forty_one, INK);
  EXPECT_TRUE(snapshot() == forty_drawn);
  // A Д in 41st place would light column 320 and beyond: nothing of it wraps to row 101.
  clear();
  // Unlike M, this glyph's foot has ink in column 0, so a write without a column check would land
  // at the start of the next screen row.
  forty_one[40] = static_cast<char>(0xC4);
  draw_text(0, 100, forty_one, INK);
  EXPECT_TRUE(snapshot() == forty_drawn);
}

TEST_F(FrameBufferTest, TextFromFarLeftShowsOnlyItsTail) {
  // A and B take up the 16 columns left of the screen, so C must land exactly at x = 0.
  draw_text(-16, 8, "ABC", INK);
  std::vector<uint32_t> tail = snapshot();
  clear();
  draw_char(-16, 8, 'A', INK);
  draw_char(-8, 8, 'B', INK);
  draw_char(0, 8, 'C', INK);
  EXPECT_TRUE(snapshot() == tail);
  clear();
  // The second character's position, INT_MAX - 3 + 8, is already outside int32_t.
  draw_text(INT_MAX - 3, 8, "ABCDEFGH", INK);  // must neither wrap round nor draw
  EXPECT_EQ(count_pixels(BACKGROUND), FB_PIXELS);
}

// --- draw_number -----------------------------------------------------------------------

struct NumberCase {
  uint32_t value;
  const char* text;
};

// Zero must still give one digit, 10 and 100 must keep their trailing zeros, 2147483648 would come
// out negative if treated as signed, and 4294967295 needs the full ten digits.
constexpr NumberCase kNumberCases[] = {
    {0, "0"},
    {7, "7"},
    {10, "10"},
    {100, "100"},
    {65535, "65535"},
    {1000000000, "1000000000"},
    {2147483648u, "2147483648"},
    {4294967295u, "4294967295"},
};

TEST_F(FrameBufferTest, DrawNumberDrawsUnsignedDecimalDigits) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.text);
    clear();
    // The expected picture comes from draw_text, so a fault there can also show up as a failure
    // here.
    draw_text(3, 200, c.text, INK);
    std::vector<uint32_t> want = snapshot();
    clear();
    draw_number(3, 200, c.value, INK);
    EXPECT_TRUE(snapshot() == want);
  }
}

TEST_F(FrameBufferTest, AllTenDigitsOfTheLargestNumberShow) {
  draw_number(0, 0, 4294967295u, INK);
  // The last digit, 5, sits at x = 72; its top bar starts at column 73.
  EXPECT_EQ(pixel(4, 0), INK) << "the leading 4";
  EXPECT_EQ(pixel(73, 0), INK);
  // An eleventh cell would start at x = 80, so column 82 lies inside it. Ten rows cover the eight
  // glyph rows and the shadow row below them.
  for (int32_t y = 0; y < 10; ++y)
    EXPECT_EQ(pixel(82, y), BACKGROUND) << "nothing after ten digits";
}


// The row-at-a-time fills and glyphs against the pixel-by-pixel procedures they stand
// for, written out here: every width from 0 to 80 at offsets that put the span's ends on
// every place of a group of four pixels, and every glyph where it shows whole and beside
// each edge.
namespace literal {

void put(std::vector<uint32_t>& f, int32_t x, int32_t y, uint32_t c) {
  if (x >= 0 && x < FB_WIDTH && y >= 0 && y < FB_HEIGHT) f[y * FB_WIDTH + x] = c;
}

// Works for the small coordinates used here: the end sums are plain int32_t, with no guard against
// overflow. A width of 0 draws nothing.
void fill(std::vector<uint32_t>& f, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) {
  for (int32_t row = y; row < y + h; ++row) {
    for (int32_t col = x; col < x + w; ++col) put(f, col, row, c);
  }
}

// One pass is enough to keep the ink on top. A bit's shadow falls one row down, on a pixel visited
// later, so if that pixel has ink of its own, the ink is written over the shadow.
void glyph(std::vector<uint32_t>& f, int32_t x, int32_t y, int32_t code, uint32_t c) {
  for (int32_t r = 0; r < 8; ++r) {
    for (int32_t k = 0; k < 8; ++k) {
      if ((font_8x8[code & 0xFF][r] & (0x80 >> k)) == 0) continue;
      put(f, x + k + 1, y + r + 1, 0x000000);
      put(f, x + k, y + r, c);
    }
  }
}

}  // namespace literal

TEST_F(FrameBufferTest, FillsAndGlyphsMatchTheirPixelByPixelProcedures) {
  for (int32_t w = 0; w <= 80; ++w) {
    // For widths 74 to 80 the seventh offset makes the span end exactly at the right edge: 240 +
    // (80 - 74) % 7 + 74 = 320. From x = 250, widths above 70 are clipped, and 317 - w keeps the
    // end fixed while the start moves.
    for (const int32_t x : {0, 1, 2, 3, 5, 250, 240 + (80 - w) % 7, 317 - w}) {
      std::vector<uint32_t> expected(FB_PIXELS, BACKGROUND);
      literal::fill(expected, x, 7, w, 3, INK);
      clear();
      fill_rect(x, 7, w, 3, INK);
      ASSERT_EQ(snapshot(), expected) << "width " << w << " at x " << x;
    }
  }
  for (int32_t code = 0; code < 256; ++code) {
    // The glyph and its shadow cover 9 by 9 pixels, so at (311, 231) they just fit, ending at
    // (319, 239). At x = 312 or y = 232 the last shadow column or row is cut off, and at x = -1
    // the glyph's column 0 is lost.
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{0, 0}, std::pair{311, 231},
                               std::pair{312, 100}, std::pair{100, 232}, std::pair{-1, 5}}) {
      std::vector<uint32_t> expected(FB_PIXELS, BACKGROUND);
      // Something under the glyph that is neither the ink nor black.
      literal::fill(expected, x - 2, y - 2, 12, 12, 0x445566);
      literal::glyph(expected, x, y, code, INK);
      clear();
      // The backdrop is laid with fill_rect, which the first loop has just compared with the
      // reference. It runs from 2 before the origin to 9 after it, so it surrounds the whole 9 by
      // 9 area.
      fill_rect(x - 2, y - 2, 12, 12, 0x445566);
      draw_char(x, y, code, INK);
      ASSERT_EQ(snapshot(), expected) << "code " << code << " at (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
