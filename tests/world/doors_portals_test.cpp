// Doors and portals in-process: the cell in front, the door toggle and its toasts, the
// prompt query, the walk-in test with its last cell, portal activation while a change
// runs, and what a failed or successful destination load leaves behind.
#include "world/doors_portals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "hud/toast.h"
#include "level/level_file.h"
#include "math/angle_tables.h"
#include "math/cp1251.h"
#include "state/input_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"
#include "world/player_movement.h"

namespace {

void write_asset(const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories("assets");
  write_file("assets/" + name, bytes);
}

class DoorsPortals : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
  }
  void TearDown() override { reset_engine_for_test(); }
  TempDir dir;

  void place(int32_t x, int32_t y, int32_t angle) {
    player.x = x;
    player.y = y;
    player.angle = angle;
  }
  // One player step with these held keys.
  void step(bool forward, bool use = false, bool backward = false) {
    input.move_forward = forward;
    input.move_backward = backward;
    input.use_pressed = use;
    update_player();
  }
  // Loads a level built here as the running level.
  void start_in(const LevelBuilder& level, const std::string& name = "a.dat") {
    write_asset(name, level.bytes());
    ASSERT_EQ(load_level(name.c_str(), -1, -1, 0), 1);
  }
};

TEST_F(DoorsPortals, TheCellInFrontHoldsThePoint60UnitsAhead) {
  struct Case {
    int32_t x, y, angle;
    int32_t column, row;
  };
  // clang-format off
  const Case cases[] = {
      {100, 96, 0, 2, 1},      // (100 + 60) >> 6
      {100, 96, 256, 0, 1},    // (100 - 60) >> 6
      {96, 100, 128, 1, 2},
      {96, 100, 384, 1, 0},
      {100, 100, 64, 2, 2},    // 60 * 0.7071 = 42.4 floors to 42: 142 >> 6
      {106, 106, 320, 0, 0},   // -42.4 floors to -43: 63 >> 6 (truncating would give 1)
      {100, 96, 512, 2, 1},    // the angle is masked
      {20, 20, 256, -1, 0},    // -40 >> 6 is -1: outside the grid
  };
  // clang-format on
  for (const Case& c : cases) {
    place(c.x, c.y, c.angle);
    int32_t column = 99, row = 99;
    cell_in_front(&column, &row);
    EXPECT_EQ(column, c.column) << c.x << " " << c.angle;
    EXPECT_EQ(row, c.row) << c.x << " " << c.angle;
  }
}

TEST_F(DoorsPortals, UseOpensAndClosesTheDoorInFrontWithItsToast) {
  set_tile(2, 1, TILE_DOOR_CLOSED);
  place(100, 96, 0);
  use_action();
  EXPECT_EQ(tile_at(2, 1), TILE_DOOR_OPEN);
  EXPECT_STREQ(toast.toast_text, cp1251("ДВЕРЬ ОТКРЫТА"));
  EXPECT_EQ(toast.toast_timer, 50);
  EXPECT_EQ(toast.toast_colour, 0x00FF00);
  use_action();
  EXPECT_EQ(tile_at(2, 1), TILE_DOOR_CLOSED);
  EXPECT_STREQ(toast.toast_text, cp1251("ДВЕРЬ ЗАКРЫТА"));
  EXPECT_EQ(toast.toast_timer, 50);
  EXPECT_EQ(toast.toast_colour, 0xFFFF00);
  // A wall in front: nothing changes, no toast.
  show_toast("", 0, 0);
  set_tile(2, 1, 3);
  use_action();
  EXPECT_EQ(tile_at(2, 1), 3);
  EXPECT_EQ(toast.toast_timer, 0);
  EXPECT_EQ(world.movement_blocked, 0);
}

TEST_F(DoorsPortals, ThePromptNamesWhatUseWouldActOn) {
  LevelBuilder level;
  level.tile(3, 2, TILE_DOOR_CLOSED)
      .tile(3, 4, TILE_DOOR_OPEN)
      .tile(3, 6, TILE_PORTAL)
      .tile(3, 10, TILE_DOOR_OPEN)
      .tile(3, 12, 7)
      .tile(3, 14, TILE_GLASS)
      .portal(3, 6, "b.dat", 1, 1)
      .portal(3, 8, "b.dat", 1, 1)    // a portal on an empty cell
      .portal(3, 10, "b.dat", 1, 1);  // a portal in an open door
  start_in(level);
  struct Case {
    const char* what;
    int32_t row;
    int32_t prompt;
  };
  // clang-format off
  const Case cases[] = {
      {"closed door", 2, USE_PROMPT_DOOR},       {"open door", 4, USE_PROMPT_DOOR},
      {"portal cell", 6, USE_PROMPT_PORTAL},     {"portal on empty", 8, USE_PROMPT_PORTAL},
      {"portal in a door", 10, USE_PROMPT_DOOR}, {"wall", 12, USE_PROMPT_NONE},
      {"glass", 14, USE_PROMPT_NONE},            {"empty", 16, USE_PROMPT_NONE},
  };
  // clang-format on
  for (const Case& c : cases) {
    place(160, c.row * 64 + 32, 0);  // (160 + 60) >> 6 = column 3
    EXPECT_EQ(use_prompt(), c.prompt) << c.what;
  }
  // A code-10 cell shows the portal prompt even without a record (the loader refuses
  // such a level, but the query looks at the code first).
  set_tile(3, 16, TILE_PORTAL);
  place(160, 16 * 64 + 32, 0);
  EXPECT_EQ(use_prompt(), USE_PROMPT_PORTAL);
}

TEST_F(DoorsPortals, UseOnAPortalInAnOpenDoorWorksTheDoorWalkingInFiresIt) {
  LevelBuilder level;
  level.tile(3, 2, TILE_DOOR_OPEN).portal(3, 2, "missing.dat", 1, 1);
  start_in(level);
  place(160, 160, 0);
  step(false, true);
  EXPECT_EQ(tile_at(3, 2), TILE_DOOR_CLOSED);
  EXPECT_EQ(world.load_error_timer, 0);
  EXPECT_EQ(world.pending_level_name[0], 0);  // nothing was activated
  step(false, true);
  EXPECT_EQ(tile_at(3, 2), TILE_DOOR_OPEN);
  // Walk in: x reaches 192, column 3, in the 11th frame.
  place(160, 160, 0);
  for (int frame = 1; frame <= 11; ++frame) {
    step(true);
    EXPECT_EQ(world.load_error_timer, frame < 11 ? 0 : LOAD_ERROR_FRAMES) << frame;
  }
  EXPECT_EQ(player.x, 193);
  EXPECT_STREQ(world.pending_level_name, "missing.dat");
}

TEST_F(DoorsPortals, AWalkInPortalFiresOnEnteringItsCellOnlyOnce) {
  // The destination is missing, so every firing shows as a fresh error timer.
  LevelBuilder level;
  level.tile(3, 2, TILE_PORTAL).portal(3, 2, "missing.dat", 1, 1);
  start_in(level);
  EXPECT_EQ(world.last_cell, 2 * 32 + 2);  // the spawn cell
  place(180, 160, 0);
  int fired = 0;
  auto walk = [&](int frames, bool forward) {
    for (int i = 0; i < frames; ++i) {
      world.load_error_timer = 0;
      step(forward, false, !forward);
      fired += world.load_error_timer == LOAD_ERROR_FRAMES;
    }
  };
  walk(4, true);  // 183, 186, 189, 192: in at the fourth
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(player.x, 192);
  EXPECT_EQ(world.last_cell, 2 * 32 + 3);
  walk(10, true);  // walking on inside the cell
  walk(5, false);  // 222 back to 207: still inside
  EXPECT_EQ(fired, 1);
  walk(6, false);  // out at 189
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(world.last_cell, 2 * 32 + 2);
  walk(2, true);  // 192 again
  EXPECT_EQ(fired, 2);
}

TEST_F(DoorsPortals, ArrivingOnAPortalCellDoesNotFireIt) {
  LevelBuilder a;
  a.tile(3, 2, TILE_PORTAL).portal(3, 2, "b.dat", 5, 5, 0, 0);
  LevelBuilder b;
  b.tile(5, 5, TILE_PORTAL).tile(9, 9, 7).portal(5, 5, "a.dat", 2, 2, 0, 0);
  write_asset("b.dat", b.bytes());
  start_in(a);
  place(190, 160, 0);
  step(true);  // 193: into the portal, and at once into b.dat's portal cell (5, 5)
  EXPECT_EQ(tile_at(9, 9), 7);
  EXPECT_EQ(player.x, 5 * 64 + 32);
  EXPECT_EQ(world.last_cell, 5 * 32 + 5);
  for (int i = 0; i < 5; ++i) step(false);
  EXPECT_EQ(tile_at(9, 9), 7);  // still in b.dat
  // Step out of the cell (352 + 16 = 368 is still column 5: 11 steps to 385) and back.
  for (int i = 0; i < 11; ++i) step(true);
  EXPECT_EQ(player.x, 385);
  EXPECT_EQ(tile_at(9, 9), 7);
  step(false, false, true);     // 382: back in the portal cell
  EXPECT_EQ(tile_at(9, 9), 0);  // a.dat again
  EXPECT_EQ(player.x, 2 * 64 + 32);
}

TEST_F(DoorsPortals, ASecondActivationDuringAChangeIsIgnored) {
  activate_portal("b.dat", 4, 5, 128, 1);
  EXPECT_EQ(world.transition_state, TRANSITION_FADING_OUT);
  EXPECT_EQ(world.transition_fade, 1);
  EXPECT_EQ(world.movement_blocked, 1);
  for (int32_t state : {TRANSITION_FADING_OUT, TRANSITION_LOADING, TRANSITION_FADING_IN}) {
    world.transition_state = state;
    world.transition_fade = 7;
    world.movement_blocked = 0;
    activate_portal("c.dat", 9, 9, 0, 1);
    activate_portal("c.dat", 9, 9, 0, 0);
    EXPECT_STREQ(world.pending_level_name, "b.dat") << state;
    EXPECT_EQ(world.pending_x, 4);
    EXPECT_EQ(world.pending_y, 5);
    EXPECT_EQ(world.pending_angle, 128);
    EXPECT_EQ(world.transition_state, state);
    EXPECT_EQ(world.transition_fade, 7);
    EXPECT_EQ(world.movement_blocked, 0);
    EXPECT_EQ(world.load_error_timer, 0);  // no load was tried
  }
  // The walk-in test does not even look while a change runs: last_cell stays.
  world.portal_count = 1;
  world.portals[0] = PortalRecord{2, 2, "c.dat", 1, 1, 0, 0, 0};
  world.last_cell = 7;
  check_walk_in_portal();
  EXPECT_EQ(world.last_cell, 7);
}

TEST_F(DoorsPortals, ThePendingNameKeepsAtMost31Characters) {
  char field[PORTAL_NAME_SIZE];
  std::memset(field, 'n', sizeof field);  // 32 bytes without a NUL
  world.transition_state = 0;
  activate_portal(field, 1, 2, 3, 1);
  EXPECT_EQ(std::string(world.pending_level_name), std::string(31, 'n'));
  EXPECT_EQ(world.pending_level_name[31], 0);
}

// Everything a level load would replace, for comparing before and after a failed one.
struct LevelSnapshot {
  WorldState world_state;
  Player player_state;
  SceneState scene_state;
  LightState light_state;
  static LevelSnapshot take() {
    LevelSnapshot s{world, player, scene, lights};
    // The fields a failed change is expected to write.
    s.world_state.load_error_timer = 0;
    std::memset(s.world_state.pending_level_name, 0, PORTAL_NAME_SIZE);
    s.world_state.pending_x = s.world_state.pending_y = s.world_state.pending_angle = 0;
    s.world_state.movement_blocked = 0;
    return s;
  }
  bool operator==(const LevelSnapshot& o) const {
    return std::memcmp(&world_state, &o.world_state, sizeof world_state) == 0 &&
           std::memcmp(&player_state, &o.player_state, sizeof player_state) == 0 &&
           std::memcmp(&scene_state, &o.scene_state, sizeof scene_state) == 0 &&
           std::memcmp(&light_state, &o.light_state, sizeof light_state) == 0;
  }
};

TEST_F(DoorsPortals, AFailedDestinationChangesNothingButTheErrorLine) {
  LevelBuilder b;
  b.tile(5, 5, 7);
  const std::string good = b.bytes();
  std::string bad_version = good;
  LevelBuilder::set16(bad_version, LEVEL_AT_VERSION, 6);
  write_asset("short.dat", good.substr(0, good.size() - 1));
  write_asset("long.dat", good + "x");
  write_asset("version6.dat", bad_version);
  write_asset("walled.dat", good);  // arriving on (5, 5), a wall
  write_asset("good.dat", good);

  LevelBuilder a;
  a.tile(9, 9, TILE_DOOR_OPEN).entity(300, 400, 12).text("t").event(0, SCENE_END);
  a.light(100, 100, 200, 150);
  a.light_config.light_mode = 2;
  start_in(a);
  set_tile(9, 9, TILE_DOOR_CLOSED);  // a change made in play must survive too
  place(555, 666, 77);
  world.last_cell = 123;

  struct Case {
    const char* name;
    int32_t x, y;
  };
  const Case cases[] = {
      {"missing.dat", 1, 1},  {"short.dat", 1, 1},  {"long.dat", 1, 1},
      {"version6.dat", 1, 1}, {"walled.dat", 5, 5}, {"good.dat", 32, 1},
  };
  for (const Case& c : cases) {
    const LevelSnapshot before = LevelSnapshot::take();
    world.load_error_timer = 0;
    activate_portal(c.name, c.x, c.y, 0, 0);
    EXPECT_EQ(world.load_error_timer, LOAD_ERROR_FRAMES) << c.name;
    EXPECT_EQ(world.movement_blocked, 1) << c.name;
    EXPECT_TRUE(LevelSnapshot::take() == before) << c.name;
  }
  // A later successful load clears the line at once.
  activate_portal("good.dat", 1, 1, 0, 0);
  EXPECT_EQ(world.load_error_timer, 0);
  EXPECT_EQ(tile_at(5, 5), 7);
  EXPECT_EQ(player.x, 96);
}

TEST_F(DoorsPortals, APortalWithoutFadeLoadsInsideTheStepThatUsedIt) {
  LevelBuilder a;
  a.tile(3, 2, TILE_PORTAL).portal(3, 2, "b.dat", 6, 7, 128, 0);
  LevelBuilder b;
  b.tile(9, 9, 7);
  write_asset("b.dat", b.bytes());
  start_in(a);
  place(160, 160, 0);
  step(true, true);  // use and walk in the same frame
  EXPECT_EQ(tile_at(9, 9), 7);
  EXPECT_EQ(player.x, 6 * 64 + 32);  // placed, and not moved on
  EXPECT_EQ(player.y, 7 * 64 + 32);
  EXPECT_EQ(player.angle, 128);
  EXPECT_EQ(world.movement_blocked, 1);
  EXPECT_EQ(world.transition_state, TRANSITION_IDLE);
  EXPECT_EQ(world.last_cell, 7 * 32 + 6);
  step(true);
  EXPECT_EQ(player.y, 7 * 64 + 35);
  EXPECT_EQ(world.movement_blocked, 0);
}

}  // namespace
