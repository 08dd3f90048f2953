// The playthrough: the committed demo of the shipped episode (content/demos/) replayed
// headless in the game's own frame loop, with the levels, sounds and texture pack the
// build wrote. At every level change the state dump must show the next level of the
// episode, installed whole, with the player alive at the portal's destination and every
// key of the levels behind taken (the catacombs' key lies in their secret room); the
// level left behind must show a fight won and a door opened, and the start level its
// switch turned on. At the end the player is alive in the last level, whose ending scene
// ran to its end. A change of the content that blocks the route fails here; the route
// and the way to record the demo again are in scripts/record_playthrough.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gameplay/entities.h"
#include "murov_level/level_data.h"
#include "play/level_change.h"
#include "play/playthrough_start.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "shell/state_dump.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "world/doors_portals.h"

namespace {

namespace fs = std::filesystem;

// The episode in the order its portals lead through it.
const std::vector<std::string> EPISODE = {"map.dat", "level2.dat", "level3.dat", "level4.dat",
                                          "level5.dat"};

LevelData built_level(const std::string& name) {
  const std::string bytes = read_file(fs::path(MUROV_BINARY).parent_path() / "assets" / name);
  LevelData level;
  std::string error;
  EXPECT_TRUE(
      decode_level(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), level, error))
      << name << ": " << error;
  return level;
}

std::string tile_text(const LevelData& level) {
  std::string text;
  for (uint8_t t : level.tiles) text += "0123456789abcdef"[t & 15];
  return text;
}

// What the level left behind shows, from the world of the frame before the change.
void expect_level_played(const std::string& name, const LevelData& file, const WorldState& w,
                         const EntityState& e) {
  int32_t enemies = 0, killed = 0;
  for (size_t i = 0; i < file.entities.size(); ++i) {
    const int32_t kind = e.kind[i];
    if (kind == KIND_ENEMY) {
      ++enemies;
      killed += w.entities[i].texture == 0 || e.state[i] == ENTITY_DYING;
    }
    if (kind == KIND_KEY) {
      EXPECT_EQ(w.entities[i].texture, 0u) << name << ": the key " << i << " is left";
    }
    if (kind == KIND_SWITCH && name == EPISODE[0]) {
      EXPECT_EQ(e.state[i], 1) << name << ": its switch is not on";
    }
  }
  if (enemies > 0) {
    EXPECT_GT(killed, 0) << name << ": no enemy killed";
  }
  bool door_opened = false, has_doors = false;
  for (int32_t c = 0; c < MAP_CELLS; ++c) {
    has_doors |= file.tiles[c] == TILE_DOOR_CLOSED;
    door_opened |= file.tiles[c] == TILE_DOOR_CLOSED && w.tiles[c] == TILE_DOOR_OPEN;
  }
  if (has_doors) {
    EXPECT_TRUE(door_opened) << name << ": no door opened";
  }
}

TEST(Playthrough, TheDemoPlaysTheEpisodeFromTheStartLevelThroughEveryLevelToTheEnding) {
  TempDir dir;
  std::map<std::string, LevelData> levels;
  for (const std::string& name : EPISODE) levels[name] = built_level(name);
  ASSERT_EQ(play::start_playthrough(), 1) << demo.error;

  size_t stage = 0;
  int32_t keys_behind = 0;
  uint64_t frames = 0;
  static WorldState before;  // the frame before, for the level left behind
  static EntityState entities_before;
  while (!demo_finished() && !::testing::Test::HasFatalFailure()) {
    before = world;
    entities_before = entity_states;
    platform_sleep(16);  // the frame's 16 ms on the virtual clock, as the main loop waits them
    run_frame();
    shell.frames_run += 1;
    ++frames;
    ASSERT_EQ(stats.dead, 0) << "the player died at frame " << frames << " in " << EPISODE[stage];
    if (!play::portal_load_ran(before, world)) continue;
    ASSERT_EQ(world.load_error_timer, 0) << "a level failed to load at frame " << frames;
    SCOPED_TRACE("the change from " + EPISODE[stage] + " at frame " + std::to_string(frames));
    const LevelData& left = levels.at(EPISODE[stage]);
    expect_level_played(EPISODE[stage], left, before, entities_before);
    // (A key taken has kind 0: count them by the file's behaviour words.)
    for (const EntityRecord& e : left.entities) {
      keys_behind += e.behaviour != 0 && (e.behaviour & 255) == KIND_KEY;
    }
    ++stage;
    ASSERT_LT(stage, EPISODE.size()) << "a level change after the last level";

    const std::string path = "change" + std::to_string(stage) + ".json";
    ASSERT_EQ(write_state_dump(path.c_str()), 1);
    const std::string json = read_file(path);
    ASSERT_EQ(json_string(json, "pending_level_name"), EPISODE[stage]) << "the episode's order";
    const LevelData& arrived = levels.at(EPISODE[stage]);
    EXPECT_EQ(json_string(json, "tiles"), tile_text(arrived));
    EXPECT_EQ(json_number(json, "entity_count"), static_cast<long long>(arrived.entities.size()));
    EXPECT_EQ(json_number(json, "x"), json_number(json, "pending_x") * 64 + 32);
    EXPECT_EQ(json_number(json, "y"), json_number(json, "pending_y") * 64 + 32);
    EXPECT_GT(json_number(json, "health"), 0);
    EXPECT_EQ(json_number(json, "dead"), 0);
    EXPECT_EQ(json_number(json, "keys"), keys_behind) << "every key behind is taken";
  }
  ASSERT_TRUE(demo_finished());
  EXPECT_EQ(stage, EPISODE.size() - 1) << "the demo ended in " << EPISODE[stage];

  ASSERT_EQ(write_state_dump("end.json"), 1);
  const std::string json = read_file("end.json");
  EXPECT_GT(json_number(json, "health"), 0);
  EXPECT_EQ(json_number(json, "dead"), 0);
  // The ending ran by itself up to its end_scene event, which is its last: not skipped.
  const LevelData& last = levels.at(EPISODE.back());
  ASSERT_FALSE(last.events.empty());
  EXPECT_EQ(json_number(json, "scene_playing"), 0);
  EXPECT_EQ(json_number(json, "scene_pending"), 0);
  EXPECT_EQ(json_number(json, "scene_next"), static_cast<long long>(last.events.size()));
  EXPECT_GE(json_number(json, "scene_clock"), last.events.back().time);
  std::printf("playthrough: %llu frames, health %lld, ammunition %lld, score %lld, keys %lld\n",
              static_cast<unsigned long long>(frames), json_number(json, "health"),
              json_number(json, "ammo"), json_number(json, "score"), json_number(json, "keys"));
  reset_engine_for_test();
}

}  // namespace
