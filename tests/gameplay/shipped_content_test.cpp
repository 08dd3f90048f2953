// The shipped levels with the shipped texture pack, as the build wrote them into assets/:
// together they place every entity kind, every entity is drawn with a slot that has
// something to show, and every wall the levels use keeps its procedural texture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "gameplay/entities.h"
#include "render/texture_bank.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"
#include "world/level_file.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedContent, TheLevelsPlaceEveryKindAndThePackDrawsThemAndKeepsTheirWalls) {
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

  std::set<int32_t> kinds;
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
    for (uint8_t code : world.tiles) {
      if (code == TILE_EMPTY || code == TILE_DOOR_OPEN || code == TILE_PORTAL) continue;
      EXPECT_EQ(std::memcmp(pack_slot(code), texture_bank.slots[code], 65536), 0)
          << "the pack replaces wall slot " << int{code};
    }
  }
  EXPECT_GE(levels, 2);
  EXPECT_EQ(kinds, (std::set<int32_t>{KIND_DECORATION, KIND_ENEMY, KIND_MEDKIT, KIND_AMMO_PACK,
                                      KIND_KEY, KIND_SWITCH, KIND_BARREL}));
  reset_engine_for_test();
}

}  // namespace
