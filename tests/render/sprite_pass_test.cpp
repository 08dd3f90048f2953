// The sprite pass through render_view on small levels: the worked sprite, the near plane,
// the depth test against walls, the order of equal and unequal distances, scale, the flat
// light's depth steps, the transparent key, removed records, the shading of light modes 1
// and 2, and which pass draws a sprite around glass.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/texture_bank.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "preview/preview_request.h"
#include "preview_host/preview_block.h"
#include "render/frame_buffer.h"
#include "render/sprites.h"
#include "render/view_test_support.h"
#include "render/wall_caster.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t CEILING = 0x383838;
constexpr uint32_t FLOOR = 0x222222;
constexpr uint32_t KEY = TEXTURE_TRANSPARENT_KEY;

void add_entity(int32_t x, int32_t y, uint32_t texture, int32_t scale = 0) {
  world.entities[world.entity_count++] = EntityRecord{x, y, texture, scale, 0, 0};
}

// The view tests' empty grid (the outside reads as wall, far off) with the player at
// (160, 160) facing +x, and slot 12 a gradient for the sprites.
class SpritePassTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    fill_gradient(12);
    place_player(160, 160, 0);
  }
};

// Entity at (288, 160): depth 128, lateral 0, size 15296 / 128 = 119, so a 119-pixel
// square on columns 101..219 and rows 60..179; the texture step is 8388608 / 119 = 70492.
TEST_F(SpritePassTest, WorkedSpriteCoversColumns101To219AndRows60To179) {
  add_entity(288, 160, 12);
  render_view();
  EXPECT_EQ(world.entities[0].distance2, 128u * 128u);
  struct Case {
    int32_t x, y;
    uint32_t colour;
  };
  const Case cases[] = {
      {100, 170, FLOOR},  // beside the sprite, below the far walls
      {101, 60, gradient_texel(0, 0)},
      {219, 179, gradient_texel(126, 127)},  // (118 * 70492) >> 16 = 126
      {220, 170, FLOOR},
      {160, 59, CEILING},
      {160, 60, gradient_texel(63, 0)},  // (59 * 70492) >> 16 = 63
      {160, 179, gradient_texel(63, 127)},
      {160, 180, FLOOR},
      {130, 100, gradient_texel(31, 43)},  // (29 * 70492) >> 16 = 31, (40 * 70492) >> 16 = 43
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pixel(c.x, c.y), c.colour) << "(" << c.x << ", " << c.y << ")";
  }
}

// What decides whether and where a sprite shows, one entity per case on the centre column.
TEST_F(SpritePassTest, NearPlaneWallsScaleAndTheKey) {
  struct Case {
    const char* what;
    int32_t x, y;
    int32_t scale;
    int32_t wall_column;  // a wall cell in row 2 at this column, or 0
    int32_t row;          // the row looked at in column 160
    bool drawn;
  };
  const Case cases[] = {
      {"8 units ahead is too near", 168, 160, 0, 0, 120, false},
      {"9 units ahead is drawn", 169, 160, 0, 0, 120, true},
      {"behind the camera", 100, 160, 0, 0, 120, false},
      // The wall face at x = 256 is 128 away from x = 128: a sprite there is hidden.
      {"as far as the wall is hidden", 256, 160, 0, 4, 120, false},
      {"one unit nearer shows", 255, 160, 0, 4, 120, true},
      // Half scale: w = 59, still standing on the floor line: rows 120..179.
      {"half scale, above its top", 288, 160, 0x8000, 0, 119, false},
      {"half scale, its top", 288, 160, 0x8000, 0, 120, true},
      {"half scale, its foot", 288, 160, 0x8000, 0, 179, true},
      {"scale 0 counts as 1.0", 288, 160, 0, 0, 60, true},
      {"scale 1.0", 288, 160, 0x10000, 0, 60, true},
      {"a negative scale draws one pixel", 288, 160, -5, 0, 179, true},
      // 15296 / 9 = 1699 pixels times nearly 32768: wider than 8388608, a texture step of 0.
      {"a sprite so wide its step is 0 shows texel (0, 0)", 169, 160, 0x7FFFFFFF, 0, 120, true},
  };
  for (const Case& c : cases) {
    world = WorldState{};
    if (c.wall_column != 0) set_tile(c.wall_column, 2, 9);
    player.x = c.wall_column != 0 ? 128 : 160;
    add_entity(c.x, c.y, 12, c.scale);
    std::memset(frame_buffer, 0, sizeof frame_buffer);
    render_view();
    const uint32_t shown = pixel(160, c.row);
    const bool is_sprite = (shown & 0x00FF00) == 0 && shown != CEILING && shown != FLOOR &&
                           (c.wall_column == 0 || shown != texture_bank.slots[9][0]);
    // The gradient has no green, ceiling, floor and the slabs of slot 9 do.
    EXPECT_EQ(is_sprite, c.drawn) << c.what << ": " << std::hex << shown;
    player.x = 160;
  }

  // Keyed texels leave what was there; the rest of a slot 12 full of the key draws nothing.
  world = WorldState{};
  fill_slot(12, KEY);
  texture_bank.slots[12][texel_index(63, 64)] = 0x123456;  // (59 * 70492) >> 16, (60 * ...)
  texture_bank_changed();
  add_entity(288, 160, 12);
  render_view();
  EXPECT_EQ(pixel(160, 120), 0x123456u);
  EXPECT_EQ(pixel(160, 100), CEILING);
  EXPECT_EQ(pixel(150, 150), FLOOR);
}

// Farther sprites first; equal squared distances in index order, so the higher index ends
// on top. Entities at (288, 150) and (288, 170) are equally far and overlap in column 160.
TEST_F(SpritePassTest, FartherFirstAndEqualDistancesInIndexOrder) {
  fill_slot(10, 0x0000AA);
  fill_slot(11, 0x0000BB);
  struct Case {
    const char* what;
    int32_t first_x, first_y;    // entity 0, slot 10
    int32_t second_x, second_y;  // entity 1, slot 11
    uint32_t centre;
    int32_t order[2];
  };
  // Each case starts from the order the case before left, so equal distances after the
  // order 1, 0 still come out in index order.
  const Case cases[] = {
      {"equal, index 1 on top", 288, 150, 288, 170, 0x0000BB, {0, 1}},
      {"the nearer on top though its index is lower", 250, 160, 300, 160, 0x0000AA, {1, 0}},
      {"equal the other way round, still index 1", 288, 170, 288, 150, 0x0000BB, {0, 1}},
  };
  for (const Case& c : cases) {
    world = WorldState{};
    add_entity(c.first_x, c.first_y, 10);
    add_entity(c.second_x, c.second_y, 11);
    render_view();
    EXPECT_EQ(pixel(160, 150), c.centre) << c.what;
    EXPECT_EQ(sprite_state.sprite_order[0], c.order[0]) << c.what;
    EXPECT_EQ(sprite_state.sprite_order[1], c.order[1]) << c.what;
  }
}

// Flat light: from depth 350 halved, from 700 a flat 0x111111 silhouette whose keyed texels
// stay transparent. The texel has low bits set so that a halving without its mask shows;
// texture column 0 is keyed, so the square's left column shows the floor behind it.
TEST_F(SpritePassTest, FlatLightStepsByDepthAndSilhouettesFarSprites) {
  fill_slot(12, 0xFF8101);
  for (int32_t v = 0; v < TEXTURE_SIZE; ++v) texture_bank.slots[12][texel_index(0, v)] = KEY;
  texture_bank_changed();
  struct Case {
    int32_t depth;
    uint32_t colour;
  };
  const Case cases[] = {
      {349, 0xFF8101}, {350, 0x7F4000}, {699, 0x7F4000}, {700, 0x111111}, {1200, 0x111111}};
  for (const Case& c : cases) {
    world = WorldState{};
    add_entity(160 + c.depth, 160, 12);
    render_view();
    EXPECT_EQ(pixel(160, 120), c.colour) << "depth " << c.depth;
    const int32_t size = 15296 / c.depth;
    const int32_t left = 160 - (size >> 1);
    const int32_t foot = 120 + (size >> 1) - 1;
    EXPECT_EQ(pixel(left, foot), FLOOR) << "depth " << c.depth;
    EXPECT_EQ(pixel(left + 1, foot), c.colour) << "depth " << c.depth;
  }
}

// A column's keyed rows between opaque ones leave what was there, and a sprite whose size
// divides the texture exactly shows texture row 0 again on its floor row (the row wraps),
// keyed or not. Texture row 0 is keyed in the left half of slot 12 (u < 64), rows 40..50
// everywhere. At depth 239 the sprite is 64 pixels (step 2 texels): rows 88..152, columns
// 128..191, row r showing texture row 2 * (r - 88). At depth 119 it is 128 pixels (step
// 1): rows 56..184, columns 96..223, row r showing r - 56.
TEST_F(SpritePassTest, KeyedRowsAndTheWrappedFloorRowOfAnExactSize) {
  for (int32_t u = 0; u < 64; ++u) texture_bank.slots[12][texel_index(u, 0)] = KEY;
  for (int32_t v = 40; v <= 50; ++v) {
    for (int32_t u = 0; u < TEXTURE_SIZE; ++u) texture_bank.slots[12][texel_index(u, v)] = KEY;
  }
  texture_bank_changed();
  struct Case {
    int32_t depth;
    int32_t x, y;
    uint32_t colour;
  };
  const Case cases[] = {
      {239, 140, 88, CEILING},                // u 24, texture row 0: keyed
      {239, 170, 88, gradient_texel(84, 0)},  // u 84, texture row 0
      {239, 170, 107, gradient_texel(84, 38)},
      {239, 170, 108, CEILING},  // texture rows 40..50: keyed
      {239, 170, 113, CEILING},
      {239, 170, 114, gradient_texel(84, 52)},
      {239, 170, 151, gradient_texel(84, 126)},
      {239, 140, 152, FLOOR},                  // the floor row: texture row 0 again, keyed
      {239, 170, 152, gradient_texel(84, 0)},  // and here opaque
      {119, 100, 184, FLOOR},
      {119, 200, 184, gradient_texel(104, 0)},
      {119, 200, 183, gradient_texel(104, 127)},
      {119, 200, 96, CEILING},
      {119, 200, 107, gradient_texel(104, 51)},
  };
  for (const Case& c : cases) {
    world = WorldState{};
    add_entity(160 + c.depth, 160, 12);
    render_view();
    EXPECT_EQ(pixel(c.x, c.y), c.colour)
        << "depth " << c.depth << " (" << c.x << ", " << c.y << ")";
  }
}

// Removed records (texture 0) are never drawn, whatever slot 0 holds.
TEST_F(SpritePassTest, RemovedRecordsAreNotDrawn) {
  fill_slot(0, 0x00AA00);
  add_entity(288, 160, 0);
  render_view();
  for (int32_t y = 0; y < FB_HEIGHT; ++y) ASSERT_NE(pixel(160, y), 0x00AA00u) << y;
}

// Light modes 1 and 2 shade a sprite once, at its own position and depth: the Lightmap of
// its cell (4, 2) at 0x804020 and full fog factor at depth 128 give 128, 64, 32.
TEST_F(SpritePassTest, LitModesShadeBySpriteCell) {
  fill_slot(12, 0xFFFFFF);
  reset_lights();
  lights.flashlight_on = 0;
  lights.lightmap[2 * 32 + 4] = 0x804020;
  add_entity(288, 160, 12);
  struct Case {
    int32_t mode;
    uint32_t colour;
  };
  for (const Case& c : {Case{1, 0x7F3F1F}, Case{2, 0x7F3F1F}, Case{0, 0xFFFFFF}}) {
    lights.light_mode = c.mode;
    render_view();
    EXPECT_EQ(pixel(160, 120), c.colour) << "light mode " << c.mode;
  }
  // A lamp in mode 2 adds to the sprite: 255 * (200 - 0) / 200 of pure blue.
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  lights.light_slots[1] = LightSource{288, 160, 200, 255, 255, LIGHT_DYNAMIC, LIGHT_ON, 0xFF, 0, 0};
  render_view();
  EXPECT_EQ(pixel(160, 120), 0x7F3FFFu);
}

// A slot of few colours is drawn from its palette, the colours shaded or halved once; one
// of more colours texel by texel. Both must draw every texel as the rule does, also after
// the bank was written with another number of colours: slots of 1, 64 and 65 colours and
// of every texel different, a key in every seventh texel, the sprite near (as it is), at
// depth 400 (halved) and in light mode 1 (shaded by its cell's 0x806040).
TEST_F(SpritePassTest, FewAndManyColouredSlotsDrawEveryTexelAsTheRule) {
  reset_lights();
  lights.flashlight_on = 0;
  lights.lightmap[2 * 32 + 4] = 0x806040;
  lights.lightmap[2 * 32 + 8] = 0x806040;
  struct Look {
    const char* what;
    int32_t mode, entity_x;
  };
  const Look looks[] = {{"near", 0, 288}, {"halved", 0, 560}, {"shaded", 1, 288}};
  for (const int32_t colours : {65, 1, 64, 16384, 2}) {
    for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) {
      texture_bank.slots[12][i] =
          i % 7 == 3 ? KEY : 0x010203u * static_cast<uint32_t>((i * 37) % colours) + 0x405060;
    }
    texture_bank_changed();
    for (const Look& look : looks) {
      lights.light_mode = look.mode;
      world.entity_count = 0;
      add_entity(look.entity_x, 160, 12);
      render_view();
      const int32_t depth = look.entity_x - 160;
      const int32_t w = 15296 / depth;
      const uint32_t step = 8388608u / static_cast<uint32_t>(w);
      const int32_t left = 160 - (w >> 1);
      const int32_t top = 120 + (w >> 1) - w;
      for (int32_t c = left; c < left + w; ++c) {
        const uint32_t u = (static_cast<uint32_t>(c - left) * step >> 16) & 127;
        for (int32_t r = top; r <= 120 + (w >> 1); ++r) {
          const uint32_t v = (static_cast<uint32_t>(r - top) * step >> 16) & 127;
          uint32_t texel =
              texture_bank.slots[12][texel_index(static_cast<int32_t>(u), static_cast<int32_t>(v))];
          if (texel == KEY) continue;
          if (look.mode == 1) {
            texel = ((texel & 255) * 0x40 >> 8) | (((texel >> 8 & 255) * 0x60 >> 8) << 8) |
                    (((texel >> 16 & 255) * 0x80 >> 8) << 16);
          } else if (depth >= 350) {
            texel = halve(texel);
          }
          ASSERT_EQ(pixel(c, r), texel)
              << colours << " colours, " << look.what << ", column " << c << ", row " << r;
        }
      }
    }
  }
}

// Glass pane in cell (4, 2), its face 96 away. A sprite behind it, or at exactly its depth,
// is drawn in pass 1 and blended by the glass; one in front is drawn in pass 2, over the
// glass, unblended. The pane texel at the centre is the procedural 0x403020 (row 63 or so,
// off the streaks).
TEST_F(SpritePassTest, GlassBlendsSpritesBehindItButNotInFront) {
  fill_slot(12, 0x80C040);
  set_tile(4, 2, TILE_GLASS);
  struct Case {
    const char* what;
    int32_t x;
    uint32_t centre;
  };
  const Case cases[] = {
      {"behind the glass", 480, halve(0x80C040) + halve(0x403020)},
      {"at the glass depth", 256, halve(0x80C040) + halve(0x403020)},
      {"in front of the glass", 240, 0x80C040},
  };
  for (const Case& c : cases) {
    world.entity_count = 0;
    add_entity(c.x, 160, 12);
    render_view();
    EXPECT_EQ(column_buffers.glass_depth[160], 96) << c.what;
    EXPECT_EQ(pixel(160, 120), c.centre) << c.what;
  }
}

// A sprite whose columns lie partly behind a pane and partly beside it, where there is no
// glass: both parts are drawn in pass 1, and the glass pass covers only its own columns.
// The pane (4, 3) ends on screen at the ray past its far corner (320, 192), which reaches
// x = 480 at y = 224: a sprite there, 320 ahead and 47 pixels wide (columns 184..230),
// straddles the pane's edge.
TEST_F(SpritePassTest, ASpriteAcrossThePaneEdgeIsBlendedOnlyBehindIt) {
  fill_slot(12, 0x80C040);
  set_tile(4, 3, TILE_GLASS);
  add_entity(480, 224, 12);
  render_view();
  int32_t behind = 0;
  int32_t beside = 0;
  for (int32_t c = 184; c <= 230; ++c) {
    const uint32_t shown = pixel(c, 130);
    if (column_buffers.glass_depth[c] != 0 && shown != 0x80C040) ++behind;
    if (column_buffers.glass_depth[c] == 0 && shown == 0x80C040) ++beside;
  }
  EXPECT_GT(behind, 10);
  EXPECT_GT(beside, 10);
  EXPECT_EQ(behind + beside, 47);
  EXPECT_NE(pixel(183, 130), 0x80C040u);
  EXPECT_NE(pixel(231, 130), 0x80C040u);
}


// The sprites' opaque runs are made again after every way of writing the texture bank: each
// case first keys slot 12 whole (the worked sprite draws nothing), draws, writes the bank its
// way, and must see the sprite drawn from the new texels. A writer that did not bump the
// bank's change counter would leave the runs of the keyed slot, and the sprite unseen.
TEST_F(SpritePassTest, TheSpriteIsDrawnAnewAfterEveryWayOfWritingTheBank) {
  TempDir dir;
  std::filesystem::create_directories("assets/textures");
  std::string pack = "MVTX";
  pack += std::string("\x01\x00\x10\x00", 4);  // version 1, 16 slots
  for (int32_t i = 0; i < TEXTURE_SLOTS * TEXTURE_TEXELS; ++i) pack += std::string("\x40\x80\x20\x00", 4);
  write_file("assets/textures/texturepack.bin", pack);
  std::vector<uint8_t> block(PREVIEW_BLOCK_SIZE, 0);
  for (int32_t i = 0; i < TEXTURE_SLOTS * TEXTURE_TEXELS; ++i) {
    const uint32_t texel = 0x00A0B0C0;
    std::memcpy(block.data() + PREVIEW_AT_TEXELS + 4 * i, &texel, 4);
  }
  const uint32_t generation = 7;
  std::memcpy(block.data() + PREVIEW_AT_TEXTURE_GENERATION, &generation, 4);

  struct Way {
    const char* what;
    void (*write)(const std::vector<uint8_t>& block);
  };
  const Way ways[] = {
      {"a test's own write", [](const std::vector<uint8_t>&) { fill_slot(12, 0x336699); }},
      {"the sprite set", [](const std::vector<uint8_t>&) { build_sprite_textures(); }},
      {"the procedural set", [](const std::vector<uint8_t>&) { build_textures(); }},
      {"the texture pack", [](const std::vector<uint8_t>&) { ASSERT_EQ(load_texture_pack(), 1); }},
      {"a preview request", [](const std::vector<uint8_t>& b) { read_preview_request(b.data()); }},
      {"the engine's reset",
       [](const std::vector<uint8_t>&) {
         reset_engine_for_test();  // an all-black bank: every texel opaque
         place_player(160, 160, 0);
         add_entity(288, 160, 12);
       }},
  };
  // Column 160, row 100 of the worked sprite shows texture column 63, row 43.
  const uint32_t texel_shown = texel_index(63, 43);
  for (const Way& way : ways) {
    world.entity_count = 0;
    add_entity(288, 160, 12);
    fill_slot(12, KEY);
    render_view();
    ASSERT_EQ(pixel(160, 100), CEILING) << way.what;
    way.write(block);
    render_view();
    EXPECT_NE(texture_bank.slots[12][texel_shown], KEY) << way.what;
    EXPECT_EQ(pixel(160, 100), texture_bank.slots[12][texel_shown]) << way.what;
  }
}

}  // namespace
