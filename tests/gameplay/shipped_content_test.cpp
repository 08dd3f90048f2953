// The shipped levels with the shipped texture pack, as the build wrote them into assets/:
// together they place every entity kind and use every tile code that draws a wall, door,
// glass or portal of its own; the pack holds art of its own in every slot the game draws
// (1..15), none left as the procedural texture; every entity is drawn with a slot that has
// something to show; and the glass pane lets the glass pass add its glint without a
// channel running over.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "assets/texture_bank.h"
#include "gameplay/entities.h"
#include "level/level_file.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedContent, TheLevelsUseEveryKindAndCodeAndThePackReplacesEverySlotTheyDraw) {
  reset_engine_for_test();
  const fs::path assets = fs::path(MUROV_BINARY).parent_path() / "assets";
  const std::string pack = read_file((assets / "textures" / "texturepack.bin").string());
  ASSERT_EQ(pack.size(), 8u + 16u * 65536u);
  build_textures();
  auto pack_slot = [&](uint32_t slot) {
    return reinterpret_cast<const uint32_t*>(pack.data() + 8 + slot * 65536u);
  };
  auto drawn = [&](uint32_t slot) {
    const uint32_t* texels = pack_slot(slot);
    for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) {
      if (texels[i] != TEXTURE_TRANSPARENT_KEY) return true;
    }
    return false;
  };
  for (int32_t slot = 1; slot < TEXTURE_SLOTS; ++slot) {
    EXPECT_NE(std::memcmp(pack_slot(static_cast<uint32_t>(slot)), texture_bank.slots[slot], 65536),
              0)
        << "slot " << slot << " is the procedural texture";
  }

  std::set<int32_t> kinds;
  std::set<int32_t> codes;
  int levels = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(MUROV_SOURCE_DIR) / "content" / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string() + ".dat";
    SCOPED_TRACE(name);
    ASSERT_EQ(load_level((assets / name).string().c_str(), -1, -1, 0), 1);
    ++levels;
    init_entity_states();
    for (int32_t i = 0; i < world.entity_count; ++i) {
      kinds.insert(entity_states.kind[i]);
      const uint32_t slot = world.entities[i].texture & 15;
      EXPECT_TRUE(drawn(slot)) << "entity " << i << " uses the empty slot " << slot;
    }
    for (uint8_t code : world.tiles) codes.insert(code);
  }
  EXPECT_GE(levels, 5);
  EXPECT_EQ(kinds, (std::set<int32_t>{KIND_DECORATION, KIND_ENEMY, KIND_MEDKIT, KIND_AMMO_PACK,
                                      KIND_KEY, KIND_SWITCH, KIND_BARREL}));
  // Codes 11..15 would draw the sprite slots as walls; the levels leave them out.
  EXPECT_EQ(codes, (std::set<int32_t>{TILE_EMPTY, 1, 2, 3, 4, TILE_DOOR_CLOSED, TILE_DOOR_OPEN, 7,
                                      TILE_GLASS, 9, TILE_PORTAL}));

  // Inside the pane's 6-texel border the glass pass blends the pane evenly with what lies
  // behind and adds 0x203040 on its streaks: each channel of the pane stays low enough for
  // that sum to fit in its byte.
  const uint32_t* glass = pack_slot(TILE_GLASS);
  for (int32_t v = 6; v < 122; ++v) {
    for (int32_t u = 6; u < 122; ++u) {
      const uint32_t t = glass[v * 128 + u] & 0xFEFEFE;
      ASSERT_LE(127 + ((t >> 16) >> 1) + 0x20, 255u) << u << ", " << v;
      ASSERT_LE(127 + (((t >> 8) & 255) >> 1) + 0x30, 255u) << u << ", " << v;
      ASSERT_LE(127 + ((t & 255) >> 1) + 0x40, 255u) << u << ", " << v;
    }
  }
  reset_engine_for_test();
}

}  // namespace
