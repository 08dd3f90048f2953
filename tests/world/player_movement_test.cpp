// The player step in-process: per-frame motion with the floored direction products, the
// single collision probe per axis and sliding, what each tile code does to the player, the
// door closed on the player, and the early stops that leave movement_blocked set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "level/level_file.h"
#include "math/angle_tables.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "world/doors_portals.h"
#include "world/player_movement.h"

namespace {

class PlayerStep : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
  }
  void TearDown() override { reset_engine_for_test(); }

  // The held keys of one frame, as sampling leaves them.
  struct Keys {
    bool forward = false, backward = false, left = false, right = false;
    bool turn_left = false, turn_right = false, run = false, use = false;
  };
  void step(const Keys& k) {
    input.move_forward = k.forward;
    input.move_backward = k.backward;
    input.strafe_left = k.left;
    input.strafe_right = k.right;
    input.turn_left = k.turn_left;
    input.turn_right = k.turn_right;
    input.run_held = k.run;
    input.use_pressed = k.use;
    update_player();
  }
  void place(int32_t x, int32_t y, int32_t angle) {
    player.x = x;
    player.y = y;
    player.angle = angle;
  }
};

TEST_F(PlayerStep, OneFrameMovesByTheFlooredSumOfTheHeldDirections) {
  // cos and sin of angle 64 are 0.7071 (46341/65536): 3 * 0.7071 = 2.12 floors to 2, and
  // at angle 320 -2.12 floors to -3; walking back negates the floored forward step.
  struct Case {
    const char* what;
    int32_t angle;
    Keys keys;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {"walk east", 0, {.forward = true}, 3, 0},
      {"run east", 0, {.forward = true, .run = true}, 6, 0},
      {"walk south", 128, {.forward = true}, 0, 3},
      {"walk at 64", 64, {.forward = true}, 2, 2},
      {"walk at 320", 320, {.forward = true}, -3, -3},
      {"run at 64", 64, {.forward = true, .run = true}, 4, 4},
      {"run at 320", 320, {.forward = true, .run = true}, -5, -5},
      {"back at 64", 64, {.backward = true}, -2, -2},
      {"back at 320", 320, {.backward = true}, 3, 3},
      {"strafe left at 0", 0, {.left = true}, 0, -3},
      {"strafe right at 0", 0, {.right = true}, 0, 3},
      {"strafe right at 192", 192, {.right = true}, -3, -3},
      {"forward and back", 64, {.forward = true, .backward = true}, 0, 0},
      {"left and right", 0, {.left = true, .right = true}, 0, 0},
      {"forward and right at 0", 0, {.forward = true, .right = true}, 3, 3},
      {"run forward and left at 0", 0, {.forward = true, .left = true, .run = true}, 6, -6},
  };
  for (const Case& c : cases) {
    world = WorldState{};
    place(640, 640, c.angle);
    step(c.keys);
    EXPECT_EQ(player.x - 640, c.dx) << c.what;
    EXPECT_EQ(player.y - 640, c.dy) << c.what;
    EXPECT_EQ(player.angle, c.angle) << c.what;
    EXPECT_EQ(world.movement_blocked, 0) << c.what;
  }
}

TEST_F(PlayerStep, TurningWrapsAndBothTurnKeysCancel) {
  struct Case {
    int32_t from;
    Keys keys;
    int32_t to;
  };
  const Case cases[] = {
      {0, {.turn_left = true}, 508},
      {510, {.turn_right = true}, 2},
      {100, {.turn_left = true, .turn_right = true}, 100},
  };
  for (const Case& c : cases) {
    place(640, 640, c.from);
    step(c.keys);
    EXPECT_EQ(player.angle, c.to) << c.from;
  }
  // The step moves along the angle after turning: 0 - 4 = 508 has cos 0.9988, sin -0.049.
  place(640, 640, 0);
  step({.forward = true, .turn_left = true});
  EXPECT_EQ(player.x, 642);  // 3 * 0.9988 = 2.996 floors to 2
  EXPECT_EQ(player.y, 639);  // 3 * -0.049 floors to -1
}

TEST_F(PlayerStep, WalkStopsOneProbeShortOfWall) {
  // Column 2 of row 1 is a wall; the probe 16 ahead enters it once x passes 111.
  set_tile(2, 1, 1);
  place(100, 96, 0);
  const int32_t expected[] = {103, 106, 109, 109, 109};
  for (int32_t x : expected) {
    step({.forward = true});
    EXPECT_EQ(player.x, x);
    EXPECT_EQ(player.y, 96);
  }
}

TEST_F(PlayerStep, ABlockedAxisDoesNotStopTheOther) {
  // Walls east (column 2) and south (row 2) of the cell (1, 1).
  for (int32_t r = 0; r < 4; ++r) set_tile(2, r, 1);
  for (int32_t c = 0; c < 2; ++c) set_tile(c, 2, 1);
  struct Case {
    const char* what;
    int32_t x, y, angle;
    int32_t to_x, to_y;
  };
  const Case cases[] = {
      // x blocked (112 + 16 = 128 is column 2), y slides on.
      {"slide south along the east wall", 110, 96, 64, 110, 98},
      // x moves (98 + 16 = 114 is column 1), y blocked (112 + 16 = 128 is row 2).
      {"slide east along the south wall", 96, 110, 64, 98, 110},
      // The y probe stands in the column that x reached this frame.
      {"both blocked in the corner", 110, 110, 64, 110, 110},
      // Only the axis of motion is probed: the corner cell (2, 2) diagonally ahead of the
      // centre's column and row is not tested.
      {"backing away from both", 110, 110, 320, 107, 107},
  };
  for (const Case& c : cases) {
    place(c.x, c.y, c.angle);
    step({.forward = true});
    EXPECT_EQ(player.x, c.to_x) << c.what;
    EXPECT_EQ(player.y, c.to_y) << c.what;
  }
  // The y probe stands in the column x has just moved into: from (126, 110) x reaches 128,
  // column 2, whose row 2 is a wall, although row 2 of the old column 1 is free.
  world = WorldState{};
  set_tile(2, 2, 1);
  place(126, 110, 64);
  step({.forward = true});
  EXPECT_EQ(player.x, 128);
  EXPECT_EQ(player.y, 110);
}

TEST_F(PlayerStep, WhatEachTileCodeDoesToThePlayer) {
  // The probe of a step from x = 109 to 112 lands at 128, in column 2.
  for (int32_t code = 0; code <= 15; ++code) {
    world = WorldState{};
    set_tile(2, 1, static_cast<uint8_t>(code));
    place(109, 96, 0);
    step({.forward = true});
    const bool passes = code == 0 || code == 6 || code == 10;
    EXPECT_EQ(player.x, passes ? 112 : 109) << "code " << code;
  }
}

TEST_F(PlayerStep, TheOutsideOfTheGridStopsThePlayerOnEverySide) {
  // An empty grid without border walls: everything outside reads as a wall.
  struct Case {
    const char* what;
    int32_t x, y, angle;
    int32_t to_x, to_y;
  };
  // clang-format off
  const Case cases[] = {
      {"east edge", 2029, 1000, 0, 2029, 1000},   // 2032 + 16 = 2048 is column 32
      {"west edge", 18, 1000, 256, 18, 1000},     // 15 - 16 = -1 is column -1
      {"south edge", 1000, 2029, 128, 1000, 2029},
      {"north edge", 1000, 18, 384, 1000, 18},
      {"east, one short", 2028, 1000, 0, 2031, 1000},  // 2031 + 16 = 2047 still inside
  };
  // clang-format on
  for (const Case& c : cases) {
    place(c.x, c.y, c.angle);
    step({.forward = true});
    EXPECT_EQ(player.x, c.to_x) << c.what;
    EXPECT_EQ(player.y, c.to_y) << c.what;
  }
}

TEST_F(PlayerStep, ADoorClosedOnThePlayerLetsItBackOutButNotGoDeeper) {
  // The player stands 2 units inside the open door cell (2, 1), facing east: the point 60
  // ahead is 190, still column 2, so use closes the door on the player.
  set_tile(2, 1, TILE_DOOR_OPEN);
  place(130, 96, 0);
  step({.use = true});
  EXPECT_EQ(tile_at(2, 1), TILE_DOOR_CLOSED);
  EXPECT_EQ(player.x, 130);
  step({.forward = true});
  EXPECT_EQ(player.x, 130);  // probe 133 + 16 = 149 is inside the closed door
  step({.backward = true});
  EXPECT_EQ(player.x, 127);  // probe 127 - 16 = 111 is column 1
  // Using and walking in one frame: the door opens first, then the step goes through.
  place(109, 96, 0);
  step({.forward = true, .use = true});
  EXPECT_EQ(tile_at(2, 1), TILE_DOOR_OPEN);
  EXPECT_EQ(player.x, 112);
  EXPECT_EQ(world.movement_blocked, 0);
}

TEST_F(PlayerStep, StopsEarlyWithMovementBlockedWhilePausedDeadOrChangingLevel) {
  struct Case {
    const char* what;
    int32_t paused, dead, transition_state;
  };
  const Case cases[] = {
      {"paused", 1, 0, 0},
      {"dead", 0, 1, 0},
      {"fading out", 0, 0, 1},
      {"fading in", 0, 0, 3},
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    set_tile(2, 1, TILE_DOOR_CLOSED);
    place(100, 96, 0);
    input.paused = c.paused;
    stats.dead = c.dead;
    world.transition_state = c.transition_state;
    step({.forward = true, .turn_right = true, .use = true});
    EXPECT_EQ(world.movement_blocked, 1) << c.what;
    EXPECT_EQ(player.x, 100) << c.what;
    EXPECT_EQ(player.angle, 0) << c.what;
    EXPECT_EQ(tile_at(2, 1), TILE_DOOR_CLOSED) << c.what;  // no use either
  }
}

TEST_F(PlayerStep, AScenePlayingTakesTheWholeStep) {
  // A scene that waits 100 frames; the player stands on a portal cell it has not yet seen,
  // with W held and C pressed.
  scene.scene_events[0] = SceneEvent{0, SCENE_WAIT, 0, 100, 0, 0};
  scene.scene_events[1] = SceneEvent{0, SCENE_END, 0, 0, 0, 0};
  scene.scene_event_count = 2;
  set_tile(2, 2, TILE_PORTAL);
  world.portals[0] = PortalRecord{2, 2, "b.dat", 1, 1, 0, 1, 0};
  world.portal_count = 1;
  place(160, 160, 0);
  input.scene_pressed = 1;
  for (int frame = 1; frame <= 3; ++frame) {
    step({.forward = true, .turn_right = true, .use = true});
    EXPECT_EQ(scene.scene_playing, 1) << frame;
    EXPECT_EQ(scene.scene_clock, frame) << "C again does not restart it, frame " << frame;
    EXPECT_EQ(player.x, 160) << frame;
    EXPECT_EQ(player.angle, 0) << frame;
    EXPECT_EQ(world.movement_blocked, 1) << frame;
    EXPECT_EQ(world.transition_state, 0) << "no walk-in test, frame " << frame;
  }
  // Tab stops it; the step still ends there, and the portal under the camera is taken as
  // seen, so it does not fire once the player may move again.
  input.scene_pressed = 0;
  input.skip_pressed = 1;
  step({.forward = true});
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(player.x, 160);
  EXPECT_EQ(world.movement_blocked, 1);
  input.skip_pressed = 0;
  step({.forward = true});
  EXPECT_EQ(player.x, 163);
  EXPECT_EQ(world.transition_state, 0);
  EXPECT_EQ(world.movement_blocked, 0);

  // An auto-start request starts the scene in the next step; C in a level without a
  // scene does nothing and the player walks.
  scene.scene_pending = 1;
  step({.forward = true});
  EXPECT_EQ(scene.scene_playing, 1);
  EXPECT_EQ(player.x, 163);
  scene = SceneState{};
  input.scene_pressed = 1;
  step({.forward = true});
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(player.x, 166);
}

TEST_F(PlayerStep, TheWalkInTestRunsOnlyWhenTheWorldIsNotFrozen) {
  // The player stands in a fading portal's cell (2, 2) that the walk-in test has not seen;
  // in front, (3, 2), a portal without fade to a missing level.
  struct Case {
    const char* what;
    int32_t dead;
    bool use;
    bool fires;
  };
  const Case cases[] = {
      {"standing still", 0, false, true},
      {"dead", 1, false, false},
      {"using the portal in front", 0, true, false},
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    set_tile(2, 2, TILE_PORTAL);
    set_tile(3, 2, TILE_PORTAL);
    world.portals[0] = PortalRecord{2, 2, "b.dat", 1, 1, 0, 1, 0};
    world.portals[1] = PortalRecord{3, 2, "missing.dat", 1, 1, 0, 0, 0};
    world.portal_count = 2;
    stats.dead = c.dead;
    place(160, 160, 0);
    step({.use = c.use});
    EXPECT_EQ(world.transition_state, c.fires ? TRANSITION_FADING_OUT : 0) << c.what;
    EXPECT_EQ(world.last_cell, c.fires ? 2 * 32 + 2 : -1) << c.what;
    EXPECT_EQ(world.load_error_timer, c.use ? 180 : 0) << c.what;
  }
}

}  // namespace
