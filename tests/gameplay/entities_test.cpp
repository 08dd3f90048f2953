// The entity step in-process: behaviour words and the texture fallback, enemies that see,
// step one axis at a time and strike on a count of frames, pickups and their squares,
// switches, the frozen world, and the restart after death.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gameplay/entities.h"
#include "hud/toast.h"
#include "level/level_file.h"
#include "math/angle_tables.h"
#include "math/cp1251.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"

namespace {

// Drives the entity step directly on the engine's global state, with no binary and no demo. A test
// places records in the world, lets init_entity_states derive the per-entity states from them,
// then calls update_entities once per frame and reads the globals back. Records have to be added
// before init, and a timer or state set by hand has to come after it, because init rewrites those
// fields. The globals outlive a test, so the fixture resets them on both sides. Only the entity
// step runs here, so whatever the rest of a frame does, such as clearing key presses, is up to the
// test.
class EntityStep : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
    // 640 is 10 * 64, the low corner of cell (10, 10) and not its centre: one unit less on an axis
    // is already cell 9.
    player.x = 640;
    player.y = 640;
  }
  void TearDown() override { reset_engine_for_test(); }

  // Adds a record and returns its index; call init_entity_states after the last one.
  int32_t add(int32_t x, int32_t y, uint32_t texture, uint32_t behaviour = 0) {
    // Indexes follow the order of the add calls, and that is also the order in which the step
    // visits entities. Tests about who goes first depend on it.
    world.entities[world.entity_count] = EntityRecord{x, y, texture, 0x10000, 0, behaviour};
    return world.entity_count++;
  }
  // An enemy that sees the whole map, so sight never gets in the way of a test.
  int32_t add_enemy(int32_t x, int32_t y) { return add(x, y, 13, KIND_ENEMY | 40u << 24); }
};

// The word holds four unsigned bytes, lowest first: kind, health, speed, and sight in cells of 64
// units. A zero in one of the upper three means its default (100, 2, 384). So 0x04030201 is kind
// 1, health 2, speed 3, sight 4 * 64 = 256, while 0x05000001 keeps health 100 and speed 2 and sees
// 5 * 64 = 320.
TEST_F(EntityStep, InitDecodesTheBehaviourWordOrTakesTheKindFromTheTexture) {
  struct Case {
    uint32_t texture, behaviour;
    int32_t kind, health, speed, sight;
  };
  const Case cases[] = {
      {11, 0, KIND_BARREL, 100, 2, 384},
      {13, 0, KIND_ENEMY, 100, 2, 384},
      {14, 0, KIND_MEDKIT, 100, 2, 384},
      {15, 0, KIND_AMMO_PACK, 100, 2, 384},
      {12, 0, KIND_DECORATION, 100, 2, 384},
      {10, 0, KIND_DECORATION, 100, 2, 384},
      // A non-zero word always sets the kind from byte 0, even 0 on an enemy texture.
      {13, 0x00000100, KIND_DECORATION, 1, 2, 384},
      {3, 0x05000001, KIND_ENEMY, 100, 2, 320},
      {3, 0x04030201, KIND_ENEMY, 2, 3, 256},
      {13, 0xFFFFFF05, KIND_SWITCH, 255, 255, 255 * 64},
      {14, 0x00000004, KIND_KEY, 100, 2, 384},
      {2, 0x000000FE, 0xFE, 100, 2, 384},
  };
  for (const Case& c : cases) add(100, 100, c.texture, c.behaviour);
  // Entries past entity_count go back to the defaults too.
  entity_states.kind[20] = 7;
  entity_states.health[20] = 1;
  entity_states.state[20] = 3;
  entity_states.timer[20] = 9;
  // The twelve cases fill indexes 0 to 11, so 20 lies past the count. Its fields were given values
  // other than the defaults, so the checks at the end cannot pass on leftovers.
  init_entity_states();
  for (int32_t i = 0; i < world.entity_count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("texture " + std::to_string(c.texture) + " word " + std::to_string(c.behaviour));
    EXPECT_EQ(entity_states.kind[i], c.kind);
    EXPECT_EQ(entity_states.health[i], c.health);
    EXPECT_EQ(entity_states.speed[i], c.speed);
    EXPECT_EQ(entity_states.sight_range[i], c.sight);
    EXPECT_EQ(entity_states.state[i], 0);
    EXPECT_EQ(entity_states.timer[i], 0);
  }
  EXPECT_EQ(entity_states.kind[20], 0);
  EXPECT_EQ(entity_states.health[20], 100);
  EXPECT_EQ(entity_states.state[20], 0);
  EXPECT_EQ(entity_states.timer[20], 0);
}

// Each axis is decided by itself: a step of the speed, 2, towards the player if the gap exceeds
// 16, and only if the cell it leads into is free. A blocked axis leaves the other one free to
// move.
TEST_F(EntityStep, AnEnemyInSightStepsTowardsThePlayerOneAxisAtATime) {
  // Player at (640, 640), cell (10, 10). Walls at (13, 11) and (15, 10), a portal at
  // (9, 10) and an open door at (10, 8).
  struct Case {
    const char* what;
    int32_t x, y;
    uint32_t sight_cells;  // 0: the default 384
    int32_t new_x, new_y, state;
  };
  // The wall cases start one step from a cell border. From x = 897 in cell 14 a step leads to 895,
  // in cell 13, which is a wall in row 11, so x stays while y goes from 740 to 738. The portal
  // case has no gap in y, so nothing moves, yet the enemy still counts as chasing.
  const Case cases[] = {
      {"beyond sight stands and stays idle", 640, 640 + 385, 0, 640, 640 + 385, 0},
      {"exactly at the sight range chases", 640, 640 + 384, 0, 640, 640 + 382, 1},
      {"a sight of 5 cells is 320", 640 - 320, 640, 5, 640 - 318, 640, 1},
      {"16 off on an axis is no step on it", 640 + 16, 640 - 17, 0, 656, 625, 1},
      {"17 off is a step", 640 + 17, 640 - 16, 0, 655, 624, 1},
      {"a wall in x: slides along y", 14 * 64 + 1, 640 + 100, 0, 14 * 64 + 1, 738, 1},
      {"a wall in y: slides along x", 15 * 64 + 30, 11 * 64 + 1, 0, 988, 11 * 64 + 1, 1},
      {"a portal cell blocks", 8 * 64 + 62, 640, 0, 8 * 64 + 62, 640, 1},
      {"an open door passes", 11 * 64 + 1, 640 - 64 * 2, 0, 703, 514, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the world also zeroes entity_count, so the enemy of each case is index 0.
    world = WorldState{};
    // Tiles are stored row by row, 32 to a row: y * 32 + x, so this is cell (13, 11).
    world.tiles[11 * 32 + 13] = 1;
    world.tiles[10 * 32 + 15] = 1;
    world.tiles[10 * 32 + 9] = TILE_PORTAL;
    world.tiles[8 * 32 + 10] = TILE_DOOR_OPEN;
    add(c.x, c.y, 13, c.sight_cells == 0 ? 0 : (KIND_ENEMY | c.sight_cells << 24));
    init_entity_states();
    update_entities();
    EXPECT_EQ(world.entities[0].x, c.new_x);
    EXPECT_EQ(world.entities[0].y, c.new_y);
    EXPECT_EQ(entity_states.state[0], c.state);
  }
}

// The step would lead from x = 1 to -1. Integer division truncates -1 / 64 to 0, a free cell, so
// the outside has to be told apart before dividing. The y values are equal, which leaves x as the
// only axis that could move.
TEST_F(EntityStep, TheEnemyAtTheGridEdgeMeetsTheOutsideAsAWall) {
  const int32_t e = add_enemy(1, 100);
  init_entity_states();
  player.x = -200;  // only an in-process test can put the player out there
  player.y = 100;
  update_entities();
  EXPECT_EQ(world.entities[e].x, 1);
}

// Losing sight stops the movement but does not reset the state, so ENTITY_CHASING means the enemy
// has seen the player once, not that it is moving now.
TEST_F(EntityStep, AChasingEnemyStandsStillOutOfSightAndStaysChasing) {
  const int32_t e = add(640 + 300, 640, 13);
  init_entity_states();
  update_entities();
  EXPECT_EQ(entity_states.state[e], ENTITY_CHASING);
  EXPECT_EQ(world.entities[e].x, 938);
  player.x = 100;  // 838 away
  update_entities();
  EXPECT_EQ(world.entities[e].x, 938);
  EXPECT_EQ(entity_states.state[e], ENTITY_CHASING);
}

TEST_F(EntityStep, TheStrikeComesOnTheThirtyFifthFrameInReachAndTheCountIsKept) {
  const int32_t e = add_enemy(640 - 48, 640);
  init_entity_states();
  auto frame = [&] { update_entities(); };
  // The enemy steps closer every frame; the player keeps the gap by moving along.
  auto hold_gap = [&](int32_t gap) {
    player.x = world.entities[e].x + gap;
    player.y = world.entities[e].y;
  };
  // Reach is measured before the enemy's own step. It then closes 2 units, to 46, and the player
  // has to be moved back to 48 after each frame to stay on the boundary.
  hold_gap(48);  // d2 = 2304 exactly: counts
  for (int32_t n = 1; n <= 20; ++n) {
    frame();
    hold_gap(48);
  }
  EXPECT_EQ(entity_states.timer[e], 20);
  EXPECT_EQ(stats.health, 100);
  // d2 = 48^2 + 1: out of reach, the count stands.
  player.y = world.entities[e].y + 1;
  // Five frames at a squared distance of 2305 must neither add to the count nor clear it. If
  // leaving reach cleared it, the strike below would come 20 frames later.
  for (int32_t n = 0; n < 5; ++n) {
    frame();
    player.x = world.entities[e].x + 48;
    player.y = world.entities[e].y + 1;
  }
  EXPECT_EQ(entity_states.timer[e], 20);
  // A gap of 10 is inside the dead zone of 16, so the enemy stands still and the player needs no
  // more moving.
  hold_gap(10);
  for (int32_t n = 21; n <= 34; ++n) frame();
  EXPECT_EQ(entity_states.timer[e], 34);
  EXPECT_EQ(stats.health, 100);
  frame();
  EXPECT_EQ(entity_states.timer[e], 0);
  EXPECT_EQ(stats.health, 92);
  // Still 6 because the weapon step, which takes one off in a whole frame, does not run here.
  EXPECT_EQ(stats.damage_flash_timer, 6);
  for (int32_t n = 0; n < 35; ++n) frame();
  EXPECT_EQ(stats.health, 84);
  EXPECT_EQ(stats.dead, 0);
}

TEST_F(EntityStep, TheHitFromFiveToZeroKillsAndEndsTheUpdateOfLaterEntities) {
  const int32_t first = add_enemy(640, 640);
  const int32_t killer = add_enemy(640, 640);
  const int32_t later = add_enemy(640 + 300, 640);
  const int32_t ammo = add(640, 640, 15);
  init_entity_states();
  // With 34 frames counted, the killer strikes in the very next update, while the first enemy only
  // goes from 10 to 11.
  entity_states.timer[first] = 10;
  entity_states.timer[killer] = 34;
  stats.health = 5;
  update_entities();
  // A strike takes 8, and health stops at 0 instead of going to -3.
  EXPECT_EQ(stats.health, 0);
  EXPECT_EQ(stats.dead, 1);
  EXPECT_EQ(entity_states.timer[first], 11);      // before the killer: processed
  EXPECT_EQ(world.entities[later].x, 640 + 300);  // after it: not
  EXPECT_EQ(world.entities[ammo].texture, 15u);
  // The pack lies on the player and would have made this 70, had the loop gone on past the death.
  EXPECT_EQ(stats.ammo, 50);
  // Dead, the world stands: nothing counts or moves any more.
  update_entities();
  EXPECT_EQ(entity_states.timer[first], 11);
  EXPECT_EQ(world.entities[later].x, 640 + 300);
}

// An item is taken when both offsets are below 32 in size. The area is a square: (31, -31) is
// about 44 away and still counts. A medkit stays in place at full health, but an ammo pack is
// taken and scored even at 99, where it adds nothing.
TEST_F(EntityStep, ItemsAreTakenInsideTheirSquareWithTheirEffectScoreAndToast) {
  struct Case {
    const char* what;
    uint32_t texture, behaviour;
    int32_t dx, dy, health, ammo;
    bool taken;
    int32_t new_health, new_ammo, score, keys;
    const char* toast;  // UTF-8
    int32_t frames, colour;
  };
  // clang-format off
  const Case cases[] = {
      {"medkit at 31", 14, 0, 31, -31, 60, 50, true, 85, 50, 25, 0, "АПТЕЧКА +25 ЗДОРОВЬЯ", 75, 0x00FF00},
      {"medkit up to the cap", 14, 0, 0, 0, 90, 50, true, 100, 50, 25, 0, "АПТЕЧКА +25 ЗДОРОВЬЯ", 75, 0x00FF00},
      {"medkit at 32 on x", 14, 0, 32, 0, 60, 50, false, 60, 50, 0, 0, "", 0, 0},
      {"medkit at -32 on y", 14, 0, 0, -32, 60, 50, false, 60, 50, 0, 0, "", 0, 0},
      {"medkit at full health", 14, 0, 0, 0, 100, 50, false, 100, 50, 0, 0, "", 0, 0},
      {"ammo pack", 15, 0, 10, 10, 100, 50, true, 100, 70, 10, 0, "БОЕПРИПАСЫ +20 ПАТРОНОВ", 75, 0xFFFF00},
      {"ammo pack at full ammo", 15, 0, 0, 0, 100, 99, true, 100, 99, 10, 0, "БОЕПРИПАСЫ +20 ПАТРОНОВ", 75, 0xFFFF00},
      {"ammo pack near the cap", 15, 0, 0, 0, 100, 90, true, 100, 99, 10, 0, "БОЕПРИПАСЫ +20 ПАТРОНОВ", 75, 0xFFFF00},
      {"key", 6, KIND_KEY, -31, 31, 100, 50, true, 100, 50, 50, 1, "ПОЛУЧЕН КЛЮЧ", 90, 0x00FFFF},
      {"key at 32", 6, KIND_KEY, -32, 0, 100, 50, false, 100, 50, 0, 0, "", 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world = WorldState{};
    stats = PlayerStats{};
    toast = ToastState{};
    stats.health = c.health;
    stats.ammo = c.ammo;
    const int32_t i = add(player.x - c.dx, player.y - c.dy, c.texture, c.behaviour);
    init_entity_states();
    // Read after init, which sets it; an item that is not taken must keep this kind.
    const int32_t kind = entity_states.kind[i];
    update_entities();
    EXPECT_EQ(world.entities[i].texture, c.taken ? 0u : c.texture);
    EXPECT_EQ(entity_states.kind[i], c.taken ? KIND_DECORATION : kind);
    EXPECT_EQ(stats.health, c.new_health);
    EXPECT_EQ(stats.ammo, c.new_ammo);
    EXPECT_EQ(stats.score, c.score);
    EXPECT_EQ(stats.keys, c.keys);
    char utf8[128];
    // The toast is stored in CP1251 and the expected texts are UTF-8, where a Cyrillic letter
    // takes two bytes. The longest text here needs 41 bytes and the terminator.
    cp1251_to_utf8(toast.toast_text, utf8, sizeof utf8);
    EXPECT_STREQ(utf8, c.toast);
    EXPECT_EQ(toast.toast_timer, c.frames);
    EXPECT_EQ(toast.toast_colour, c.colour);
    // A taken item is gone for good: a second frame gives nothing more.
    update_entities();
    EXPECT_EQ(stats.score, c.score);
  }
}

// Reach is a square again, with both offsets below 48. The second switch is right under the
// player, yet the first wins because table order decides, not distance.
TEST_F(EntityStep, OnePressTogglesOnlyTheFirstSwitchWithinReach) {
  const uint32_t sw = KIND_SWITCH;
  const int32_t beyond = add(player.x + 48, player.y, 12, sw);  // 48 is out of reach
  const int32_t first = add(player.x + 47, player.y - 47, 12, sw);
  const int32_t second = add(player.x, player.y, 12, sw);
  init_entity_states();
  input.use_pressed = 1;
  update_entities();
  EXPECT_EQ(entity_states.state[beyond], 0);
  EXPECT_EQ(entity_states.state[first], 1);
  EXPECT_EQ(entity_states.state[second], 0);
  EXPECT_EQ(input.use_pressed, 1);  // read, never written: the frame's end clears it
  char utf8[64];
  cp1251_to_utf8(toast.toast_text, utf8, sizeof utf8);
  EXPECT_STREQ(utf8, "ПЕРЕКЛЮЧАТЕЛЬ: ВКЛ");
  EXPECT_EQ(toast.toast_timer, 60);
  EXPECT_EQ(toast.toast_colour, 0x00FF00);

  input.use_pressed = 0;
  update_entities();  // no press: nothing toggles
  EXPECT_EQ(entity_states.state[first], 1);
  // The next press finds the same first switch and turns it back off; it does not move on to the
  // second.
  input.use_pressed = 1;
  update_entities();
  EXPECT_EQ(entity_states.state[first], 0);
  EXPECT_EQ(entity_states.state[second], 0);
  cp1251_to_utf8(toast.toast_text, utf8, sizeof utf8);
  EXPECT_STREQ(utf8, "ПЕРЕКЛЮЧАТЕЛЬ: ВЫКЛ");
  EXPECT_EQ(toast.toast_colour, 0xFFFF00);
}

TEST_F(EntityStep, NothingHappensWhileTheWorldIsFrozen) {
  const char* causes[] = {"movement_blocked", "scene_playing", "scene_pending", "transition",
                          "paused"};
  for (const char* cause : causes) {
    SCOPED_TRACE(cause);
    world = WorldState{};
    scene = SceneState{};
    input = InputState{};
    // In a running world this enemy would start chasing and the pack would be taken in one update,
    // so either one gives away a cause that fails to freeze.
    const int32_t enemy = add_enemy(player.x + 100, player.y);
    const int32_t ammo = add(player.x, player.y, 15);
    init_entity_states();
    const std::string c = cause;
    if (c == "movement_blocked") world.movement_blocked = 1;
    if (c == "scene_playing") scene.scene_playing = 1;
    if (c == "scene_pending") scene.scene_pending = 1;
    if (c == "transition") world.transition_state = 1;
    if (c == "paused") input.paused = 1;
    update_entities();
    EXPECT_EQ(world.entities[enemy].x, player.x + 100);
    EXPECT_EQ(entity_states.state[enemy], 0);
    EXPECT_EQ(world.entities[ammo].texture, 15u);
  }
}

// The timer that counts strike frames for a living enemy counts the frames of dying here. From
// 100, nineteen updates reach 119 with the body still there, and the twentieth removes it.
TEST_F(EntityStep, TheBodyOfADyingEnemyGoesAfterItsCountReaches120) {
  const int32_t e = add_enemy(player.x, player.y);
  init_entity_states();
  entity_states.state[e] = ENTITY_DYING;
  entity_states.timer[e] = 100;
  for (int32_t n = 0; n < 19; ++n) update_entities();
  EXPECT_EQ(world.entities[e].texture, 13u);
  EXPECT_EQ(stats.health, 100);  // a dying enemy neither moves nor strikes
  update_entities();
  EXPECT_EQ(entity_states.timer[e], 120);
  EXPECT_EQ(world.entities[e].texture, 0u);
}

TEST_F(EntityStep, RestartOnlyWhenDeadReloadsTheStartLevelAndKeepsScoreAndKeys) {
  // The level is read from a relative path, so the test needs a working directory of its own.
  TempDir dir;
  std::filesystem::create_directories("assets");
  LevelBuilder level;
  level.spawn_x = 5;
  level.spawn_y = 6;
  level.entity(100, 100, 14).entity(300, 300, 13);
  write_file("assets/map.dat", level.bytes());
  ASSERT_EQ(load_start_level(), 1);
  world.entities[0].texture = 0;  // the medkit was taken
  entity_states.state[1] = ENTITY_DYING;

  stats.health = 40;
  stats.ammo = 7;
  stats.score = 1234;
  stats.keys = 2;
  input.restart_pressed = 1;  // alive: no restart
  update_entities();
  EXPECT_EQ(world.entities[0].texture, 0u);
  EXPECT_EQ(stats.health, 40);

  stats.health = 0;
  stats.dead = 1;
  stats.damage_flash_timer = 6;
  player.x = 900;
  input.restart_pressed = 0;  // dead without R: nothing
  update_entities();
  EXPECT_EQ(stats.dead, 1);
  EXPECT_EQ(player.x, 900);

  input.restart_pressed = 1;
  update_entities();
  EXPECT_EQ(stats.dead, 0);
  EXPECT_EQ(stats.health, 100);
  EXPECT_EQ(stats.ammo, 50);
  EXPECT_EQ(stats.damage_flash_timer, 0);
  EXPECT_EQ(stats.score, 1234);
  EXPECT_EQ(stats.keys, 2);
  EXPECT_EQ(player.x, 5 * 64 + 32);
  EXPECT_EQ(player.y, 6 * 64 + 32);
  EXPECT_EQ(world.entities[0].texture, 14u);
  EXPECT_EQ(entity_states.kind[0], KIND_MEDKIT);
  // The enemy stands about 127 from the spawn, well within its sight of 384. State 0 therefore
  // also shows that the entities are not stepped in the frame of the restart.
  EXPECT_EQ(entity_states.state[1], 0);
  EXPECT_EQ(entity_states.kind[1], KIND_ENEMY);
}

TEST_F(EntityStep, TheDefaultLevelStandsInForAMissingStartLevelWithFreshStates) {
  TempDir dir;  // no assets/map.dat here
  // A kind left by an earlier level; the fallback has no entities but still has to clear it.
  entity_states.kind[0] = KIND_ENEMY;
  EXPECT_EQ(load_start_level(), 0);
  EXPECT_EQ(world.entity_count, 0);
  EXPECT_EQ(entity_states.kind[0], KIND_DECORATION);
}

}  // namespace
