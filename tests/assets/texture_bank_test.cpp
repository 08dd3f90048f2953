// The procedural texture set: the defining texels of every rule, the black and fully
// transparent slots, and the exact size of the round shapes.
#include <gtest/gtest.h>

#include "assets/texture_bank.h"

namespace {

// The slots end at 15, so one number and one loop bound can cover them and the portal. It must
// stay outside the slot range, or texel would hide a real slot.
constexpr int32_t PORTAL = 16;  // stands for the portal texture in the tables below

// PORTAL has to be caught before slots is indexed, as the portal texture lies in an array of its
// own.
uint32_t texel(int32_t slot, int32_t u, int32_t v) {
  const uint32_t* texture = slot == PORTAL ? texture_bank.portal : texture_bank.slots[slot];
  return texture[texel_index(u, v)];
}

// Compares all 32 bits, so the right colour under a non-zero top byte does not count.
int32_t count_texels(int32_t slot, uint32_t value) {
  int32_t n = 0;
  for (int32_t v = 0; v < TEXTURE_SIZE; ++v) {
    for (int32_t u = 0; u < TEXTURE_SIZE; ++u) n += texel(slot, u, v) == value;
  }
  return n;
}

// Each test starts from a complete build in the global texture_bank, so it may overwrite texels
// without affecting the next test.
class TextureBankTest : public testing::Test {
 protected:
  void SetUp() override {
    // Garbage first, so a rule that leaves texels unwritten shows.
    for (uint32_t* slot : texture_bank.slots) {
      // The top byte 0xDE is not 0, so a skipped texel fails the top-byte test in whichever slot
      // it lies, and it matches none of the expected colours.
      for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) slot[i] = 0xDEADBEEF;
    }
    for (uint32_t& t : texture_bank.portal) t = 0xDEADBEEF;
    // The texels were written directly, so the change is announced before anything else uses the
    // bank; TearDown and the sprite test do the same.
    texture_bank_changed();
    build_textures();
  }
  void TearDown() override {
    // The bank outlives the fixture, so it goes back to its default value and later tests in the
    // same process do not see these textures.
    texture_bank = TextureBank{};
    texture_bank_changed();
  }
};

// One expected texel: what is printed when the check fails, slot is 0 to 15 or PORTAL, and texel
// is 0x00RRGGBB or TEXTURE_TRANSPARENT_KEY.
struct TexelCase {
  const char* what;
  int32_t slot;
  int32_t u;
  int32_t v;
  uint32_t texel;
};

// Many rows sit on either side of a boundary, so an off-by-one in a range or radius fails a named
// row. Shades follow from the position: brick blue is 0x15 + ((u XOR v) AND 7) * 4, so (5, 2)
// gives 0x15 + 28 = 0x31; block blue is 0x55 + ((3u + v) AND 15) * 4, so a sum of 17 wraps to 1
// and gives 0x59. The portal's d is the squared distance from (64, 64): (69, 73) gives 25 + 81 =
// 106, and 106 AND 15 = 10 falls between the rings.
constexpr TexelCase kTexelCases[] = {
    // Brick: mortar rows v AND 15 in {0, 1}, mortar columns shifted by 16 on odd courses.
    {"brick mortar row 0", 1, 5, 0, 0x555555},
    {"brick mortar row 1", 1, 5, 1, 0x555555},
    {"brick mortar row 17", 1, 5, 17, 0x555555},
    {"brick mortar column 0", 1, 0, 2, 0x555555},
    {"brick mortar column 1", 1, 1, 2, 0x555555},
    {"brick mortar column 33", 1, 33, 5, 0x555555},
    {"brick body next to mortar", 1, 2, 2, 0x852215},
    {"brick body blue varies", 1, 5, 2, 0x852231},
    {"brick column 31 is body", 1, 31, 2, 0x852215 + ((31 ^ 2) & 7) * 4},
    {"shifted course: u 0 is body", 1, 0, 18, 0x85221D},
    {"shifted course: mortar at 16", 1, 16, 18, 0x555555},
    {"shifted course: mortar at 17", 1, 17, 18, 0x555555},
    {"shifted course: mortar at 48", 1, 48, 18, 0x555555},
    {"shifted course: u 32 is body", 1, 32, 18, 0x852215 + ((32 ^ 18) & 7) * 4},
    // Planks.
    {"plank gap u 0", 2, 0, 5, 0x201005},
    {"plank gap u 32", 2, 32, 0, 0x201005},
    {"plank gap is one texel", 2, 33, 0, 0x683A12},
    {"plank grain v 3", 2, 1, 3, 0x683A2A},
    {"plank grain v 4", 2, 1, 4, 0x683A12},
    // Blocks.
    {"block joint u 0", 3, 0, 5, 0x222222},
    {"block joint v 32", 3, 5, 32, 0x222222},
    {"block face 3u+v 4", 3, 1, 1, 0x555565},
    {"block face 3u+v 17", 3, 5, 2, 0x555559},
    {"block face 3u+v 15", 3, 4, 3, 0x555591},
    // Plate: rivets of radius 4 at (10, 10) and (118, 118).
    {"rivet centre", 4, 10, 10, 0xA0B0C0},
    {"rivet edge right", 4, 14, 10, 0xA0B0C0},
    {"rivet edge top", 4, 10, 6, 0xA0B0C0},
    {"past rivet edge", 4, 15, 10, 0x606570},
    {"rivet diagonal outside", 4, 13, 13, 0x606570},
    {"second rivet centre", 4, 118, 118, 0xA0B0C0},
    {"second rivet edge", 4, 122, 118, 0xA0B0C0},
    {"past second rivet", 4, 118, 123, 0x606570},
    {"plate corner", 4, 0, 127, 0x606570},
    // Door: frame left, right and top only; knob of radius 6 at (100, 64).
    {"door frame left", 5, 7, 64, 0x333333},
    {"door frame right", 5, 120, 64, 0x333333},
    {"door frame top", 5, 64, 7, 0x333333},
    {"door wood inside left frame", 5, 8, 64, 0x502D15},
    {"door wood inside top frame", 5, 64, 8, 0x502D15},
    {"door has no bottom frame", 5, 64, 127, 0x502D15},
    {"knob centre", 5, 100, 64, 0xFFD000},
    {"knob edge", 5, 106, 64, 0xFFD000},
    {"knob edge above", 5, 100, 58, 0xFFD000},
    {"knob diagonal 32", 5, 104, 68, 0xFFD000},
    {"past knob diagonal", 5, 105, 68, 0x502D15},
    {"past knob edge", 5, 107, 64, 0x502D15},
    // Stripes.
    {"stripe light u 7", 7, 7, 0, 0x70B0C0},
    {"stripe dark u 8", 7, 8, 0, 0x408090},
    {"stripe dark u 15", 7, 15, 90, 0x408090},
    {"stripe light u 16", 7, 16, 90, 0x70B0C0},
    // Glass: frame of 6 on all four sides, streaks where (u + v) AND 63 is 0..3 or 24..27.
    {"glass frame left", 8, 5, 50, 0x606060},
    {"glass frame right", 8, 122, 50, 0x606060},
    {"glass frame top", 8, 50, 5, 0x606060},
    {"glass frame bottom", 8, 50, 122, 0x606060},
    {"glass inside frame", 8, 6, 50, 0x403020},
    {"glass inside bottom frame", 8, 50, 121, 0x403020},
    {"streak s 2", 8, 6, 60, 0x907050},
    {"streak s 0", 8, 40, 24, 0x907050},
    {"streak s 3", 8, 40, 27, 0x907050},
    {"after streak s 4", 8, 40, 28, 0x403020},
    {"before streak s 23", 8, 11, 12, 0x403020},
    {"streak s 24", 8, 12, 12, 0x907050},
    {"streak s 27", 8, 13, 14, 0x907050},
    {"after streak s 28", 8, 14, 14, 0x403020},
    // Slabs: a = 7u + 13v, s = (a + (a >> 3)) AND 63.
    {"slab joint s 0", 9, 0, 0, 0x555555},
    {"slab joint s 2", 9, 41, 0, 0x555555},
    {"slab joint s 40", 9, 62, 0, 0x555555},
    {"slab s 3", 9, 33, 0, 0xD8D0C1},
    {"slab s 39", 9, 5, 0, 0xD8D0C1},
    {"slab s 7", 9, 1, 0, 0xD8D0C1},
    {"slab s 3 with u XOR v 0", 9, 3, 3, 0xD8D0C0},
    {"slab s 15", 9, 2, 0, 0xD8D0C2},
    {"slab s 23", 9, 3, 0, 0xD8D0C3},
    // Post sprite: post, then head over it, then foot.
    {"post sprite background", 10, 0, 0, TEXTURE_TRANSPARENT_KEY},
    {"post", 10, 64, 44, 0x404040},
    {"post last row", 10, 67, 119, 0x404040},
    {"right of post", 10, 68, 60, TEXTURE_TRANSPARENT_KEY},
    {"left of post", 10, 59, 60, TEXTURE_TRANSPARENT_KEY},
    {"head covers post", 10, 60, 40, 0xFFC030},
    {"head top left", 10, 48, 16, 0xFFC030},
    {"head bottom right", 10, 79, 43, 0xFFC030},
    {"right of head", 10, 80, 20, TEXTURE_TRANSPARENT_KEY},
    {"above head", 10, 64, 15, TEXTURE_TRANSPARENT_KEY},
    {"foot top left", 10, 52, 120, 0x303030},
    {"foot bottom right", 10, 75, 125, 0x303030},
    {"below foot", 10, 64, 126, TEXTURE_TRANSPARENT_KEY},
    // Barrel: ellipse with half-axes 34 and 52 around (64, 70), hoops at d 29..35.
    {"barrel left edge", 11, 30, 70, 0x8A5A2E},
    {"barrel right edge", 11, 98, 70, 0x6A401E},
    {"outside left edge", 11, 29, 70, TEXTURE_TRANSPARENT_KEY},
    {"outside right edge", 11, 99, 70, TEXTURE_TRANSPARENT_KEY},
    {"barrel top", 11, 64, 18, 0x6A401E},
    {"above barrel", 11, 64, 17, TEXTURE_TRANSPARENT_KEY},
    {"barrel bottom", 11, 64, 122, 0x6A401E},
    {"below barrel", 11, 64, 123, TEXTURE_TRANSPARENT_KEY},
    {"barrel corner outside", 11, 34, 30, TEXTURE_TRANSPARENT_KEY},
    {"lower hoop top", 11, 64, 99, 0x555555},
    {"lower hoop bottom", 11, 64, 105, 0x555555},
    {"below lower hoop", 11, 64, 106, 0x6A401E},
    {"upper hoop", 11, 64, 41, 0x555555},
    {"above lower hoop", 11, 64, 98, 0x6A401E},
    {"hoop is not lit", 11, 40, 100, 0x555555},
    {"lit side d 25", 11, 52, 95, 0x8A5A2E},
    {"lit side ends at u 53", 11, 53, 95, 0x6A401E},
    {"lit side ends at d 26", 11, 40, 96, 0x6A401E},
    // Pillar sprite: foot, shaft, ball.
    {"pillar background", 12, 0, 0, TEXTURE_TRANSPARENT_KEY},
    {"pillar foot top left", 12, 44, 112, 0x606060},
    {"pillar foot bottom right", 12, 83, 125, 0x606060},
    {"right of pillar foot", 12, 84, 112, TEXTURE_TRANSPARENT_KEY},
    {"below pillar foot", 12, 64, 126, TEXTURE_TRANSPARENT_KEY},
    {"shaft grey 0x90", 12, 54, 40, 0x909090},
    {"shaft grey 0x8B", 12, 54, 111, 0x8B8B8B},
    {"shaft grey 0x8A", 12, 64, 64, 0x8A8A8A},
    {"shaft grey 0x91", 12, 73, 46, 0x8A8A8A + ((73 ^ 46) & 7) * 0x010101},
    {"left of shaft", 12, 53, 60, TEXTURE_TRANSPARENT_KEY},
    {"right of shaft", 12, 74, 60, TEXTURE_TRANSPARENT_KEY},
    {"between ball and shaft", 12, 64, 39, TEXTURE_TRANSPARENT_KEY},
    {"ball centre", 12, 64, 28, 0x9A9A9A},
    {"ball top", 12, 64, 18, 0x9A9A9A},
    {"above ball", 12, 64, 17, TEXTURE_TRANSPARENT_KEY},
    {"ball right", 12, 74, 28, 0x9A9A9A},
    {"right of ball", 12, 75, 28, TEXTURE_TRANSPARENT_KEY},
    {"ball diagonal 6 8", 12, 70, 36, 0x9A9A9A},
    {"past ball diagonal", 12, 71, 36, TEXTURE_TRANSPARENT_KEY},
    // Portal: frame left, right and top; rings by d AND 15 inside d <= 2500.
    {"portal frame left", PORTAL, 7, 64, 0x484852},
    {"portal frame right", PORTAL, 120, 0, 0x484852},
    {"portal frame top", PORTAL, 64, 7, 0x484852},
    {"portal below top frame", PORTAL, 64, 8, 0x2A0835},
    {"portal has no bottom frame", PORTAL, 64, 127, 0x2A0835},
    {"ring centre m 0", PORTAL, 64, 64, 0xD030F0},
    {"ring m 1", PORTAL, 65, 64, 0xD030F0},
    {"ring m 4", PORTAL, 66, 64, 0xE0E040},
    {"ring m 5", PORTAL, 66, 65, 0xE0E040},
    {"ring m 8", PORTAL, 66, 66, 0xE0E040},
    {"ring m 9", PORTAL, 67, 64, 0x2A0835},
    {"ring m 16", PORTAL, 68, 64, 0xD030F0},
    {"ring m 2", PORTAL, 65, 65, 0xD030F0},
    {"ring m 10", PORTAL, 69, 73, 0x2A0835},  // d 106
    {"disc edge d 2500", PORTAL, 114, 64, 0xE0E040},
    {"outside disc d 2601", PORTAL, 115, 64, 0x2A0835},
    {"outside disc d 2512", PORTAL, 64 - 48, 64 + 16, 0x2A0835},  // m 0 but d > 2500
};

TEST_F(TextureBankTest, DefiningTexelsFollowEachRule) {
  for (const TexelCase& c : kTexelCases) {
    // EXPECT_EQ carries on after a failure, so one run reports every wrong row with its name and
    // position.
    EXPECT_EQ(texel(c.slot, c.u, c.v), c.texel)
        << c.what << " (slot " << c.slot << ", u " << c.u << ", v " << c.v << ")";
  }
}

TEST_F(TextureBankTest, SlotsZeroAndSixBlackThirteenToFifteenTransparent) {
  // Comparing the count with the whole texture leaves no room for a single stray texel, leftovers
  // of the fill in SetUp included.
  EXPECT_EQ(count_texels(0, 0), TEXTURE_TEXELS);
  EXPECT_EQ(count_texels(6, 0), TEXTURE_TEXELS);
  for (int32_t slot = 13; slot < TEXTURE_SLOTS; ++slot) {
    EXPECT_EQ(count_texels(slot, TEXTURE_TRANSPARENT_KEY), TEXTURE_TEXELS) << "slot " << slot;
  }
}

TEST_F(TextureBankTest, WallTexturesHaveNoTransparentTexelAndTopByteZero) {
  for (int32_t slot = 0; slot <= PORTAL; ++slot) {
    for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) {
      // Splits the running index into column and row: i = TEXTURE_SIZE gives u 0, v 1.
      const uint32_t t = texel(slot, i % TEXTURE_SIZE, i / TEXTURE_SIZE);
      // Stops at the first bad texel; a wrong fill would otherwise print a message for each texel
      // of the slot.
      ASSERT_EQ(t >> 24, 0u) << "slot " << slot << " texel " << i;
      // Slots 10 to 15 are sprites, whose background is the transparent key, so only the slots
      // below 10 and the portal must be free of it.
      if (slot < 10 || slot == PORTAL) {
        ASSERT_NE(t, TEXTURE_TRANSPARENT_KEY) << "slot " << slot;
      }
    }
  }
}

// Lattice points in a disc of radius r: 49 for r = 4, 113 for r = 6, 317 for r = 10.
TEST_F(TextureBankTest, RoundShapesHaveExactTexelCounts) {
  // The middle row of a radius 4 disc holds 9 texels, the rows above and below it 7, 7, 5 and 1: 9
  // + 2 * 20 = 49. The full 98 also shows that no rivet is clipped.
  EXPECT_EQ(count_texels(4, 0xA0B0C0), 2 * 49);  // two rivets
  // Offset (4, 4) has squared distance 32 and lies within 36, (5, 4) has 41 and does not. Testing
  // with < instead of <= would lose the four tips.
  EXPECT_EQ(count_texels(5, 0xFFD000), 113);     // knob
  // The shaft's greys end at 0x8A + 7 = 0x91 and the foot is 0x606060, so this grey occurs in the
  // ball alone. Offset (6, 8) lies exactly on the radius, 36 + 64 = 100, and counts.
  EXPECT_EQ(count_texels(12, 0x9A9A9A), 317);    // ball
}

TEST_F(TextureBankTest, SpriteBuildTouchesOnlySlotsTenToFifteen) {
  // This marker must survive, as slot 9 is a wall texture. It differs from the joint colour
  // 0x555555 that a wall rebuild would put back here.
  texture_bank.slots[9][0] = 0x123456;
  // This marker must vanish: slot 13 has no shape, yet the sprite build has to refill it with the
  // key.
  texture_bank.slots[13][77] = 0x123456;
  texture_bank_changed();
  build_sprite_textures();
  EXPECT_EQ(texture_bank.slots[9][0], 0x123456u);
  EXPECT_EQ(texture_bank.slots[13][77], TEXTURE_TRANSPARENT_KEY);
  // SetUp had already built the post, so this shows that building over finished sprites gives the
  // same texel again.
  EXPECT_EQ(texel(10, 64, 44), 0x404040u);
}

}  // namespace
