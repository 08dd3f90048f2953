// The shipped levels walked through as a player would, started in the laboratory (the
// second level): walk east along its corridor and open the door of the north-west lab;
// skip its arrival scene, turn round and walk into its portal back to the start level;
// there turn round again and walk into the start level's portal, which leads back into
// the laboratory, whose arrival scene then starts again.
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
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(built)) {
    if (entry.path().extension() == ".dat") {
      std::filesystem::copy_file(entry.path(),
                                 std::filesystem::path("assets") / entry.path().filename());
    }
  }
}

std::string run_demo(const std::string& demo) {
  write_file("walk.demo", demo);
  const CommandRun run =
      run_murov("level2.dat --headless --playdemo walk.demo --dump-state s.json");
  EXPECT_EQ(run.exit_code, 0) << run.all();
  return read_file("s.json");
}

char tile(const std::string& json, int column, int row) {
  const std::string tiles = json_string(json, "tiles");
  return tiles.size() == 1024 ? tiles[row * 32 + column] : '?';
}

// Tab skips the arrival. East along row 15 to column 8, turn north and walk up to the
// lab's closed door (8, 13), and use it.
constexpr const char* TO_THE_DOOR = "TAB\n107: W\n32: LEFT\n30: W\nE\n";
// Tab skips the arrival. Turn round and walk west into the portal at (1, 15); wait out
// the fade into the start level, and walk on.
constexpr const char* BACK_TO_THE_START = "TAB\n64: RIGHT\n40: W\n40: -\n-\n10: W\n";
// Turn round and walk east into the start level's portal at (30, 4), and wait out the fade.
constexpr const char* AND_ON_AGAIN = "64: RIGHT\n50: W\n40: -\n";

TEST(ShippedLevels, AWalkFromTheSecondLevelToTheStartLevelAndBack) {
  TempDir dir;
  copy_shipped_levels();

  std::string json = run_demo(TO_THE_DOOR);
  EXPECT_EQ(tile(json, 8, 13), '6');  // opened
  EXPECT_EQ(json_string(json, "toast_text"), "ДВЕРЬ ОТКРЫТА");
  EXPECT_EQ(json_player_number(json, "x"), 224 + 107 * 3);
  EXPECT_EQ(json_player_number(json, "y"), 914);  // stopped by the closed door's probe

  json = run_demo(BACK_TO_THE_START);
  EXPECT_EQ(json_string(json, "pending_level_name"), "map.dat");
  EXPECT_EQ(json_number(json, "transition_state"), 0);
  EXPECT_EQ(json_number(json, "load_error_timer"), 0);
  EXPECT_EQ(tile(json, 30, 4), 'a');   // the start level's portal
  EXPECT_EQ(tile(json, 19, 11), '8');  // the yard's window
  EXPECT_EQ(json_player_number(json, "angle"), 256);
  EXPECT_EQ(json_player_number(json, "y"), 4 * 64 + 32);
  EXPECT_EQ(json_player_number(json, "x"), 28 * 64 + 32 - 30);  // ten steps west of the arrival

  json = run_demo(std::string(BACK_TO_THE_START) + AND_ON_AGAIN);
  EXPECT_EQ(json_string(json, "pending_level_name"), "level2.dat");
  EXPECT_EQ(json_number(json, "transition_state"), 0);
  EXPECT_EQ(tile(json, 1, 15), 'a');                 // the laboratory's portal back
  EXPECT_EQ(tile(json, 8, 13), '5');                 // its door closed again, as loaded
  EXPECT_EQ(json_number(json, "scene_playing"), 1);  // its arrival plays again
  EXPECT_EQ(json_player_number(json, "x"), 3 * 64 + 32);
  EXPECT_EQ(json_player_number(json, "y"), 15 * 64 + 32);
}

}  // namespace
