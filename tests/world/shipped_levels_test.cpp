// The shipped levels walked through as a player would: leave the start room through its
// open door, cross the pillar hall, open the door to the east hall, walk into the portal to
// the second level, skip its arrival scene, turn round and walk into its portal back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// The game's built levels, beside the binary.
void copy_shipped_levels() {
  const std::filesystem::path built = std::filesystem::path(MUROV_BINARY).parent_path() / "assets";
  std::filesystem::create_directories("assets");
  for (const char* name : {"map.dat", "level2.dat"}) {
    std::filesystem::copy_file(built / name, std::filesystem::path("assets") / name);
  }
}

std::string run_demo(const std::string& demo) {
  write_file("walk.demo", demo);
  const CommandRun run = run_murov("--headless --playdemo walk.demo --dump-state s.json");
  EXPECT_EQ(run.exit_code, 0) << run.all();
  return read_file("s.json");
}

char tile(const std::string& json, int column, int row) {
  const std::string tiles = json_string(json, "tiles");
  return tiles.size() == 1024 ? tiles[row * 32 + column] : '?';
}

// The start level's scene waits for C. East to column 5, south through the open door
// (5, 10) into the pillar hall, east along row 15 up to the closed door (21, 15), and use it.
constexpr const char* TO_THE_DOOR = "-\n43: W\n32: RIGHT\n256: W\n32: LEFT\n330: W\nE\n";
// On east through the door into the portal at (30, 15), then wait out the fade; the second
// level's arrival scene starts by itself and holds the camera still for its first second.
constexpr const char* THROUGH_THE_PORTAL = "-\n200: W\n40: -\n";
// Tab skips the arrival. Turn round and walk west into the second level's portal at
// (1, 16); wait out the fade and walk on.
constexpr const char* AND_BACK = "TAB\n64: RIGHT\n40: W\n40: -\n-\n10: W\n";

TEST(ShippedLevels, AWalkFromTheStartToTheSecondLevelAndBack) {
  TempDir dir;
  copy_shipped_levels();

  std::string json = run_demo(TO_THE_DOOR);
  EXPECT_EQ(tile(json, 21, 15), '6');  // opened
  EXPECT_EQ(json_string(json, "toast_text"), "ДВЕРЬ ОТКРЫТА");
  EXPECT_EQ(json_player_number(json, "y"), 15 * 64 + 32);
  EXPECT_EQ(json_player_number(json, "x"), 1325);  // stopped by the closed door's probe

  json = run_demo(std::string(TO_THE_DOOR) + THROUGH_THE_PORTAL);
  EXPECT_EQ(json_string(json, "pending_level_name"), "level2.dat");
  EXPECT_EQ(json_number(json, "transition_state"), 0);
  EXPECT_EQ(json_number(json, "load_error_timer"), 0);
  EXPECT_EQ(tile(json, 15, 1), '8');  // the second level's glass wall
  EXPECT_EQ(tile(json, 1, 16), 'a');                      // its portal back
  EXPECT_EQ(json_player_number(json, "x"), 3 * 64 + 32);
  EXPECT_EQ(json_player_number(json, "y"), 16 * 64 + 32);

  json = run_demo(std::string(TO_THE_DOOR) + THROUGH_THE_PORTAL + AND_BACK);
  EXPECT_EQ(json_string(json, "pending_level_name"), "map.dat");
  EXPECT_EQ(json_number(json, "transition_state"), 0);
  EXPECT_EQ(tile(json, 30, 15), 'a');  // the start level's portal cell
  EXPECT_EQ(tile(json, 21, 15), '5');  // its door closed again, as loaded
  EXPECT_EQ(json_player_number(json, "angle"), 256);
  EXPECT_EQ(json_player_number(json, "y"), 15 * 64 + 32);
  EXPECT_EQ(json_player_number(json, "x"), 28 * 64 + 32 - 30);  // ten steps west of the arrival
}

}  // namespace
