// The Windows-1251 conversion: compile-time bytes of UTF-8 literals, the code page's
// upper half both ways, and the UTF-8 text given back for reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "math/cp1251.h"

namespace {

std::string bytes(const char* text) { return std::string(text); }

TEST(Cp1251, LettersAndSignsTakeTheirCodePageBytes) {
  EXPECT_EQ(bytes(cp1251("Д")), "\xC4");
  EXPECT_EQ(bytes(cp1251("Ё")), "\xA8");
  EXPECT_EQ(bytes(cp1251("ё")), "\xB8");
  EXPECT_EQ(bytes(cp1251("№")), "\xB9");
  EXPECT_EQ(bytes(cp1251("А")), "\xC0");
  EXPECT_EQ(bytes(cp1251("я")), "\xFF");
  EXPECT_EQ(bytes(cp1251("Ўў¤ЄЇ°·єї")), "\xA1\xA2\xA4\xAA\xAF\xB0\xB7\xBA\xBF");
  EXPECT_EQ(bytes(cp1251("…–—€")), "\x85\x96\x97\x88");
  EXPECT_EQ(bytes(cp1251("Здоровье: 100")), "\xC7\xE4\xEE\xF0\xEE\xE2\xFC\xE5: 100");
}

TEST(Cp1251, AsciiIsUnchangedAndMissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(bytes(cp1251("MUROV ENGINE 3D [F12] ~!")), "MUROV ENGINE 3D [F12] ~!");
  EXPECT_EQ(bytes(cp1251("")), "");
  EXPECT_EQ(bytes(cp1251("a中b")), "a?b");          // three-byte UTF-8, not in the code page
  EXPECT_EQ(bytes(cp1251("a\U0001F600b")), "a?b");  // four-byte UTF-8
  EXPECT_EQ(bytes(cp1251("é")), "?");
}

// The characters of the bytes 0x80..0xFF, typed from the code page chart, sixteen a row;
// 0x98 has no character and stands as '?'. The no-break space (0xA0) and the soft hyphen
// (0xAD) are invisible, so they are written as escapes.
constexpr char kUpperHalf[] =
    "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
    "ђ‘’“”•–—?™љ›њќћџ"
    "\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
    "°±Ііґµ¶·ё№є»јЅѕї"
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    "абвгдежзийклмнопрстуфхцчшщъыьэюя";

std::string upper_half_bytes() {
  std::string b;
  for (uint32_t c = 0x80; c <= 0xFF; ++c) b += static_cast<char>(c);
  return b;
}

TEST(Cp1251, EveryByteOfTheUpperHalfIsItsCharacter) {
  // Bytes to UTF-8: the chart's character for each of the 128 bytes.
  char utf8[512];
  const std::string all = upper_half_bytes();
  cp1251_to_utf8(all.c_str(), utf8, sizeof utf8);
  EXPECT_STREQ(utf8, kUpperHalf);
  // And back: every character gives its byte, the '?' of 0x98 staying '?'.
  std::string expected = all;
  expected[0x98 - 0x80] = '?';
  static constexpr auto kBytes = cp1251(kUpperHalf);
  EXPECT_EQ(std::string(kBytes.c_str()), expected);
}

TEST(Cp1251, RussianTextRoundTripsThroughUtf8) {
  static constexpr char kUtf8[] = "Съешь же ещё этих мягких французских булок, да выпей чаю! Ёж №5";
  static constexpr auto kText = cp1251(kUtf8);
  EXPECT_EQ(std::strlen(kText), 63u) << "one byte per character";
  char out[256];
  uint32_t n = cp1251_to_utf8(kText, out, sizeof out);
  EXPECT_STREQ(out, kUtf8);
  EXPECT_EQ(n, std::strlen(kUtf8));
}

TEST(Cp1251, Utf8OutputIsCutAtWholeCharactersAndAlwaysTerminated) {
  static constexpr auto kText = cp1251(
      "Д"
      "a"
      "Д");  // Latin a: 2 + 1 + 2 bytes of UTF-8
  char out[8];
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(cp1251_to_utf8(kText, out, 5), 3u);
  EXPECT_STREQ(out,
               "Д"
               "a");
  EXPECT_EQ(cp1251_to_utf8(kText, out, 6), 5u);
  EXPECT_STREQ(out,
               "Д"
               "a"
               "Д");
  EXPECT_EQ(cp1251_to_utf8(kText, out, 1), 0u);
  EXPECT_STREQ(out, "");
  out[0] = 'z';
  EXPECT_EQ(cp1251_to_utf8(kText, out, 0), 0u);
  EXPECT_EQ(out[0], 'z') << "a zero-sized buffer is not touched";
  EXPECT_EQ(cp1251_to_utf8("\x96\x98", out, sizeof out), 4u);
  EXPECT_STREQ(out, "–?");
}

}  // namespace
