// The state dump as a JSON reader sees it: a loaded level's portals and entities and a
// level path with quotes and backslashes read back through a strict parser, and a dump
// that does not fit its buffer refused whole instead of cut.
#include "shell/state_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// The lines of read_json.py for a file (PATH=VALUE), or a failure with its message.
std::vector<std::string> parsed_lines(const std::string& path) {
  CommandRun run = run_binary(
      MUROV_PYTHON, shell_quote(std::string(MUROV_SOURCE_DIR) + "/tests/support/read_json.py") +
                        " " + shell_quote(path));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

class StateDump : public testing::Test {
 protected:
  void SetUp() override { reset_engine_for_test(); }
  void TearDown() override { reset_engine_for_test(); }
};

TEST_F(StateDump, PortalsEntitiesAndAnEscapedPathParseAsJson) {
#if defined(_WIN32)
  // The reader is the host's Python, which a Windows build under wine cannot run; the
  // Windows checks compare the Windows dumps with the Linux build's byte for byte.
  GTEST_SKIP() << "needs the host's Python";
#endif
  TempDir dir;
  LevelBuilder level;
  level.spawn_x = 3;
  level.tile(5, 5, TILE_PORTAL).tile(9, 2, TILE_DOOR_OPEN);
  level.portal(5, 5, "next.dat", 3, 4, 128, 1).portal(9, 2, "Back.DAT", 30, 1, 511, 0);
  level.entity(100, 200, 11, 0x18000, 0x01020304, 77).entity(2047, 0, 0, 0, 0xFFFFFFFF);
  std::filesystem::create_directories("assets");
  write_file("assets/two.dat", level.bytes());
  ASSERT_EQ(load_level("two.dat", -1, -1, 0), 1);
  const char path[] = R"(C:\levels\"quoted" name\.dat)";
  std::memcpy(world.level_path, path, sizeof path);

  ASSERT_EQ(write_state_dump("state.json"), 1) << state_dump_failure();
  const std::vector<std::string> lines = parsed_lines("state.json");
  const char* expected[] = {
      R"(level.level_path=C:\levels\"quoted" name\.dat)",
      "level.portal_count=2",
      "level.entity_count=2",
      "portals.#=2",
      "portals.0.cell_x=5",
      "portals.0.cell_y=5",
      "portals.0.level_name=next.dat",
      "portals.0.dest_x=3",
      "portals.0.dest_y=4",
      "portals.0.dest_angle=128",
      "portals.0.fade=1",
      "portals.1.cell_x=9",
      "portals.1.cell_y=2",
      "portals.1.level_name=Back.DAT",
      "portals.1.dest_x=30",
      "portals.1.dest_angle=511",
      "portals.1.fade=0",
      "entities.#=2",
      "entities.0.x=100",
      "entities.0.y=200",
      "entities.0.texture=11",
      "entities.0.scale=98304",
      "entities.0.distance2=77",
      "entities.0.behaviour=16909060",
      "entities.1.x=2047",
      "entities.1.y=0",
      "entities.1.behaviour=4294967295",
      "player.x=224",
      "player.y=160",
  };
  for (const char* line : expected) EXPECT_TRUE(has_line(lines, line)) << line;
}

TEST_F(StateDump, ADumpThatDoesNotFitIsRefusedNotCut) {
  TempDir dir;
  static char whole[1 << 18];
  const uint32_t length = compose_state_dump(whole, sizeof whole);
  ASSERT_GT(length, 1000u);
  ASSERT_EQ(std::strlen(whole), length);

  // Room for the dump and its terminating NUL: the same bytes.
  std::vector<char> exact(length + 1, 'z');
  EXPECT_EQ(compose_state_dump(exact.data(), length + 1), length);
  EXPECT_EQ(std::string(exact.data(), length), std::string(whole, length));
  // One byte less, or far less: refused.
  EXPECT_EQ(compose_state_dump(exact.data(), length), 0u);
  EXPECT_EQ(compose_state_dump(exact.data(), 40), 0u);
  EXPECT_EQ(compose_state_dump(exact.data(), 0), 0u);

  // The file holds exactly the composed dump.
  ASSERT_EQ(write_state_dump("state.json"), 1);
  EXPECT_EQ(read_file("state.json"), std::string(whole, length));
  EXPECT_STREQ(state_dump_failure(), "");
}

}  // namespace
