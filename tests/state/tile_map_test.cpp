// Tile queries: the outside of the grid reads as a wall, writes outside are dropped, and
// the blocking and light tests of each code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "state/tile_map.h"
#include "state/world_state.h"

namespace {

// Fills the shared world's tile array by hand and reads it through the queries, or writes through
// set_tile and reads the array back, so a mistake in the indexing cannot cancel itself out. The
// world is reset before and after every test, which lets the tests count on cells they did not set
// being 0 and leaves no tiles behind for later ones. Positions outside the 32 by 32 grid come as
// tables of cases.
class TileMapTest : public ::testing::Test {
 protected:
  void SetUp() override { world = WorldState{}; }
  void TearDown() override { world = WorldState{}; }
};

struct CellCase {
  int32_t x;
  int32_t y;
  int32_t expected;
};

TEST_F(TileMapTest, TileAtReadsRowMajorAndOutsideAsWall) {
  world.tiles[0] = 9;              // (0, 0)
  world.tiles[31] = 11;            // (31, 0)
  world.tiles[31 * 32] = 12;       // (0, 31)
  world.tiles[31 * 32 + 31] = 13;  // (31, 31)
  world.tiles[7 * 32 + 3] = 14;    // (3, 7)
  // Some outside positions have a row-major index that still lands in the array: (32, 0) gives 32
  // and (-32, 31) gives 960, both empty cells, so only a check of each coordinate yields 1.
  const CellCase cases[] = {
      {0, 0, 9},         {31, 0, 11},       {0, 31, 12},  {31, 31, 13}, {3, 7, 14},   {7, 3, 0},
      {-1, 5, 1},        {32, 0, 1},        {0, 32, 1},   {0, -1, 1},   {-1, -1, 1},  {32, 32, 1},
      {INT32_MIN, 0, 1}, {0, INT32_MAX, 1}, {1024, 0, 1}, {0, 1024, 1}, {-32, 31, 1},
  };
  for (const CellCase& c : cases) {
    EXPECT_EQ(tile_at(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(TileMapTest, SetTileStoresRowMajorCodeByte) {
  set_tile(3, 7, 12);
  set_tile(31, 31, 15);
  set_tile(0, 0, TILE_PORTAL);
  EXPECT_EQ(world.tiles[7 * 32 + 3], 12);
  EXPECT_EQ(world.tiles[3 * 32 + 7], 0);  // not column-major
  EXPECT_EQ(world.tiles[1023], 15);
  EXPECT_EQ(world.tiles[0], TILE_PORTAL);
  EXPECT_EQ(tile_at(3, 7), 12);
}

TEST_F(TileMapTest, SetTileOutsideGridChangesNothing) {
  // The pattern makes stray writes visible: (32, 0) would hit index 32, holding 0, and (-1, 31)
  // index 991, holding 15, neither of them the 7 written below.
  for (int32_t i = 0; i < MAP_CELLS; ++i) world.tiles[i] = static_cast<uint8_t>(i % 16);
  uint8_t before[MAP_CELLS];
  std::memcpy(before, world.tiles, sizeof before);
  const CellCase outside[] = {
      {-1, 0, 0},  {0, 32, 0},        {32, 0, 0},        {0, -1, 0},   {32, 31, 0},  {-1, 31, 0},
      {31, 32, 0}, {INT32_MIN, 0, 0}, {0, INT32_MAX, 0}, {1024, 0, 0}, {0, 1024, 0},
  };
  for (const CellCase& c : outside) set_tile(c.x, c.y, 7);
  EXPECT_EQ(std::memcmp(before, world.tiles, sizeof before), 0);
}

TEST_F(TileMapTest, OnlyEmptyAndOpenDoorAreNotSolid) {
  for (int32_t code = 0; code < 16; ++code) {
    const int32_t expected = (code == 0 || code == 6) ? 0 : 1;
    EXPECT_EQ(is_solid_tile(code), expected) << "code " << code;
  }
}

// Code 10 is where the two queries part: solid in the test above, yet light passes it.
TEST_F(TileMapTest, LightPassesOnlyEmptyOpenDoorAndPortalCells) {
  for (int32_t code = 0; code < 16; ++code) {
    world.tiles[5 * 32 + 9] = static_cast<uint8_t>(code);
    const int32_t expected = (code == 0 || code == 6 || code == 10) ? 1 : 0;
    EXPECT_EQ(passes_light(9, 5), expected) << "code " << code;
  }
}

TEST_F(TileMapTest, LightStopsOutsideGridEvenNextToEmptyCells) {
  // The whole grid is empty, so any outside position that leaked into the array would pass.
  const CellCase cases[] = {
      {0, 0, 1},  {31, 31, 1}, {-1, 0, 0},  {32, 0, 0},  {0, -1, 0},
      {0, 32, 0}, {-1, -1, 0}, {-32, 1, 0}, {1, -32, 0}, {INT32_MIN, 0, 0},
  };
  for (const CellCase& c : cases) {
    // The casts turn -1 into 4294967295, so negative positions arrive as very large ones.
    EXPECT_EQ(passes_light(static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y)), c.expected)
        << "at (" << c.x << ", " << c.y << ")";
  }
}

}  // namespace
