// The map checker on small fixtures, one per kind of finding, each naming its thing and
// cell; the shipped levels have none; and the loader's verdict as a finding that names the
// record it blames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "murov_edit/model/level_commands.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/map_checker.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The template (walls along the edge, spawn at 2 2) with the commands applied.
EditLevel fixture(const std::vector<std::string>& commands) {
  EditLevel level = template_level();
  for (const std::string& c : commands) {
    std::string error;
    EXPECT_TRUE(apply_level_command(level, c, error)) << c << ": " << error;
  }
  return level;
}

std::vector<std::string> texts(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(f.text);
  return out;
}

TEST(MapChecker, EachKindOfFindingNamesItsThing) {
  TempDir dir;
  fs::create_directories("sounds");
  write_file("sounds/noise.wav", "RIFF....WAVEjunk");  // not a wave the game plays
  // A level beside it whose cell (5, 5) is a wall: a portal may not arrive there.
  {
    EditLevel other = fixture({"tile 5 5 1"});
    std::string error;
    ASSERT_TRUE(save_level("walled.dat", other, false, error)) << error;
  }
  const struct {
    std::vector<std::string> commands;
    FindingKind kind;
    RecordKind thing;
    int32_t index, column, row;
    std::string text;
    // clang-format off
  } cases[] = {
      {{"tile 9 9 10", "portal cell 9 9 level_name \"gone.dat\" dest 2 2"},
       FindingKind::PORTAL_DESTINATION, RecordKind::PORTAL, 0, 9, 9,
       "portal 0: gone.dat is missing beside the level"},
      {{"portal cell 9 9 level_name \"walled.dat\" dest 5 5"}, FindingKind::PORTAL_DESTINATION,
       RecordKind::PORTAL, 0, 9, 9,
       "portal 0: walled.dat refuses the arrival at cell (5, 5): start: start.cell: the start "
       "cell's tile code must be 0, 6 or 10 (value 1)"},
      {{"rect 20 20 24 24 2", "rect 21 21 23 23 0", "entity cell 22 22 texture 14"},
       FindingKind::UNREACHABLE, RecordKind::ENTITY, 0, 22, 22,
       "entity 0: the player cannot reach cell (22, 22) from the spawn"},
      {{"entity x 40 y 300 texture 14"}, FindingKind::IN_WALL, RecordKind::ENTITY, 0, 0, 4,
       "entity 0: inside a wall at cell (0, 4)"},
      {{"light cell 31 3 radius 100 intensity 100"}, FindingKind::IN_WALL, RecordKind::LIGHT, 0,
       31, 3, "light 0: inside a wall at cell (31, 3)"},
      {{"tile 5 2 3", "event 10 move_camera x 480 y 160 frames 20", "event 40 end_scene"},
       FindingKind::CAMERA_IN_WALL, RecordKind::EVENT, 0, 5, 2,
       "event 0 (move_camera at 10): the camera is inside a wall at cell (5, 2) in frame 20"},
      {{"text 0 \"nobody shows me\"", "text 1 \"shown\"", "event 0 show_subtitle text 1",
        "event 1 end_scene"},
       FindingKind::UNUSED_TEXT, RecordKind::TEXT, 0, -1, -1, "text 0: no event shows or plays it"},
      {{"event 0 show_subtitle text 3", "event 1 end_scene"}, FindingKind::MISSING_TEXT,
       RecordKind::EVENT, 0, -1, -1,
       "event 0 (show_subtitle at 0): names text 3, which the level lacks"},
      {{"text 0 \"absent.wav\"", "event 0 play_sound text 0", "event 1 end_scene"},
       FindingKind::SOUND, RecordKind::EVENT, 0, -1, -1,
       "event 0 (play_sound at 0): the sound absent.wav is missing (no sounds/absent.wav beside "
       "the level)"},
      {{"text 0 \"noise.wav\"", "event 0 play_sound text 0", "event 1 end_scene"},
       FindingKind::SOUND, RecordKind::EVENT, 0, -1, -1,
       "event 0 (play_sound at 0): the sound noise.wav will not play (not a wave file of a kind "
       "the game plays)"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::vector<Finding> found = check_map(fixture(c.commands), ".");
    ASSERT_EQ(found.size(), 1u) << c.text << "\nfound: " << ::testing::PrintToString(texts(found));
    const Finding& f = found[0];
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ(f.kind, c.kind) << c.text;
    EXPECT_TRUE(f.has_thing) << c.text;
    EXPECT_EQ(f.thing, c.thing) << c.text;
    EXPECT_EQ(f.index, c.index) << c.text;
    EXPECT_EQ(f.column, c.column) << c.text;
    EXPECT_EQ(f.row, c.row) << c.text;
  }
}

TEST(MapChecker, ReachingGoesThroughDoorsAndPortalsButNotGlass) {
  // A room in the east closed by a door, a portal and then glass.
  EditLevel level = fixture({"rect 16 1 16 30 2", "entity cell 20 5 texture 14"});
  EXPECT_EQ(check_map(level, ".").size(), 1u);
  for (const char* opening : {"tile 16 10 5", "tile 16 10 6"}) {
    EditLevel open = level;
    std::string error;
    ASSERT_TRUE(apply_level_command(open, opening, error));
    EXPECT_TRUE(check_map(open, ".").empty()) << opening;
  }
  EditLevel glass = level;
  std::string error;
  ASSERT_TRUE(apply_level_command(glass, "tile 16 10 8", error));
  EXPECT_EQ(check_map(glass, ".").size(), 1u);
}

TEST(MapChecker, TheShippedLevelsHaveNoFindings) {
  for (const char* name : {"map.txt", "level2.txt"}) {
    EditLevel level;
    std::string error;
    const std::string folder = std::string(MUROV_SOURCE_DIR) + "/content/levels";
    ASSERT_TRUE(open_level(folder + "/" + name, level, error)) << error;
    EXPECT_EQ(texts(check_map(level, folder)), std::vector<std::string>{}) << name;
    EXPECT_TRUE(check_loader(level).empty()) << name;
  }
}

TEST(MapChecker, TheLoadersVerdictNamesItsRecord) {
  const std::vector<Finding> found =
      check_loader(fixture({"entity cell 3 4 texture 3", "entity x 3000 y 100 texture 3"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, FindingKind::LOADER);
  EXPECT_EQ(found[0].thing, RecordKind::ENTITY);
  EXPECT_EQ(found[0].index, 1);
  EXPECT_EQ(found[0].text, "entity 1: entity.x: x must be 0..2047 (map units) (value 3000)");
}

}  // namespace
