// The scene overlay and fade in-process: the letterbox bars, the skip hint, the subtitle
// backdrop and how subtitles break into lines, and the fade's arithmetic. The expected
// frames are built by hand from the picture underneath: black bars, halved rows and the
// lines (split by hand) drawn where they must stand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/frame_buffer.h"
#include "scenes/scene_playback.h"
#include "state/scene_state.h"
#include "support/engine_reset.h"

namespace {

using Frame = std::vector<uint32_t>;

// A picture whose every channel varies, odd and even values alike.
void fill_picture() {
  for (int32_t y = 0; y < FB_HEIGHT; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x) {
      frame_buffer[y * FB_WIDTH + x] = (static_cast<uint32_t>(x * 3 + y) & 0xFF) << 16 |
                                       (static_cast<uint32_t>(y * 5) & 0xFF) << 8 |
                                       (static_cast<uint32_t>(x ^ y) & 0xFF);
    }
  }
}

Frame current() { return Frame(frame_buffer, frame_buffer + FB_PIXELS); }

void show(const Frame& f) { std::memcpy(frame_buffer, f.data(), sizeof frame_buffer); }

// The picture with the bars and the hint, and optionally the halved backdrop and lines
// given as (x, text).
Frame expected_overlay(const Frame& picture, bool backdrop,
                       const std::vector<std::pair<int32_t, std::string>>& lines) {
  Frame f = picture;
  for (int32_t y = 0; y < FB_HEIGHT; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x) {
      uint32_t& p = f[y * FB_WIDTH + x];
      if (y < 52 || y >= 188) p = 0;
      if (backdrop && y >= 158 && y < 188) p = (p & 0xFEFEFE) >> 1;
    }
  }
  show(f);
  draw_text(232, 10, "[Tab] Skip", 0x808080);
  for (size_t n = 0; n < lines.size(); ++n) {
    draw_text(lines[n].first, 160 + 10 * static_cast<int32_t>(n), lines[n].second.c_str(),
              0xFFFFFF);
  }
  return current();
}

class SceneOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    fill_picture();
    picture_ = current();
  }
  void TearDown() override { reset_engine_for_test(); }
  void subtitle(const std::string& text) {
    std::memset(scene.scene_texts[1].text, 0, sizeof scene.scene_texts[1].text);
    std::memcpy(scene.scene_texts[1].text, text.data(), text.size());
    scene.scene_text_count = 2;
    scene.subtitle_index = 1;
  }
  Frame drawn() {
    show(picture_);
    draw_scene_overlay();
    return current();
  }
  Frame picture_;
};

TEST_F(SceneOverlay, BarsAndHintWithoutASubtitle) {
  // No subtitle, or an index the level has no text for: bars and hint only.
  for (int32_t index : {-1, 2, 31}) {
    scene.scene_text_count = 2;
    scene.subtitle_index = index;
    const Frame f = drawn();
    EXPECT_EQ(f, expected_overlay(picture_, false, {})) << "subtitle_index " << index;
  }
  // The hint stands in the top bar at (232, 10) in grey: some of its pixels are grey and
  // nothing is drawn outside its 10 glyphs and their shadows.
  const Frame f = drawn();
  int32_t grey = 0;
  for (int32_t y = 0; y < 52; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x) {
      const uint32_t p = f[y * FB_WIDTH + x];
      if (p == 0x808080) ++grey;
      if (p != 0) {
        EXPECT_TRUE(x >= 232 && x < 232 + 80 && y >= 10 && y < 18) << x << "," << y;
      }
    }
  }
  EXPECT_GT(grey, 40);
}

TEST_F(SceneOverlay, SubtitlesBreakIntoAtMostThreeCentredLines) {
  const std::string a38(38, 'a');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<int32_t, std::string>> lines;  // x = 160 - 4 * length
  };
  // clang-format off
  const Case cases[] = {
      {"one line", "Hello", {{140, "Hello"}}},
      {"a line feed breaks", "ab\ncde", {{152, "ab"}, {148, "cde"}}},
      {"38 characters fill a line, the rest goes on", a38 + "bc", {{8, a38}, {152, "bc"}}},
      {"a line feed after 38 characters makes an empty line",
       a38 + "\nxyz",
       {{8, a38}, {160, ""}, {148, "xyz"}}},
      {"four lines show three", "one\ntwo\nthree\nfour", {{148, "one"}, {148, "two"}, {140, "three"}}},
      {"the longest text fills three lines",
       std::string(38, 'b') + std::string(38, 'c') + std::string(19, 'd'),
       {{8, std::string(38, 'b')}, {8, std::string(38, 'c')}, {84, std::string(19, 'd')}}},
      {"leading and doubled line feeds give empty lines", "\n\nz", {{160, ""}, {160, ""}, {156, "z"}}},
      {"Windows-1251 bytes are glyphs too", "\xcf\xf0\xe8\xe2\xe5\xf2", {{136, "\xcf\xf0\xe8\xe2\xe5\xf2"}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    subtitle(c.text);
    EXPECT_EQ(drawn(), expected_overlay(picture_, true, c.lines)) << c.what;
  }
}

TEST_F(SceneOverlay, AnEmptySubtitleStillDarkensItsBackdrop) {
  subtitle("");
  EXPECT_EQ(drawn(), expected_overlay(picture_, true, {}));
}

TEST(SceneFade, EachChannelScalesBySixteenthsAndOutOfRangeLevelsChangeNothing) {
  reset_engine_for_test();
  struct Case {
    int32_t level;
    uint32_t pixel, faded;
  };
  const Case cases[] = {
      {0, 0xFF8041, 0xFF8041},
      {1, 0xFFFFFF, 0xEFEFEF},   // 255 * 15 >> 4 = 239
      {8, 0xFF8041, 0x7F4020},   // 255 * 8 >> 4 = 127, 0x80 -> 0x40, 0x41 -> 0x20
      {15, 0xFF100F, 0x0F0100},  // 255 >> 4 = 15, 16 >> 4 = 1, 15 >> 4 = 0
      {16, 0xFFFFFF, 0x000000},
      {17, 0xFF8041, 0xFF8041},
      {-1, 0xFF8041, 0xFF8041},
      {INT32_MIN, 0x123456, 0x123456},
      {INT32_MAX, 0x123456, 0x123456},
      {4, 0xAB102030, 0xAB0C1824},  // the colour darkens, the byte above it stays
  };
  for (const Case& c : cases) {
    scene.fade_level = c.level;
    for (uint32_t& p : frame_buffer) p = c.pixel;
    apply_fade();
    EXPECT_EQ(frame_buffer[0], c.faded) << "level " << c.level;
    EXPECT_EQ(frame_buffer[FB_PIXELS - 1], c.faded) << "level " << c.level;
  }
  reset_engine_for_test();
}

}  // namespace
