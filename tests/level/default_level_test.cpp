// The built-in default level: its map cell by cell, the player's start, empty tables,
// and the scene stop and light reset that come with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "level/default_level.h"
#include "lighting/light_state.h"
#include "state/scene_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"

namespace {

// Row 0 at the top; '#' code 1, 'D' code 5, '.' code 0, digits their code.
constexpr const char* expected_map[32] = {
    "################################",  // 0
    "#...................2..........#",  // 1
    "#...................2..........#",  // 2
    "#...................2..........#",  // 3
    "#...7..7............2..........#",  // 4
    "#...................2..........#",  // 5
    "#...................2..........#",  // 6
    "#...................2..........#",  // 7
    "#333333333D3333333332..........#",  // 8
    "#...................2..........#",  // 9
    "#...................2..........#",  // 10
    "#...................2..........#",  // 11
    "#....4.........4....2..........#",  // 12
    "#...................2..........#",  // 13
    "#..............................#",  // 14
    "#...................2..........#",  // 15
    "#...................2..........#",  // 16
    "#...................2..........#",  // 17
    "#.......7...7.......2..........#",  // 18
    "#...................2..........#",  // 19
    "#...................2..........#",  // 20
    "#...................2..........#",  // 21
    "#...................2..........#",  // 22
    "#...................2..........#",  // 23
    "#....33D33..........2..........#",  // 24
    "#..............................#",  // 25
    "#..............................#",  // 26
    "#..............................#",  // 27
    "#..............................#",  // 28
    "#..............................#",  // 29
    "#..............................#",  // 30
    "################################",  // 31
};

// Turns a drawn character into its tile code; '7' gives 7. Other characters are not rejected: a
// stray 'x' would become 72 and show up as a mismatch in its cell.
int32_t map_code(char c) {
  if (c == '#') return 1;
  if (c == 'D') return 5;
  if (c == '.') return 0;
  return c - '0';
}

class DefaultLevelTest : public ::testing::Test {
 protected:
  // The level builder writes to global state, so the engine is reset before and after each test
  // and no test sees another's level.
  void SetUp() override { reset_engine_for_test(); }
  void TearDown() override { reset_engine_for_test(); }
};

TEST_F(DefaultLevelTest, MapMatchesTheDrawnLevelCellByCell) {
  // Code 9 does not occur in the drawn level, so a cell the builder fails to write is noticed,
  // including the open floor cells that expect 0.
  std::memset(world.tiles, 9, sizeof world.tiles);  // a previous level's leftovers
  build_default_level();
  for (int32_t y = 0; y < 32; ++y) {
    // Checked before the row is indexed, because a shorter string would be read past its end.
    ASSERT_EQ(std::strlen(expected_map[y]), 32u) << "row " << y;
    for (int32_t x = 0; x < 32; ++x) {
      // Tiles are stored row by row: cell (20, 14) is index 14 * 32 + 20 = 468.
      EXPECT_EQ(world.tiles[y * 32 + x], map_code(expected_map[y][x]))
          << "at (" << x << ", " << y << ")";
    }
  }
}

// Reads through tile_at instead of the array, which also checks that its arguments are column
// first, then row. The column wall at x = 20 runs from row 1 to row 24, so row 0 and row 31 there
// belong to the outer wall and row 25 is open.
TEST_F(DefaultLevelTest, NamedCellsHoldWallGapAndDoors) {
  build_default_level();
  struct {
    int32_t x, y, code;
    // clang-format off
  } const cases[] = {
      {20, 8, 2},   // the column wall wins over the row wall
      {20, 14, 0},  // the gap in the column wall
      {10, 8, TILE_DOOR_CLOSED},
      {7, 24, TILE_DOOR_CLOSED},
      {20, 0, 1},
      {20, 31, 1},
      {20, 25, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(tile_at(c.x, c.y), c.code) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(DefaultLevelTest, PlayerStartsAtRowTwoColumnTwoFacingPlusX) {
  // Values far from the start position and angle, so a field that the builder leaves alone fails
  // its check.
  player.x = 1000;
  player.y = 700;
  player.angle = 300;
  build_default_level();
  // A cell is 64 units wide, so 160 = 2 * 64 + 32 is the centre of cell 2.
  EXPECT_EQ(player.x, 160);
  EXPECT_EQ(player.y, 160);
  EXPECT_EQ(player.angle, 0);
}

TEST_F(DefaultLevelTest, ClearsTablesAndSetsColoursButKeepsStatsAndOptions) {
  // Only the counts are raised, with no records behind them; the checks below look at the counts,
  // not at the table contents.
  world.entity_count = 5;
  world.portal_count = 3;
  world.ceiling_color = 0x123456;
  world.floor_color = 0x654321;
  scene.scene_event_count = 7;
  scene.scene_text_count = 2;
  scene.scene_flags = 1;
  scene.scene_pending = 1;
  // Stats and options hold unusual values here because the builder must leave them as they are: a
  // default such as health 100 would hide a reset.
  stats.health = 37;
  stats.score = 1200;
  stats.keys = 2;
  options.current_weapon = 2;
  options.weapons_enabled = 0;
  build_default_level();
  EXPECT_EQ(world.entity_count, 0);
  EXPECT_EQ(world.portal_count, 0);
  EXPECT_EQ(world.ceiling_color, 0x383838);
  EXPECT_EQ(world.floor_color, 0x222222);
  EXPECT_EQ(scene.scene_event_count, 0);
  EXPECT_EQ(scene.scene_text_count, 0);
  EXPECT_EQ(scene.scene_flags, 0);
  EXPECT_EQ(scene.scene_pending, 0);
  EXPECT_EQ(stats.health, 37);
  EXPECT_EQ(stats.score, 1200);
  EXPECT_EQ(stats.keys, 2);
  EXPECT_EQ(options.current_weapon, 2);
  EXPECT_EQ(options.weapons_enabled, 0);
}

TEST_F(DefaultLevelTest, StopsScenePlaybackAndForgetsLastCell) {
  // Playback, subtitle, fade and wait are all made to look active, so each expected value below
  // has to come from the builder.
  scene.scene_playing = 1;
  scene.subtitle_index = 3;
  scene.subtitle_end = 90;
  scene.fade_level = 10;
  scene.scene_wait = 4;
  scene.camera_move.duration = 60;
  scene.camera_turn.duration = 30;
  scene.fade_ramp.duration = 20;
  // 33 is cell (1, 1). It differs both from -1 and from the start cell 2 * 32 + 2 = 66, so a
  // failure tells whether last_cell was left alone or was cleared before the scene stop instead of
  // after it.
  world.last_cell = 33;
  build_default_level();
  EXPECT_EQ(scene.scene_playing, 0);
  // No subtitle is -1 and not 0, because 0 is the index of the first text.
  EXPECT_EQ(scene.subtitle_index, -1);
  EXPECT_EQ(scene.subtitle_end, 0);
  EXPECT_EQ(scene.fade_level, 0);
  EXPECT_EQ(scene.scene_wait, 0);
  EXPECT_EQ(scene.camera_move.duration, 0);
  EXPECT_EQ(scene.camera_turn.duration, 0);
  EXPECT_EQ(scene.fade_ramp.duration, 0);
  // Stopping the scene records the player's cell (66); the level then clears it.
  EXPECT_EQ(world.last_cell, -1);
}

TEST_F(DefaultLevelTest, ResetsLightSettingsSlotsAndLightmap) {
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  lights.ambient_level = 99;
  lights.flashlight_on = 0;
  lights.flashlight_range = 10;
  lights.light_clock = 77;
  // One low and one high slot are made dirty, so a reset that covers just the first few slots is
  // caught.
  lights.light_slots[3].radius = 200;
  lights.light_slots[15].intensity = 50;
  for (uint32_t& cell : lights.lightmap) cell = 0x123456;
  build_default_level();
  EXPECT_EQ(lights.light_mode, 0);
  EXPECT_EQ(lights.ambient_level, 40);
  EXPECT_EQ(lights.flashlight_on, 1);
  EXPECT_EQ(lights.flashlight_range, 384);
  EXPECT_EQ(lights.flashlight_intensity, 240);
  EXPECT_EQ(lights.flashlight_cone, 45);
  EXPECT_EQ(lights.light_clock, 0u);
  EXPECT_EQ(lights.light_slots[3].radius, 0);
  EXPECT_EQ(lights.light_slots[15].intensity, 0);
  // The lightmap has one entry per cell, 32 * 32 = 1024. The assertion ends the test at the first
  // wrong entry, which avoids a thousand messages for one fault.
  for (int32_t i = 0; i < 1024; ++i) {
    ASSERT_EQ(lights.lightmap[i], LIGHTMAP_DEFAULT) << "lightmap cell " << i;
  }
}

}  // namespace
