// The map checker on small fixtures, one per kind of finding, each naming its thing and
// cell; what counts as a wall for the things inside it; a version 1 level's entities
// marked at their cells; portal findings that follow the destination file as it changes on
// disk; the shipped levels have none; and the loader's verdict as a finding that names the
// record it blames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "murov_edit/model/level_commands.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/map_checker.h"
#include "murov_level/level_data.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The template (walls along the edge, spawn at 2 2) with the commands applied.
EditLevel fixture(const std::vector<std::string>& commands) {
  EditLevel level = template_level();
  for (const std::string& c : commands) {
    std::string error;
    // A refused command is reported and the rest still run: this function returns a value, and the
    // ASSERT macros work only in functions returning void.
    EXPECT_TRUE(apply_level_command(level, c, error)) << c << ": " << error;
  }
  return level;
}

// Keeps only the messages, which the tests can compare and print readably when a count or list is
// not as expected.
std::vector<std::string> texts(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(f.text);
  return out;
}

// Each case starts from the template and must give exactly one finding, so a fixture may not trip
// a second check by accident. That is why the scene cases also end their scene.
TEST(MapChecker, EachKindOfFindingNamesItsThing) {
  TempDir dir;
  fs::create_directories("sounds");
  // Has the RIFF and WAVE marks but no usable content, so the sound is found and then refused, a
  // different message from that of the absent file.
  write_file("sounds/noise.wav", "RIFF....WAVEjunk");  // not a wave the game plays
  // A level beside it whose cell (5, 5) is a wall: a portal may not arrive there.
  {
    // The spawn stays at (2, 2), so this level is valid by itself and saves without allow_invalid;
    // only an arrival at (5, 5) is refused.
    EditLevel other = fixture({"tile 5 5 1"});
    std::string error;
    ASSERT_TRUE(save_level("walled.dat", other, false, error)) << error;
  }
  // Index counts from 0 within the kind of record, and column and row are -1 for findings without
  // a place on the map. Places in map units are divided by 64: x 40, y 300 is cell (0, 4). The
  // camera case goes from x 160, the middle of the spawn cell, to 480 in 20 frames, 16 units a
  // frame. Ten frames after its start at 10 it is at 320, the first unit of column 5, where the
  // wall stands: hence frame 20.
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
    // The folder is the current one, where walled.dat and sounds were put above; portal
    // destinations and sounds are looked up relative to it.
    const std::vector<Finding> found = check_map(fixture(c.commands), ".");
    // Must stop the test when it fails, because the first finding is read right after.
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
    // A copy for each opening, so that each code is tried alone in an otherwise closed wall.
    EditLevel open = level;
    std::string error;
    ASSERT_TRUE(apply_level_command(open, opening, error));
    EXPECT_TRUE(check_map(open, ".").empty()) << opening;
  }
  EditLevel glass = level;
  std::string error;
  ASSERT_TRUE(apply_level_command(glass, "tile 16 10 8", error));
  // The count stays at one, as with the solid wall: code 8 does not open the way.
  EXPECT_EQ(check_map(glass, ".").size(), 1u);
}

TEST(MapChecker, TheShippedLevelsHaveNoFindings) {
  for (const char* name : {"map.txt", "level2.txt"}) {
    EditLevel level;
    std::string error;
    const std::string folder = std::string(MUROV_SOURCE_DIR) + "/content/levels";
    ASSERT_TRUE(open_level(folder + "/" + name, level, error)) << error;
    // Comparing the texts with an empty list, and not just the size with 0, makes a failure print
    // the findings themselves.
    EXPECT_EQ(texts(check_map(level, folder)), std::vector<std::string>{}) << name;
    // The loader's verdict is a separate call, since a level may satisfy one of the two checks and
    // not the other.
    EXPECT_TRUE(check_loader(level).empty()) << name;
  }
}

TEST(MapChecker, TheLoadersVerdictNamesItsRecord) {
  // The first entity is valid and the second is not, so index 1 shows that the finding points to
  // the record at fault and not simply to the first. The limit is the map's width in units: 32
  // cells of 64 make 2048, so 2047 is the last valid x.
  const std::vector<Finding> found =
      check_loader(fixture({"entity cell 3 4 texture 3", "entity x 3000 y 100 texture 3"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, FindingKind::LOADER);
  EXPECT_EQ(found[0].thing, RecordKind::ENTITY);
  EXPECT_EQ(found[0].index, 1);
  EXPECT_EQ(found[0].text, "entity 1: entity.x: x must be 0..2047 (map units) (value 3000)");
}

// Glass, doors open and closed, and floor hold an entity or a light; every other code is a
// wall for them.
TEST(MapChecker, OnlyWallsHoldNoThings) {
  const struct {
    uint8_t code;
    bool wall;
  } cases[] = {{0, false}, {5, false}, {6, false}, {8, false}, {1, true},
               {2, true},  {3, true},  {4, true},  {7, true},  {9, true}};
  for (const auto& c : cases) {
    const std::string code = std::to_string(c.code);
    // Both in cell (9, 9), in the middle of the floor (behind glass the player cannot
    // reach the entity, which is another finding).
    const EditLevel level = fixture({"tile 9 9 " + code, "entity cell 9 9 texture 10",
                                     "light cell 9 9 radius 100 intensity 100"});
    std::vector<std::string> expected, in_wall;
    if (c.wall) {
      expected = {"entity 0: inside a wall at cell (9, 9)",
                  "light 0: inside a wall at cell (9, 9)"};
    }
    for (const Finding& f : check_map(level, ".")) {
      if (f.kind == FindingKind::IN_WALL) in_wall.push_back(f.text);
    }
    EXPECT_EQ(in_wall, expected) << "tile code " << code;
  }
}

// Version 1 stores an entity's position as Fixed16 map units; each finding about one marks
// the cell it stands in, as in any later version.
TEST(MapChecker, AVersion1EntityIsMarkedAtItsCell) {
  for (const char* version : {"version 1", "version 5"}) {
    // In the west wall at cell (0, 6), and out of the texture range at cell (7, 9).
    EditLevel level =
        fixture({version, "entity x 40 y 416 texture 14", "entity cell 7 9 texture 16"});
    ASSERT_EQ(level.level.entities.size(), 2u);
    if (std::string(version) == "version 1") {
      ASSERT_EQ(level.level.entities[1].x, (7 * 64 + 32) << 16) << "stored as Fixed16";
    }
    const std::vector<Finding> places = check_map(level, ".");
    ASSERT_EQ(places.size(), 1u) << version << ": " << ::testing::PrintToString(texts(places));
    EXPECT_EQ(places[0].text, "entity 0: inside a wall at cell (0, 6)") << version;
    EXPECT_EQ(places[0].column, 0) << version;
    EXPECT_EQ(places[0].row, 6) << version;
    const std::vector<Finding> loader = check_loader(level);
    ASSERT_EQ(loader.size(), 1u) << version;
    EXPECT_EQ(loader[0].index, 1) << version;
    EXPECT_EQ(loader[0].column, 7) << version;
    EXPECT_EQ(loader[0].row, 9) << version;
  }
}

// A portal's finding goes once its destination is mended on disk, however it was mended:
// the file written anew at the same size, or at another size with its old time, a missing
// file created, or the destination's source mended when no level file stands beside it.
TEST(MapChecker, PortalFindingsFollowTheDestinationOnDisk) {
  // Cell (5, 5) a wall refuses the arrival; the same level with floor there takes it.
  const EditLevel walled = fixture({"tile 5 5 1"});
  const EditLevel open = fixture({});
  const EditLevel open_larger = fixture({"entity cell 9 9 texture 10"});
  const auto save = [](const std::string& path, const EditLevel& level) {
    std::string error;
    EXPECT_TRUE(save_level(path, level, false, error)) << error;
  };
  const struct {
    const char* how;
    const char* file;
    std::function<void()> before, mend;
  } cases[] = {
      {"rewritten at the same size", "d1.dat", [&] { save("d1.dat", walled); },
       [&] {
         const auto time = fs::last_write_time("d1.dat");
         save("d1.dat", open);
         fs::last_write_time("d1.dat", time + std::chrono::seconds(2));
       }},
      {"rewritten larger with its old time", "d2.dat", [&] { save("d2.dat", walled); },
       [&] {
         const auto time = fs::last_write_time("d2.dat");
         save("d2.dat", open_larger);
         fs::last_write_time("d2.dat", time);
       }},
      {"created", "d3.dat", [] {}, [&] { save("d3.dat", open); }},
      {"its source mended", "d4.dat", [&] { save("d4.txt", walled); },
       [&] {
         const auto time = fs::last_write_time("d4.txt");
         save("d4.txt", open);
         fs::last_write_time("d4.txt", time + std::chrono::seconds(2));
       }},
  };
  TempDir dir;
  for (const auto& c : cases) {
    c.before();
    const EditLevel level = fixture(
        {"tile 9 9 10", "portal cell 9 9 level_name \"" + std::string(c.file) + "\" dest 5 5"});
    const std::vector<Finding> found = check_map(level, ".");
    ASSERT_EQ(found.size(), 1u) << c.how;
    EXPECT_EQ(found[0].kind, FindingKind::PORTAL_DESTINATION) << c.how;
    c.mend();
    EXPECT_EQ(texts(check_map(level, ".")), std::vector<std::string>{}) << c.how;
  }
}

}  // namespace
