// The sound log of headless runs with the game's sound on: every event of play writes its
// line in the frame the world shows it, the player's own sounds centred at full volume,
// sounds in the level panned by their bearing and quieter with distance, none beyond the
// reach. Each case is a small level and a demo; the frames and numbers are worked out by
// hand from the movement, weapon and enemy rules (speeds per frame, cooldowns, reaches).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sound/sound_run.h"

namespace {

constexpr uint8_t DOOR = 5, PORTAL_TILE = 10;
constexpr uint32_t BARREL = 11, SWITCH = 12, ENEMY = 13, MEDKIT = 14, AMMO = 15, KEY = 6;

// An enemy's behaviour word: kind 1 and its sight in cells.
uint32_t enemy_seeing(uint32_t cells) { return 1u | cells << 24; }

struct Expected {
  const char* name;
  uint32_t frame;
  int32_t volume;
  int32_t pan;
};

struct Case {
  const char* what;
  std::function<void(LevelBuilder&)> level;
  std::string demo;
  std::vector<Expected> lines;
};

std::string repeated(const std::string& lines, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += lines;
  return s;
}

std::vector<Case> cases() {
  std::vector<Case> c;
  // Pistol at once; its cooldown of 12 frames is over in frame 13, the shotgun chosen in 14
  // fires in 15; its 22 frames are over in 37, the knife fires in 39.
  c.push_back({"the three weapons",
               [](LevelBuilder&) {},
               "CTRL\n12: -\n3\nCTRL\n22: -\n1\nCTRL\n",
               {{"pistol", 1, 100, 0}, {"shotgun", 15, 100, 0}, {"knife", 39, 100, 0}}});
  // 25 shotgun shots, 22 frames apart from frame 2, use the 50 rounds; then a pull at 552.
  c.push_back({"a pull with too little ammunition",
               [](LevelBuilder&) {},
               "3\n" + repeated("CTRL\n21: -\n", 25) + "CTRL\n",
               {{"shotgun", 2, 100, 0}, {"shotgun", 530, 100, 0}, {"empty", 552, 100, 0}}});
  // The door is the cell ahead, its centre 64 units away: full volume, straight ahead.
  c.push_back({"a door opened and closed",
               [](LevelBuilder& l) { l.tile(3, 2, DOOR); },
               "E\n-\nE\n",
               {{"door_open", 1, 100, 0}, {"door_close", 3, 100, 0}}});
  // The shot sets off the barrel 90 units ahead (volume (1536 - 90) * 100 / 1472), whose
  // blast hurts the player; walking 3 units a frame the medkit 40 ahead is within 32 in
  // frame 4.
  c.push_back({"a barrel, the blast and a medkit",
               [](LevelBuilder& l) { l.entity(250, 160, BARREL).entity(200, 160, MEDKIT); },
               "CTRL\n10: W\n",
               {{"pistol", 1, 100, 0},
                {"barrel", 1, 98, 0},
                {"player_pain", 1, 100, 0},
                {"pickup_health", 4, 100, 0}}});
  c.push_back({"ammunition and a key",
               [](LevelBuilder& l) { l.entity(200, 160, AMMO).entity(260, 160, KEY, 0x10000, 4); },
               "30: W\n",
               {{"pickup_ammo", 3, 100, 0}, {"pickup_key", 23, 100, 0}}});
  c.push_back({"a switch",
               [](LevelBuilder& l) { l.entity(200, 160, SWITCH, 0x10000, 5); },
               "E\n",
               {{"switch", 1, 100, 0}}});
  // E with nothing in reach; Space both uses and fires, and the shot answers it.
  c.push_back({"use with nothing in reach",
               [](LevelBuilder&) {},
               "E\n-\nSPACE\n",
               {{"use_nothing", 1, 100, 0}, {"pistol", 3, 100, 0}}});
  // 40 units to the right it sees the player at once, walks to 16 units in 12 frames and
  // strikes every 35 frames; the 13th strike of 8 kills.
  c.push_back({"an enemy close on the right",
               [](LevelBuilder& l) {
                 l.spawn_x = l.spawn_y = 16;
                 l.entity(1056, 1096, ENEMY);
               },
               "460: -\n",
               {{"enemy_alert", 1, 100, 100},
                {"enemy_attack", 35, 100, 100},
                {"player_pain", 35, 100, 0},
                {"enemy_attack", 455, 100, 100},
                {"player_death", 455, 100, 0}}});
  // 200 units ahead, coming 2 units a frame: three pistol shots of 35 kill it.
  c.push_back({"an enemy shot three times",
               [](LevelBuilder& l) { l.entity(360, 160, ENEMY); },
               "CTRL\n11: -\nCTRL\n11: -\nCTRL\n2: -\n",
               {{"enemy_alert", 1, 90, 0},      // 200 away: (1536 - 200) * 100 / 1472
                {"enemy_pain", 1, 90, 0},       // 198
                {"enemy_pain", 13, 92, 0},      // 174
                {"enemy_death", 25, 94, 0}}});  // 150
  // From (96, 1056) looking along +x: one 1000 units to the left, one 700 to the right and
  // one 1600 ahead, beyond the reach, which plays nothing.
  c.push_back({"enemies near and far",
               [](LevelBuilder& l) {
                 l.spawn_x = 1;
                 l.spawn_y = 16;
                 l.entity(96, 56, ENEMY, 0x10000, enemy_seeing(30))
                     .entity(96, 1756, ENEMY, 0x10000, enemy_seeing(30))
                     .entity(1696, 1056, ENEMY, 0x10000, enemy_seeing(30));
               },
               "5: -\n",
               {{"enemy_alert", 1, 36, -100}, {"enemy_alert", 1, 56, 100}}});
  // 3 units a frame from x = 160, the centre enters the portal's cell (x >= 256) in frame 32.
  c.push_back({"a portal walked into",
               [](LevelBuilder& l) { l.tile(4, 2, PORTAL_TILE).portal(4, 2, "sound.dat", 10, 10); },
               "40: W\n",
               {{"portal", 32, 100, 0}}});
  return c;
}

class SoundLog : public ::testing::Test {
 protected:
  void SetUp() override { write_effect_waves(); }
  TempDir dir_;
};

TEST_F(SoundLog, EveryEventOfPlayWritesItsLineInTheFrameItHappens) {
  std::set<std::string> heard;
  for (const Case& c : cases()) {
    LevelBuilder level;
    c.level(level);
    const SoundRun run = run_with_sound(level, c.demo);
    ASSERT_EQ(run.command.exit_code, 0) << c.what << ": " << run.command.all();
    for (const Expected& e : c.lines) {
      bool found = false;
      for (const SoundLine& l : run.named(e.name)) {
        if (l.frame != e.frame || l.pan != e.pan) continue;
        found = true;
        EXPECT_EQ(l.volume, e.volume) << c.what << ": " << e.name << " in frame " << e.frame;
        EXPECT_GE(l.channel, 0) << c.what;
        EXPECT_LT(l.channel, 8) << c.what << ": effects play on the channels 0..7";
      }
      EXPECT_TRUE(found) << c.what << ": no " << e.name << " in frame " << e.frame << " at pan "
                         << e.pan << "; the log:\n"
                         << read_file("sound.log");
      heard.insert(e.name);
    }
    if (std::string(c.what) == "a switch" || std::string(c.what) == "use with nothing in reach") {
      // A switch takes the use press; a shot answers it.
      EXPECT_EQ(run.named("use_nothing").size(), std::string(c.what) == "a switch" ? 0u : 1u)
          << c.what;
    }
    if (std::string(c.what) == "enemies near and far") {
      EXPECT_EQ(run.named("enemy_alert").size(), 2u) << "the enemy beyond the reach was heard";
    }
  }
  for (int32_t e = 0; e < SOUND_EVENT_COUNT; ++e) {
    EXPECT_EQ(heard.count(sound_event_name(e)), 1u) << sound_event_name(e) << " has no case";
  }
}

TEST_F(SoundLog, WithoutTheGameOnlyTheSceneChannelIsLogged) {
  LevelBuilder level;
  level.scene_flags = 1;
  level.event(0, 6, 0).event(3, 0).text("pistol.wav");
  level.tile(3, 2, DOOR);
  // The scene plays its sound in frame 1; after it the door and a shot make no line.
  const SoundRun bare = run_with_sound(level, "5: -\nE\nCTRL\n", "");
  ASSERT_EQ(bare.command.exit_code, 0) << bare.command.all();
  ASSERT_EQ(bare.lines.size(), 1u) << read_file("sound.log");
  EXPECT_EQ(bare.lines[0].frame, 1u);
  EXPECT_EQ(bare.lines[0].channel, 8);
  EXPECT_EQ(bare.lines[0].name, "pistol.wav");
  EXPECT_EQ(bare.lines[0].volume, 100);
  EXPECT_EQ(bare.lines[0].pan, 0);
  // The volume settings count: the scene at 50 under a master volume of 80.
  const SoundRun quiet = run_with_sound(level, "SET volume=80 scene_volume=50\n5: -\n", "--game");
  ASSERT_EQ(quiet.named("pistol.wav").size(), 1u) << read_file("sound.log");
  EXPECT_EQ(quiet.named("pistol.wav")[0].volume, 40);
  EXPECT_EQ(quiet.named("door_open").size(), 0u);
}

}  // namespace
