// The real game, headless, on small levels driven by demos and read back from the state
// dump: when an enemy first strikes, the death from 5 health, an empty pistol, the knife's
// reach, the shotgun's width, targets in line, barrels and their blast, and the restart
// that brings the start level's items back. Every expected number is worked out by hand
// from the frame order: the player's step, then the entities', then the weapons'.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "gameplay/entities.h"
#include "render/frame_buffer.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/status_hud_model.h"
#include "support/temp_dir.h"

namespace {

// The player starts at cell (5, 5), (352, 352), facing +x, in a walled 32x32 room.
constexpr int32_t PX = 352;
constexpr int32_t PY = 352;

LevelBuilder room() {
  LevelBuilder b;
  b.spawn_x = 5;
  b.spawn_y = 5;
  for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
  return b;
}

// Enemies that see only one cell, 64 units: further than that they stand still.
constexpr uint32_t SHORT_SIGHTED = KIND_ENEMY | 1u << 24;

struct Dump {
  std::string json;
  long long stat(const std::string& name) const {
    return json_number(json_value(json, "stats"), name);
  }
  long long entity(size_t i, const std::string& name) const {
    return json_number(json_item(json_value(json, "entities"), i), name);
  }
};

// Plays the demo on the level as the start level (assets/map.dat) and returns the dump.
Dump play(const LevelBuilder& level, const std::string& demo) {
  std::filesystem::create_directories("assets");
  write_file("assets/map.dat", level.bytes());
  write_file("play.demo", demo);
  const CommandRun run = run_murov("--headless --playdemo play.demo --dump-state dump.json");
  EXPECT_EQ(run.exit_code, 0) << run.all();
  return Dump{read_file("dump.json")};
}

std::string idle(int frames) { return std::to_string(frames) + ": -\n"; }

TEST(CombatDemo, TheFirstStrikeLands35FramesAfterTheEnemyComesIntoReach) {
  // The enemy starts 100 ahead and closes 2 a frame; in frame n it stands 100 - 2(n - 1)
  // away before its step, so frame 27 is the first within 48 and frame 61 the 35th.
  TempDir dir;
  LevelBuilder level = room();
  level.entity(PX + 100, PY, 13);
  struct Case {
    int frames;
    long long timer, health, damage_flash;
  };
  const Case cases[] = {{26, 0, 100, 0}, {27, 1, 100, 0}, {60, 34, 100, 0},
                        {61, 0, 92, 5},  {95, 34, 92, 0}, {96, 0, 84, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const Dump d = play(level, idle(c.frames));
    EXPECT_EQ(d.entity(0, "timer"), c.timer);
    EXPECT_EQ(d.stat("health"), c.health);
    // Set to 6 by the strike, one less after the weapon step of the same frame.
    EXPECT_EQ(d.stat("damage_flash_timer"), c.damage_flash);
    EXPECT_EQ(d.entity(0, "state"), ENTITY_CHASING);
  }
  // It stopped 16 short of the player, where the dead zone begins.
  EXPECT_EQ(play(level, idle(96)).entity(0, "x"), PX + 16);
}

TEST(CombatDemo, TheStrikeFromFiveHealthKillsAndLaterEntitiesWaitThatFrame) {
  // An enemy on the player strikes every 35 frames: health 4 at frame 420. Three steps
  // east (+3 a frame) bring the player within 31 of the medkit 40 away: 29 health at frame
  // 423, then 21, 13, 5 at frames 455, 490, 525, and 0 at 560. The far enemy (index 2)
  // walks 2 a frame from 1200 away and misses its step in the frame of the death.
  TempDir dir;
  LevelBuilder level = room();
  level.entity(PX + 40, PY, 14)
      .entity(PX, PY, 13)
      .entity(PX + 1200, PY, 13, 0x10000, KIND_ENEMY | 20u << 24);
  const std::string walk = idle(420) + "3: W\n";
  const Dump at525 = play(level, walk + idle(102));
  EXPECT_EQ(at525.stat("health"), 5);
  EXPECT_EQ(at525.stat("dead"), 0);
  EXPECT_EQ(at525.entity(0, "texture"), 0);
  EXPECT_EQ(at525.stat("score"), 25);

  const Dump at560 = play(level, walk + idle(137));
  EXPECT_EQ(at560.stat("health"), 0);
  EXPECT_EQ(at560.stat("dead"), 1);
  EXPECT_EQ(at560.entity(2, "x"), PX + 1200 - 2 * 559);

  // Dead, the world stands: the far enemy, the strike count and the red border stay, and
  // the screenshot shows the death box over the HUD.
  const Dump later = play(level, walk + idle(176) + "F12\n");
  EXPECT_EQ(later.entity(2, "x"), PX + 1200 - 2 * 559);
  EXPECT_EQ(later.entity(1, "timer"), 0);
  EXPECT_EQ(later.stat("damage_flash_timer"), 6);
  const std::string shot = read_file("screenshot.bmp");
  ASSERT_EQ(shot.size(), 54u + sizeof frame_buffer);
  PlayerStats s;
  s.health = 0;
  s.dead = 1;
  s.damage_flash_timer = 6;
  static HudPicture hud;
  paint_status_hud(hud, s, GameOptions{});
  int32_t differing = 0;
  for (int32_t i = 0; i < FB_PIXELS; ++i) {
    uint32_t got;
    std::memcpy(&got, shot.data() + 54 + 4 * i, 4);
    if (hud.painted[i] && got != hud.pixel[i]) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

TEST(CombatDemo, AnEmptyPistolCostsTwelveFramesAndShowsNoFlash) {
  // A press every 12 frames fires: 50 shots at frames 1, 13, .., 589; the press at frame
  // 601 finds no ammunition.
  TempDir dir;
  std::string demo;
  for (int shot = 0; shot < 50; ++shot) demo += "CTRL\n" + idle(11);
  const Dump last_shot = play(room(), demo.substr(0, demo.size() - idle(11).size()));
  EXPECT_EQ(last_shot.stat("ammo"), 0);
  EXPECT_EQ(last_shot.stat("muzzle_flash_timer"), 5);
  const Dump empty = play(room(), demo + "CTRL\n");
  EXPECT_EQ(empty.stat("ammo"), 0);
  EXPECT_EQ(empty.stat("weapon_cooldown"), 12);
  EXPECT_EQ(empty.stat("muzzle_flash_timer"), 0);
}

TEST(CombatDemo, ReachWidthAndNearestTargetDecideWhatAShotHits) {
  // Key 1 or 3 in frame 1 picks the knife or shotgun, the trigger in frame 2 fires; the
  // pistol is in hand from the start. The enemies see 64 units and stand further off.
  struct Enemy {
    int32_t rx, ry;
  };
  struct Case {
    const char* what;
    const char* weapon_key;  // "" keeps the pistol
    std::vector<Enemy> enemies;
    std::vector<long long> health;
  };
  const std::vector<Case> cases = {
      {"knife at depth 64", "1", {{64, 8}}, {70}},
      {"knife at depth 65", "1", {{65, 0}}, {100}},
      {"shotgun 32 off the line", "3", {{100, 32}}, {30}},
      {"shotgun 33 off the line", "3", {{100, -33}}, {100}},
      {"two in line: the nearer", "", {{200, 0}, {100, 0}}, {100, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    LevelBuilder level = room();
    for (const Enemy& e : c.enemies) level.entity(PX + e.rx, PY + e.ry, 13, 0x10000, SHORT_SIGHTED);
    const std::string demo = std::string(*c.weapon_key ? c.weapon_key : "-") + "\nCTRL\n";
    const Dump d = play(level, demo);
    for (size_t i = 0; i < c.health.size(); ++i) {
      EXPECT_EQ(d.entity(i, "health"), c.health[i]) << "enemy " << i;
      EXPECT_EQ(d.entity(i, "x"), PX + c.enemies[i].rx) << "enemy " << i;
    }
  }
}

TEST(CombatDemo, ABarrelBehindABarrelStaysAndAKnifedBarrelHurtsThePlayer) {
  {
    TempDir dir;
    LevelBuilder level = room();
    level.entity(PX + 150, PY, 11).entity(PX + 100, PY, 11);
    const Dump d = play(level, "CTRL\n");
    EXPECT_EQ(d.entity(1, "texture"), 0);
    EXPECT_EQ(d.entity(1, "state"), ENTITY_DYING);
    EXPECT_EQ(d.entity(0, "texture"), 11);
    EXPECT_EQ(d.entity(0, "state"), 0);
    EXPECT_EQ(d.stat("score"), 200);
    EXPECT_EQ(d.stat("health"), 100);  // 100 away: outside the player's 96
    EXPECT_EQ(d.stat("damage_flash_timer"), 8);
    EXPECT_EQ(json_string(d.json, "toast_text"), "ВЗРЫВ БОЧКИ!");
  }
  {
    TempDir dir;
    LevelBuilder level = room();
    level.entity(PX + 64, PY + 24, 11);
    const Dump d = play(level, "1\nCTRL\n");
    EXPECT_EQ(d.entity(0, "texture"), 0);
    EXPECT_EQ(d.stat("health"), 75);
    EXPECT_EQ(d.stat("score"), 200);
  }
}

TEST(CombatDemo, TheRestartBringsTheItemsBackAndKeepsScoreAndKeys) {
  // The key and the ammo pack at the spawn are taken in frame 1 (keys 1, score 60, ammo
  // 70). R in frame 10 does nothing: the player lives. The enemy on the spawn kills in
  // frame 455 (13 strikes); R in frame 456 restarts the start level.
  TempDir dir;
  LevelBuilder level = room();
  level.entity(PX, PY, 6, 0x10000, KIND_KEY).entity(PX, PY, 15).entity(PX, PY, 13);
  const std::string demo = idle(9) + "R\n" + idle(445);
  const Dump dead = play(level, demo);
  EXPECT_EQ(dead.stat("dead"), 1);
  EXPECT_EQ(dead.stat("keys"), 1);
  EXPECT_EQ(dead.stat("ammo"), 70);
  EXPECT_EQ(dead.entity(0, "texture"), 0);
  EXPECT_EQ(dead.entity(1, "texture"), 0);

  const Dump restarted = play(level, demo + "R\n");
  EXPECT_EQ(restarted.stat("dead"), 0);
  EXPECT_EQ(restarted.stat("health"), 100);
  EXPECT_EQ(restarted.stat("ammo"), 50);
  EXPECT_EQ(restarted.stat("damage_flash_timer"), 0);
  EXPECT_EQ(restarted.stat("keys"), 1);
  EXPECT_EQ(restarted.stat("score"), 60);
  EXPECT_EQ(restarted.entity(0, "texture"), 6);
  EXPECT_EQ(restarted.entity(0, "kind"), KIND_KEY);
  EXPECT_EQ(restarted.entity(1, "texture"), 15);
  EXPECT_EQ(restarted.entity(1, "kind"), KIND_AMMO_PACK);
  EXPECT_EQ(restarted.entity(2, "timer"), 0);
  EXPECT_EQ(json_player_number(restarted.json, "x"), PX);

  // The pause menu's entry 4 closes the menu and restarts the same way.
  const Dump from_menu = play(level, demo + "ESC\n4\n");
  EXPECT_EQ(json_number(json_value(from_menu.json, "input"), "paused"), 0);
  EXPECT_EQ(from_menu.stat("dead"), 0);
  EXPECT_EQ(from_menu.stat("health"), 100);
  EXPECT_EQ(from_menu.entity(0, "texture"), 6);
}

}  // namespace
