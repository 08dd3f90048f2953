// The weapon step in-process: the countdown before the trigger, the weapon table and the
// empty pull, the wall ray, the hit-scan's depth, reach and width limits with the view's
// rotation, the nearest target, kills and their rewards, and the barrel blast.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gameplay/entities.h"
#include "gameplay/weapons.h"
#include "hud/toast.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "math/cp1251.h"
#include "state/input_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"

namespace {

class WeaponStep : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
    border();
    player.x = 640;
    player.y = 640;
  }
  void TearDown() override { reset_engine_for_test(); }

  static void border() {
    for (int32_t i = 0; i < 32; ++i) {
      world.tiles[i] = world.tiles[31 * 32 + i] = world.tiles[i * 32] = world.tiles[i * 32 + 31] =
          1;
    }
  }
  // A record at (rx, ry) from the player, with every state rebuilt from the records: set
  // states of a test's records after adding the last one.
  int32_t add(int32_t rx, int32_t ry, uint32_t texture, uint32_t behaviour,
              int32_t scale = 0x10000) {
    world.entities[world.entity_count++] =
        EntityRecord{player.x + rx, player.y + ry, texture, scale, 0, behaviour};
    init_entity_states();
    return world.entity_count - 1;
  }
  int32_t enemy(int32_t rx, int32_t ry, int32_t scale = 0x10000, uint32_t health = 0) {
    return add(rx, ry, 13, KIND_ENEMY | health << 8, scale);
  }
  int32_t barrel(int32_t rx, int32_t ry) { return add(rx, ry, 11, 0); }
  static void fire(int32_t weapon) {
    options.current_weapon = weapon;
    input.fire_pressed = 1;
    update_weapons();
    input.fire_pressed = 0;
  }
};

TEST_F(WeaponStep, EachWeaponSpendsItsAmmoAndSetsItsTimers) {
  struct Case {
    int32_t weapon, ammo;
    int32_t new_ammo, cooldown, flash;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 0, 8, 3},     // the knife needs no ammo
      {1, 50, 49, 12, 5},  // pistol
      {2, 50, 48, 22, 7},  // shotgun
      {7, 50, 49, 12, 5},  // any other number is the pistol
      {1, 0, 0, 12, 0},    // an empty pull: 12 frames, nothing else
      {2, 1, 1, 12, 0},
      {2, 2, 0, 22, 7},
  };
  // clang-format on
  player.x = 700;
  player.y = 650;
  for (const Case& c : cases) {
    SCOPED_TRACE("weapon " + std::to_string(c.weapon) + " ammo " + std::to_string(c.ammo));
    stats = PlayerStats{};
    lights = LightState{};
    stats.ammo = c.ammo;
    fire(c.weapon);
    EXPECT_EQ(stats.ammo, c.new_ammo);
    EXPECT_EQ(stats.weapon_cooldown, c.cooldown);
    EXPECT_EQ(stats.muzzle_flash_timer, c.flash);
    // The guns' shots light the muzzle flash at the player; the knife and an empty pull
    // light nothing.
    const LightSource& flash = lights.light_slots[14];
    const bool lit = c.weapon != 0 && c.flash != 0;
    EXPECT_EQ(flash.flags, lit ? 3 : 0);
    if (lit) {
      EXPECT_EQ(flash.x, 700);
      EXPECT_EQ(flash.y, 650);
      EXPECT_EQ(flash.radius, 350);
      EXPECT_EQ(flash.current_intensity, 240);
    }
    EXPECT_EQ(lights.light_slots[15].flags, 0);
  }
}

TEST_F(WeaponStep, TimersCountDownFirstSoACooldownOfNAllowsTheShotNFramesLater) {
  stats.weapon_cooldown = 5;
  stats.muzzle_flash_timer = 3;
  stats.damage_flash_timer = 1;
  update_weapons();
  EXPECT_EQ(stats.weapon_cooldown, 4);
  EXPECT_EQ(stats.muzzle_flash_timer, 2);
  EXPECT_EQ(stats.damage_flash_timer, 0);
  update_weapons();
  EXPECT_EQ(stats.damage_flash_timer, 0);

  stats.weapon_cooldown = 2;
  fire(1);
  EXPECT_EQ(stats.ammo, 50);  // still 1 frame to go
  EXPECT_EQ(stats.weapon_cooldown, 1);
  fire(1);
  EXPECT_EQ(stats.ammo, 49);
  EXPECT_EQ(stats.weapon_cooldown, 12);
  // Twelve frames later the next press fires again; a press without the trigger does not.
  for (int32_t n = 0; n < 11; ++n) update_weapons();
  fire(1);
  EXPECT_EQ(stats.ammo, 48);
}

TEST_F(WeaponStep, NoShotWithoutAWeaponOrTriggerAndNothingCountsWhileFrozen) {
  const char* cases[] = {"weapons_enabled",  "weapons_shown", "no weapon", "no trigger", "dead",
                         "movement_blocked", "paused"};
  for (const char* what : cases) {
    SCOPED_TRACE(what);
    const std::string c = what;
    stats = PlayerStats{};
    options = GameOptions{};
    input = InputState{};
    world.movement_blocked = 0;
    stats.muzzle_flash_timer = 2;
    if (c == "weapons_enabled") options.weapons_enabled = 0;
    if (c == "weapons_shown") options.weapons_shown = 0;
    if (c == "dead") stats.dead = 1;
    if (c == "movement_blocked") world.movement_blocked = 1;
    if (c == "paused") input.paused = 1;
    input.fire_pressed = c != "no trigger";
    if (c != "no weapon") options.current_weapon = 1;
    if (c == "no weapon") options.current_weapon = -1;
    update_weapons();
    EXPECT_EQ(stats.ammo, 50);
    EXPECT_EQ(stats.weapon_cooldown, 0);
    const bool frozen = c == "dead" || c == "movement_blocked" || c == "paused";
    EXPECT_EQ(stats.muzzle_flash_timer, frozen ? 2 : 1);
  }
}

TEST_F(WeaponStep, TheWallRayStopsAtBlockingCellsOnly) {
  struct Case {
    const char* what;
    int32_t x, y, angle;
    int32_t wall_column, wall_row, code;
    int32_t distance;
  };
  const Case cases[] = {
      {"brick ahead", 160, 160, 0, 5, 2, 1, 160 * 256},
      {"closed door", 160, 160, 0, 5, 2, TILE_DOOR_CLOSED, 160 * 256},
      {"glass", 160, 160, 0, 5, 2, TILE_GLASS, 160 * 256},
      {"portal", 160, 160, 0, 5, 2, TILE_PORTAL, 160 * 256},
      {"open door: on to the border", 160, 160, 0, 5, 2, TILE_DOOR_OPEN, (31 * 64 - 160) * 256},
      {"south", 160, 160, 128, 2, 4, 1, 96 * 256},
      {"west from inside a cell", 100, 160, 256, 0, 0, 0, 36 * 256},
      {"standing in a wall", 352, 160, 0, 5, 2, 1, 0},
      // Through the corner of cells (2, 2) and (3, 3): the x neighbour (3, 2) blocks, so
      // the ray ends at the corner, 32 * sqrt(2) = 45.25 units away.
      {"corner with a blocking x neighbour", 160, 160, 64, 3, 2, 1, 11585},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world = WorldState{};
    border();
    world.tiles[c.wall_row * 32 + c.wall_column] = static_cast<uint8_t>(c.code);
    player.x = c.x;
    player.y = c.y;
    player.angle = c.angle;
    EXPECT_EQ(cast_wall_ray(), c.distance);
  }
}

TEST_F(WeaponStep, TheShotHitsWithinDepthReachAndScaledWidth) {
  struct Case {
    const char* what;
    int32_t weapon, angle, rx, ry, scale;
    bool hit;
  };
  const Case cases[] = {
      {"knife at 64", 0, 0, 64, 0, 0x10000, true},
      {"knife at 65", 0, 0, 65, 0, 0x10000, false},
      {"knife 24 aside", 0, 0, 64, 24, 0x10000, true},
      {"knife 25 aside", 0, 0, 64, -25, 0x10000, false},
      {"pistol at 16", 1, 0, 16, 0, 0x10000, false},
      {"pistol at 17", 1, 0, 17, 0, 0x10000, true},
      {"pistol far off", 1, 0, 1000, 16, 0x10000, true},
      {"pistol 17 aside", 1, 0, 1000, 17, 0x10000, false},
      {"pistol behind", 1, 0, -100, 0, 0x10000, false},
      {"shotgun 32 aside", 2, 0, 100, 32, 0x10000, true},
      {"shotgun 33 aside", 2, 0, 100, 33, 0x10000, false},
      {"shotgun -32 aside", 2, 0, 100, -32, 0x10000, true},
      {"scale 0 counts as 1.0", 2, 0, 100, 32, 0, true},
      {"scale 0.5 halves the width", 2, 0, 100, 16, 0x8000, true},
      {"scale 0.5, 17 aside", 2, 0, 100, 17, 0x8000, false},
      {"scale 2.0 doubles it", 2, 0, 100, 64, 0x20000, true},
      // Facing +y the line of fire runs down the map; x is the sideways offset.
      {"facing south", 1, 128, 16, 100, 0x10000, true},
      {"facing south, 17 aside", 1, 128, -17, 100, 0x10000, false},
      {"facing south, behind", 1, 128, 0, -100, 0x10000, false},
      {"facing north-east", 1, 448, 70, -70, 0x10000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.entity_count = 0;
    stats = PlayerStats{};
    player.angle = c.angle;
    const int32_t e = enemy(c.rx, c.ry, c.scale);
    fire(c.weapon);
    const int32_t damage = c.weapon == 0 ? 30 : c.weapon == 2 ? 70 : 35;
    EXPECT_EQ(entity_states.health[e], c.hit ? 100 - damage : 100);
  }
}

TEST_F(WeaponStep, ATargetAsFarAsTheWallIsSafe) {
  world.tiles[10 * 32 + 13] = 1;  // the wall face at x = 832, 192 ahead
  const int32_t before = enemy(191, 0);
  fire(1);
  EXPECT_EQ(entity_states.health[before], 65);
  world.entity_count = 0;
  const int32_t at = enemy(192, 0);
  stats.weapon_cooldown = 0;
  fire(1);
  EXPECT_EQ(entity_states.health[at], 100);
  EXPECT_EQ(stats.ammo, 48);  // spent all the same
}

TEST_F(WeaponStep, OnlyTheNearestTargetIsHitAndTiesGoToTheLowerIndex) {
  const int32_t far = enemy(200, 0);
  const int32_t near = enemy(100, 3);
  fire(1);
  EXPECT_EQ(entity_states.health[far], 100);
  EXPECT_EQ(entity_states.health[near], 65);

  world.entity_count = 0;
  const int32_t left = enemy(100, -5);
  const int32_t right = enemy(100, 5);
  stats.weapon_cooldown = 0;
  fire(1);
  EXPECT_EQ(entity_states.health[left], 65);
  EXPECT_EQ(entity_states.health[right], 100);
}

TEST_F(WeaponStep, OnlyLivingEnemiesAndBarrelsStopAShot) {
  const int32_t dying = enemy(50, 0);
  const int32_t removed = enemy(60, 0);
  const int32_t medkit = add(70, 0, 14, 0);
  const int32_t column = add(80, 0, 12, 0);
  const int32_t sw = add(90, 0, 12, KIND_SWITCH);
  const int32_t target = enemy(300, 0);
  entity_states.state[dying] = ENTITY_DYING;
  world.entities[removed].texture = 0;
  fire(1);
  EXPECT_EQ(entity_states.health[target], 65);
  for (int32_t i : {dying, removed, medkit, column, sw}) EXPECT_EQ(entity_states.health[i], 100);
}

TEST_F(WeaponStep, AKillMakesTheEnemyDieAndRewardsUpToTheAmmoCap) {
  const int32_t e = enemy(40, 0, 0x10000, 30);
  entity_states.state[e] = ENTITY_CHASING;
  entity_states.timer[e] = 17;
  stats.ammo = 95;
  fire(0);
  EXPECT_EQ(entity_states.health[e], 0);
  EXPECT_EQ(entity_states.state[e], ENTITY_DYING);
  EXPECT_EQ(entity_states.timer[e], 0);
  EXPECT_EQ(stats.score, 100);
  EXPECT_EQ(stats.ammo, 99);
  EXPECT_EQ(world.entities[e].texture, 13u);  // the body stays until its count runs out

  // A hit that leaves health changes nothing else.
  world.entity_count = 0;
  const int32_t hurt = enemy(40, 0);
  entity_states.state[hurt] = ENTITY_CHASING;
  entity_states.timer[hurt] = 17;
  stats.weapon_cooldown = 0;
  fire(1);
  EXPECT_EQ(entity_states.health[hurt], 65);
  EXPECT_EQ(entity_states.state[hurt], ENTITY_CHASING);
  EXPECT_EQ(entity_states.timer[hurt], 17);
  EXPECT_EQ(stats.score, 100);
}

TEST_F(WeaponStep, ABarrelBlastHurtsEnemiesInItsSquareButSetsOffNoOtherBarrel) {
  // The barrel at (740, 640), 100 ahead; the player is out of its 96-unit square.
  const int32_t b = barrel(100, 0);
  const int32_t behind = barrel(110, 0);
  const int32_t corner = enemy(100 + 128, -128);
  const int32_t outside = enemy(100 - 129, 0);
  const int32_t killed = enemy(100, 128, 0x10000, 60);
  const int32_t dying = enemy(100, 5);
  const int32_t removed = enemy(100, -60);
  entity_states.timer[killed] = 12;
  entity_states.state[dying] = ENTITY_DYING;
  entity_states.health[dying] = 10;
  world.entities[removed].texture = 0;  // a removed record is not hurt either
  fire(1);
  EXPECT_EQ(world.entities[b].texture, 0u);
  EXPECT_EQ(entity_states.state[b], ENTITY_DYING);
  EXPECT_EQ(world.entities[behind].texture, 11u);
  EXPECT_EQ(entity_states.state[behind], 0);
  EXPECT_EQ(entity_states.health[corner], 40);
  EXPECT_EQ(entity_states.health[outside], 100);
  EXPECT_EQ(entity_states.health[killed], 0);
  EXPECT_EQ(entity_states.state[killed], ENTITY_DYING);
  EXPECT_EQ(entity_states.timer[killed], 12);  // no reset: the body goes sooner
  EXPECT_EQ(entity_states.health[dying], 10);
  EXPECT_EQ(entity_states.health[removed], 100);
  EXPECT_EQ(stats.score, 200 + 150);
  EXPECT_EQ(stats.ammo, 49);  // a blast kill gives no ammo
  EXPECT_EQ(stats.health, 100);
  EXPECT_EQ(stats.damage_flash_timer, 8);
  char utf8[64];
  cp1251_to_utf8(toast.toast_text, utf8, sizeof utf8);
  EXPECT_STREQ(utf8, "ВЗРЫВ БОЧКИ!");
  EXPECT_EQ(toast.toast_timer, 60);
  EXPECT_EQ(toast.toast_colour, 0xFFA020);
  // The explosion flash at the barrel, after the shot's muzzle flash at the player.
  const LightSource& blast = lights.light_slots[15];
  EXPECT_EQ(blast.flags, 3);
  EXPECT_EQ(blast.x, 740);
  EXPECT_EQ(blast.y, 640);
  EXPECT_EQ(blast.radius, 450);
  EXPECT_EQ(blast.current_intensity, 255);
  EXPECT_EQ(lights.light_slots[14].x, 640);
}

TEST_F(WeaponStep, TheBlastHurtsThePlayerWithin96AndCanKill) {
  struct Case {
    int32_t weapon, rx, ry, health;
    int32_t new_health, dead;
  };
  // clang-format off
  const Case cases[] = {
      {1, 96, 0, 100, 75, 0},
      {1, 97, 0, 100, 100, 0},
      {0, 64, 24, 100, 75, 0},  // a knifed barrel is always close enough
      {0, 64, -24, 25, 0, 1},
      {0, 20, 0, 10, 0, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("barrel at " + std::to_string(c.rx) + ", " + std::to_string(c.ry));
    world.entity_count = 0;
    stats = PlayerStats{};
    stats.health = c.health;
    const int32_t b = barrel(c.rx, c.ry);
    fire(c.weapon);
    EXPECT_EQ(world.entities[b].texture, 0u);
    EXPECT_EQ(stats.health, c.new_health);
    EXPECT_EQ(stats.dead, c.dead);
  }
}

}  // namespace
