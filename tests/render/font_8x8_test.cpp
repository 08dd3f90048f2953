// The 8x8 font: the fixed sample glyphs, the layout rules every glyph keeps, and the
// Windows-1251 assignment of blanks, pictograms, letters and the "?" stand-ins.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

#include "render/frame_buffer.h"

namespace {

using Rows = std::array<uint8_t, 8>;

// Copies the eight row bytes out as a value, so glyphs can be compared with == and used as map
// keys. The code indexes font_8x8 without masking, so it must be 0 to 255.
Rows glyph(int32_t code) {
  Rows rows;
  std::memcpy(rows.data(), font_8x8[code], 8);
  return rows;
}

bool is_blank(int32_t code) { return glyph(code) == Rows{}; }

constexpr int32_t OWN_UPPER_GLYPHS[] = {0xA1, 0xA2, 0xA4, 0xA8, 0xAA, 0xAF,
                                        0xB0, 0xB7, 0xB8, 0xB9, 0xBA, 0xBF};

bool has_own_upper_glyph(int32_t code) {
  for (int32_t c : OWN_UPPER_GLYPHS) {
    if (c == code) return true;
  }
  return false;
}

struct SampleCase {
  const char* what;
  int32_t code;
  Rows rows;
};

// Each byte is one row, top to bottom, with 0x80 as the leftmost column: 0x38 lights columns 2 to
// 4, 0x44 columns 1 and 5.
const SampleCase kSamples[] = {
    {"?", 0x3F, {0x38, 0x44, 0x04, 0x18, 0x10, 0x00, 0x10, 0x00}},
    {"0", 0x30, {0x38, 0x44, 0x4C, 0x54, 0x64, 0x44, 0x38, 0x00}},
    {"A", 0x41, {0x38, 0x44, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00}},
    {"Cyrillic A", 0xC0, {0x38, 0x44, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00}},
    {"a", 0x61, {0x00, 0x00, 0x38, 0x04, 0x3C, 0x44, 0x3C, 0x00}},
    {"Cyrillic De", 0xC4, {0x38, 0x48, 0x48, 0x48, 0x48, 0x48, 0xFC, 0x84}},
};

TEST(Font8x8, SampleGlyphsAreExact) {
  for (const SampleCase& c : kSamples) {
    EXPECT_EQ(glyph(c.code), c.rows) << c.what;
  }
}

TEST(Font8x8, TheTwoRightmostColumnsAreClearInEveryGlyph) {
  for (int32_t code = 0; code < 256; ++code) {
    for (int32_t r = 0; r < 8; ++r) {
      // Mask 0x03 covers columns 6 and 7. Ink therefore ends at column 5 and its shadow, one to
      // the right, at column 6, still inside the 8-pixel cell.
      EXPECT_EQ(font_8x8[code][r] & 0x03, 0) << std::hex << "code 0x" << code << " row " << r;
    }
  }
}

TEST(Font8x8, BlanksAreTheNullTheSpaceAndTheNoBreakSpace) {
  for (int32_t code = 0; code < 256; ++code) {
    bool blank = code == 0x00 || code == 0x20 || code == 0xA0;
    EXPECT_EQ(is_blank(code), blank) << std::hex << "code 0x" << code;
  }
}

TEST(Font8x8, UpperCodesWithoutAGlyphOfTheirOwnDrawTheQuestionMark) {
  int32_t stand_ins = 0;
  for (int32_t code = 0x80; code < 0xC0; ++code) {
    if (code == 0xA0) continue;
    if (has_own_upper_glyph(code)) {
      EXPECT_NE(glyph(code), glyph('?')) << std::hex << "code 0x" << code;
    } else {
      EXPECT_EQ(glyph(code), glyph('?')) << std::hex << "code 0x" << code;
      ++stand_ins;
    }
  }
  // 0x80 to 0xBF is 64 codes; less the 12 listed and 0xA0, 51 remain. A duplicate or out-of-range
  // entry in the list would upset this count.
  EXPECT_EQ(stand_ins, 64 - 12 - 1);
}

TEST(Font8x8, CapitalsAndDigitsStayAboveRowSeven) {
  // Д, Ц and Щ hang their feet and tails into row 7; no other capital does.
  for (int32_t code = 0; code < 256; ++code) {
    bool capital_or_digit = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                            (code >= 0xC0 && code <= 0xDF);
    if (!capital_or_digit || code == 0xC4 || code == 0xD6 || code == 0xD9) continue;
    EXPECT_EQ(font_8x8[code][7], 0) << std::hex << "code 0x" << code;
  }
  for (int32_t code : {0xC4, 0xD6, 0xD9}) EXPECT_NE(font_8x8[code][7], 0) << std::hex << code;
}

TEST(Font8x8, DescendersReachRowSevenAndLowercaseStartsLow) {
  const int32_t descenders[] = {'g', 'j', 'p', 'q', 'y', 0xE4, 0xF0, 0xF3, 0xF4, 0xF6, 0xF9};
  for (int32_t code : descenders) {
    EXPECT_NE(font_8x8[code][7], 0) << std::hex << "code 0x" << code;
  }
  // Letters without ascenders leave rows 0 and 1 empty.
  const int32_t short_letters[] = {'a', 'c', 'e', 'm',  'n',  'o',  'r',  's',  'u', 'v',
                                   'w', 'x', 'z', 0xE0, 0xE2, 0xE3, 0xE8, 0xEF, 0xFF};
  for (int32_t code : short_letters) {
    EXPECT_EQ(font_8x8[code][0] | font_8x8[code][1], 0) << std::hex << "code 0x" << code;
  }
}

// Duplicated bitmaps are the typical slip when a table this size is written by hand.
void expect_distinct(int32_t first, int32_t last, const char* what) {
  std::map<Rows, int32_t> seen;
  for (int32_t code = first; code <= last; ++code) {
    // emplace keeps the earlier entry when the bitmap is already present, so the iterator leads to
    // the first code that used it and the message can name both.
    auto [it, fresh] = seen.emplace(glyph(code), code);
    EXPECT_TRUE(fresh) << what << std::hex << ": 0x" << code << " repeats 0x" << it->second;
  }
}

TEST(Font8x8, EveryPrintableCharacterHasItsOwnVisibleGlyph) {
  for (int32_t code = 0x01; code <= 0xFF; ++code) {
    bool printable =
        code < 0x20 || (code > 0x20 && code < 0x80) || code >= 0xC0 || has_own_upper_glyph(code);
    if (printable) {
      EXPECT_FALSE(is_blank(code)) << std::hex << "code 0x" << code;
    }
  }
  // The ranges are compared separately because a shape may recur between them: Latin A and
  // Cyrillic A share one bitmap in the samples above.
  expect_distinct(0x01, 0x1F, "pictograms");
  expect_distinct(0x21, 0x7F, "ASCII");
  expect_distinct(0xC0, 0xFF, "Cyrillic");
}

TEST(Font8x8, CyrillicLettersWithOwnGlyphsDifferFromTheirBaseLetters) {
  struct Pair {
    int32_t letter, base;
  };
  // Nine of these eleven letters lie below 0xC0, outside the ranges expect_distinct compares, so a
  // forgotten dot or accent there would show up only here.
  const Pair pairs[] = {{0xA8, 0xC5}, {0xB8, 0xE5}, {0xC9, 0xC8}, {0xE9, 0xE8},
                        {0xA1, 0xD3}, {0xA2, 0xF3}, {0xAF, 'I'},  {0xBF, 'i'},
                        {0xAA, 0xDD}, {0xBA, 0xFD}, {0xB9, 'N'}};
  for (const Pair& p : pairs) EXPECT_NE(glyph(p.letter), glyph(p.base)) << std::hex << p.letter;
  // Ё and ё are E and e with two dots on top: the dots sit in row 0.
  EXPECT_NE(font_8x8[0xA8][0], 0);
  EXPECT_NE(font_8x8[0xB8][0], 0);
  // The plain letter must leave row 0 empty, otherwise ink there would not prove that the dots
  // were drawn.
  EXPECT_EQ(font_8x8[0xE5][0], 0);
}

}  // namespace
