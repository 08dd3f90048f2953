// The glass pass on hand-filled glass buffers over a known frame: the frame of the pane,
// the blend inside it, the glint diagonals and their ceiling at 255, side and depth
// darkening, faces taller than the screen, and glass left unlit in every light mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "assets/texture_bank.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "render/frame_buffer.h"
#include "render/glass.h"
#include "render/view_test_support.h"
#include "render/wall_caster.h"
#include "state/tile_map.h"
#include "state/world_state.h"

namespace {

constexpr uint32_t BACKGROUND = 0x80C0FF;

// Slot 8 texel (u, v): red u, green v, blue 0x11, so a drawn texel names its place.
uint32_t named_texel(int32_t u, int32_t v) {
  return (static_cast<uint32_t>(u) << 16) | (static_cast<uint32_t>(v) << 8) | 0x11;
}

// Slot 8 named texel by texel, every pixel of the frame BACKGROUND, no glass anywhere.
class GlassPassTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    for (int32_t v = 0; v < TEXTURE_SIZE; ++v) {
      for (int32_t u = 0; u < TEXTURE_SIZE; ++u) {
        texture_bank.slots[8][texel_index(u, v)] = named_texel(u, v);
      }
    }
    texture_bank_changed();
    for (uint32_t& p : frame_buffer) p = BACKGROUND;
  }
  // A face 128 pixels tall on rows 56..184: texture row = screen row - 56, one per row.
  void glass_column(int32_t c, int32_t depth, int32_t u, int32_t side) {
    column_buffers.glass_depth[c] = depth;
    column_buffers.glass_top[c] = 56;
    column_buffers.glass_bottom[c] = 184;
    column_buffers.glass_height[c] = 128;
    column_buffers.glass_u[c] = u;
    column_buffers.glass_side[c] = side;
  }
};

// Column 10 at u = 40 (inside the frame horizontally); rows name texture rows.
TEST_F(GlassPassTest, FrameIsOpaqueAndThePaneBlendsWithGlintStreaks) {
  glass_column(10, 100, 40, 0);
  glass_column(11, 100, 3, 0);  // u in the frame: opaque all the way down
  draw_glass();
  struct Case {
    const char* what;
    int32_t column, v;
    uint32_t expected;
  };
  auto blend = [](int32_t u, int32_t v) { return halve(BACKGROUND) + halve(named_texel(u, v)); };
  const uint32_t glint = 0x203040;
  const Case cases[] = {
      {"top frame row", 10, 0, named_texel(40, 0)},
      {"last frame row above the pane", 10, 5, named_texel(40, 5)},
      {"first pane row", 10, 6, blend(40, 6)},
      {"(40 + 20) AND 63 = 60: plain", 10, 20, blend(40, 20)},
      {"(40 + 24) AND 63 = 0: glint", 10, 24, blend(40, 24) + glint},
      {"s = 3: glint", 10, 27, blend(40, 27) + glint},
      {"s = 4: plain", 10, 28, blend(40, 28)},
      {"s = 23: plain", 10, 47, blend(40, 47)},
      {"s = 24: glint", 10, 48, blend(40, 48) + glint},
      {"s = 27: glint", 10, 51, blend(40, 51) + glint},
      {"s = 28: plain", 10, 52, blend(40, 52)},
      {"last pane row", 10, 121, blend(40, 121)},
      {"bottom frame row", 10, 122, named_texel(40, 122)},
      {"u in the frame, mid face", 11, 60, named_texel(3, 60)},
      // 129 rows for a face 128 tall: the last reads v = 128 << 16, texture row 0.
      {"the row past the texture wraps to row 0", 10, 128, named_texel(40, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel(c.column, 56 + c.v), c.expected) << c.what;
  }
  EXPECT_EQ(pixel(10, 55), BACKGROUND);
  EXPECT_EQ(pixel(10, 185), BACKGROUND);
  EXPECT_EQ(pixel(12, 120), BACKGROUND);  // no glass in the column: untouched
}

// Side and depth darken the texel before it is used, for the frame and the blend alike.
TEST_F(GlassPassTest, SideAndDepthDarkenTheTexel) {
  struct Case {
    const char* what;
    int32_t depth, side;
    uint32_t frame, pane;  // texels (40, 0) and (40, 20) after darkening
  };
  const uint32_t a = named_texel(40, 0);
  const uint32_t b = named_texel(40, 20);
  const Case cases[] = {
      {"near x side", 349, 0, a, b},
      {"near y side", 349, 1, halve(a), halve(b)},
      {"at 350", 350, 0, halve(a), halve(b)},
      {"at 350, y side", 350, 1, halve(halve(a)), halve(halve(b))},
      {"at 699, y side", 699, 1, halve(halve(a)), halve(halve(b))},
      {"at 700: dark grey", 700, 0, 0x111111, 0x111111},
      {"at 700, y side: dark grey all the same", 700, 1, 0x111111, 0x111111},
  };
  for (const Case& c : cases) {
    for (uint32_t& p : frame_buffer) p = BACKGROUND;
    glass_column(10, c.depth, 40, c.side);
    draw_glass();
    EXPECT_EQ(pixel(10, 56), c.frame) << c.what;
    EXPECT_EQ(pixel(10, 56 + 20), halve(BACKGROUND) + halve(c.pane)) << c.what;
  }
}

// A bright pack texture: the glint would pass 255, and each such channel stops there.
TEST_F(GlassPassTest, GlintSaturatesEachChannelAt255) {
  struct Case {
    uint32_t background, texel, expected;
  };
  const Case cases[] = {
      {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},  // 0xFEFEFE + glint: all three stop
      {0xE0E0E0, 0x000000, 0x90A0B0},  // 0x707070 + 0x203040: no carry
      {0xE01080, 0xFF10FF, 0xFF40FF},  // 0xEF10BF: red stops, blue reaches 255 exactly
      {0x000000, 0xBE9E7E, 0x7F7F7F},  // 0x5F4F3F + glint
      {0xFFFFFF, 0x7E5E3E, 0xDEDEDE},  // 0xBEAE9E + glint
      {0x00FF00, 0x00FF00, 0x20FF40},  // 0x00FE00: green stops, the others do not carry
  };
  for (const Case& c : cases) {
    for (uint32_t& p : frame_buffer) p = c.background;
    for (uint32_t& t : texture_bank.slots[8]) t = c.texel;
    texture_bank_changed();
    glass_column(10, 100, 40, 0);
    draw_glass();
    EXPECT_EQ(pixel(10, 56 + 24), c.expected) << std::hex << c.background << " " << c.texel;
  }
}

// A face taller than the screen: the pane rows start part-way into the texture. Height
// 512 on rows 0..239: vstep 16384, v = (256 - 120) * 16384 on row 0, texture row 34.
TEST_F(GlassPassTest, TallFacesStartPartWayIntoTheTexture) {
  column_buffers.glass_depth[20] = 30;
  column_buffers.glass_top[20] = 0;
  column_buffers.glass_bottom[20] = 239;
  column_buffers.glass_height[20] = 512;
  column_buffers.glass_u[20] = 50;
  column_buffers.glass_side[20] = 0;
  draw_glass();
  EXPECT_EQ(pixel(20, 0), halve(BACKGROUND) + halve(named_texel(50, 34)));
  EXPECT_EQ(pixel(20, 239), halve(BACKGROUND) + halve(named_texel(50, 93)));  // 34 + 239 / 4
}

// Through render_view: a pane in a black Lightmap looks the same in every light mode.
TEST_F(GlassPassTest, LightModesLeaveGlassUnlit) {
  build_textures();
  set_tile(4, 2, TILE_GLASS);
  set_tile(3, 0, 1);
  player.x = 160;
  player.y = 160;
  reset_lights();
  for (uint32_t& cell : lights.lightmap) cell = 0;
  uint32_t frames[3][FB_HEIGHT];
  for (int32_t mode = 0; mode < 3; ++mode) {
    lights.light_mode = mode;
    render_view();
    for (int32_t y = 0; y < FB_HEIGHT; ++y) frames[mode][y] = pixel(160, y);
  }
  // The pane's frame rows (41.. at depth 96, h 159) are opaque glass texels in all modes.
  for (int32_t mode = 1; mode < 3; ++mode) {
    for (int32_t y = 41; y < 46; ++y) EXPECT_EQ(frames[mode][y], frames[0][y]) << mode << " " << y;
    EXPECT_EQ(frames[mode][41], texture_bank.slots[8][texel_index(63, 0)]);
  }
}

// The pass pixel by pixel, as its rule reads: the column's texel darkened by side and
// depth, opaque on the frame, and on the pane the even blend with the glint on the
// streaks, each channel stopping at 255.
void reference_glass(const uint32_t* slot8, uint32_t* frame) {
  for (int32_t c = 0; c < FB_WIDTH; ++c) {
    const int32_t g = column_buffers.glass_depth[c];
    if (g == 0) continue;
    const int32_t top = column_buffers.glass_top[c];
    const int32_t h = column_buffers.glass_height[c];
    const uint32_t u = static_cast<uint32_t>(column_buffers.glass_u[c]) & 127;
    const uint32_t vstep = 8388608u / static_cast<uint32_t>(h);
    uint32_t v = static_cast<uint32_t>(top - 120 + (h >> 1)) * vstep;
    for (int32_t r = top; r <= column_buffers.glass_bottom[c]; ++r) {
      const uint32_t tv = (v >> 16) & 127;
      uint32_t texel = slot8[texel_index(static_cast<int32_t>(u), static_cast<int32_t>(tv))];
      if (column_buffers.glass_side[c] == 1) texel = halve(texel);
      if (g >= 700) {
        texel = 0x111111;
      } else if (g >= 350) {
        texel = halve(texel);
      }
      uint32_t& out = frame[r * FB_WIDTH + c];
      if (u >= 6 && u < 122 && tv >= 6 && tv < 122) {
        uint32_t blend = halve(out) + halve(texel);
        const uint32_t s = (u + tv) & 63;
        if (s < 4 || (s >= 24 && s < 28)) {
          uint32_t sum = 0;
          for (int32_t shift = 0; shift <= 16; shift += 8) {
            const uint32_t channel = ((blend >> shift) & 255) + ((0x203040u >> shift) & 255);
            sum |= (channel > 255 ? 255 : channel) << shift;
          }
          blend = sum;
        }
        out = blend;
      } else {
        out = texel;
      }
      v += vstep;
    }
  }
}

// Random panes side by side over a random frame, with a slot 8 of any bits (bright texels
// that saturate, top bytes set): runs of neighbouring glass columns of every kind of
// height, depth, side and u, faces taller than the screen, lone columns and gaps, all as
// the pixel-by-pixel rule draws them.
TEST_F(GlassPassTest, RandomPanesDrawAsThePixelByPixelRule) {
  uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  static uint32_t expected[FB_PIXELS];
  for (int32_t round = 0; round < 40; ++round) {
    for (uint32_t& t : texture_bank.slots[8]) t = (next() << 8) ^ next();
    if (round % 4 == 0) build_textures();  // the procedural glass too
    texture_bank_changed();
    for (uint32_t& p : frame_buffer) p = next() & (round % 2 == 0 ? 0xFFFFFFu : 0xFFFFFFFFu);
    column_buffers = ColumnBuffers{};
    int32_t c = static_cast<int32_t>(next() % 8);
    while (c < FB_WIDTH) {
      const int32_t run = 1 + static_cast<int32_t>(next() % 40);
      int32_t h = 1 + static_cast<int32_t>(next() % (next() % 3 == 0 ? 1200 : 300));
      const int32_t depth = 1 + static_cast<int32_t>(next() % 900);
      uint32_t u = next() % 128;
      for (int32_t k = 0; k < run && c < FB_WIDTH; ++k, ++c) {
        h += static_cast<int32_t>(next() % 5) - 2;
        if (h < 1) h = 1;
        column_buffers.glass_depth[c] =
            next() % 16 == 0 ? 1 + static_cast<int32_t>(next() % 900) : depth;
        column_buffers.glass_height[c] = h;
        column_buffers.glass_top[c] = 120 - (h >> 1) < 0 ? 0 : 120 - (h >> 1);
        column_buffers.glass_bottom[c] = 120 + (h >> 1) > 239 ? 239 : 120 + (h >> 1);
        column_buffers.glass_u[c] = static_cast<int32_t>(u);
        column_buffers.glass_side[c] = static_cast<int32_t>(next() % 7 == 0);
        u = (u + next() % 4) & 127;
      }
      c += static_cast<int32_t>(next() % 6);
    }
    std::memcpy(expected, frame_buffer, sizeof expected);
    reference_glass(texture_bank.slots[8], expected);
    draw_glass();
    for (int32_t i = 0; i < FB_PIXELS; ++i) {
      ASSERT_EQ(frame_buffer[i], expected[i])
          << "round " << round << " column " << i % FB_WIDTH << " row " << i / FB_WIDTH;
    }
  }
}

}  // namespace
