// murov-edit --run, the binary: a script's lines run in order without a display, check and
// problems print what they find, and the first failing line is named as SCRIPT:LINE with
// exit code 1 and nothing after it done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// DISPLAY is unset for every run made through here, so a script that passes shows it needs no X
// display. The arguments go into a command line as they are, so a path that may hold spaces has to
// come in through shell_quote.
CommandRun edit(const std::string& args) {
  return run_binary(MUROV_EDIT_BINARY, args, "env -u DISPLAY");
}

TEST(EditRun, AScriptBuildsALevelWithoutAWindow) {
  TempDir dir;
  // Order matters in this script: the 10..14 square is filled with code 2 first, then its inside
  // 11..13 is cleared to 0, which leaves a ring one cell thick, and last the cell at 12 10 is
  // overwritten with 5.
  write_file("build.txt",
             "# a room with a guard\n"
             "new\n"
             "rect 10 10 14 14 2\n"
             "\n"
             "rect 11 11 13 13 0\n"
             "tile 12 10 5\n"
             "entity cell 12 12 texture 13 kind enemy health 40\n"
             "light cell 12 12 radius 200 intensity 180 color 0xFFE0A0\n"
             "light_mode dynamic\n"
             "check\n"
             "save room.dat\n"
             "save room.txt\n");
  const CommandRun run = edit("--run build.txt");
  EXPECT_EQ(run.exit_code, 0) << run.all();
  // The single line comes from check; the edits and both saves print nothing to standard output.
  EXPECT_EQ(run.out, "ok\n");
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(fs::exists("room.dat"));
  const CommandRun dump = run_binary(MUROV_LEVEL_BINARY, "dump room.dat");
  EXPECT_NE(dump.out.find("entity cell 12 12 texture 13 kind enemy health 40"), std::string::npos);
  EXPECT_NE(dump.out.find("light_mode dynamic"), std::string::npos);
  // Row 10 is the top side of the ring: columns 10, 11, 13 and 14 show as 2, and the code 5 at
  // column 12 shows as D.
  EXPECT_NE(dump.out.find("#.........22D22................#  # 10"), std::string::npos) << dump.out;
  // The FILE argument opens first; the script goes on from it.
  write_file("more.txt", "delete entity 0\nproblems\nsave room.dat\n");
  // room.txt holds one entity, so deleting number 0 leaves none, and the save replaces the
  // room.dat of the first run.
  EXPECT_EQ(edit("--run more.txt room.txt").exit_code, 0);
  EXPECT_EQ(run_binary(MUROV_LEVEL_BINARY, "dump room.dat").out.find("entity "), std::string::npos);
}

TEST(EditRun, TheFirstFailingLineIsNamedAndNothingAfterItRuns) {
  const struct {
    const char* script;
    const char* error;
    // clang-format off
  } cases[] = {
      {"tile 1 1 1\nsave a.dat\ntile 40 1 1\nsave b.dat\n",
       "s.txt:3: tile: the cell must be inside 0..31\n"},
      {"\n# nothing yet\nfly 3\nsave b.dat\n", "s.txt:3: unknown command 'fly'\n"},
      {"tile 2 2 1\nsave b.dat\n",
       "s.txt:2: b.dat: not written, the loader refuses this level: start: start.cell: the start "
       "cell's tile code must be 0, 6 or 10 (value 1)\n"},
      {"undo\n", "s.txt:1: undo 1: only 0 steps to undo\n"},
      {"open missing.txt\n", "s.txt:1: missing.txt: cannot open the file\n"},
      {"save\n", "s.txt:1: save needs a file name: the level has none yet\n"},
      {"render 10 10 600 x.png\n", "s.txt:1: render: ANGLE is 0..511\n"},
      {"texture 3 missing.png\n", "s.txt:1: missing.png: cannot open the file\n"},
      {"set entity 0 kind enemy\n", "s.txt:1: no entity 0 (the level has 0)\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each case gets a fresh directory, so no b.dat or other file from an earlier case can affect
    // the checks.
    TempDir dir;
    write_file("s.txt", c.script);
    const CommandRun run = edit("--run s.txt");
    EXPECT_EQ(run.exit_code, 1) << c.script;
    EXPECT_EQ(run.err, c.error) << c.script;
    EXPECT_FALSE(fs::exists("b.dat")) << c.script;
  }
  // A save before the failing line stays done.
  TempDir dir;
  write_file("s.txt", cases[0].script);
  edit("--run s.txt");
  EXPECT_TRUE(fs::exists("a.dat"));
}

TEST(EditRun, TheSecondLevelIsBuiltFromAnEmptyLevelByCommandsAlone) {
  TempDir dir;
  // Its neighbours as the game has them: the levels its portals lead to, and the sounds
  // its scene plays.
  const std::string assets =
      std::string(MUROV_BINARY).substr(0, std::string(MUROV_BINARY).rfind('/')) + "/assets";
  fs::copy_file(assets + "/map.dat", "map.dat");
  fs::copy_file(assets + "/level3.dat", "level3.dat");
  fs::create_directory("sounds");
  fs::copy_file(assets + "/sounds/chime.wav", "sounds/chime.wav");
  fs::copy_file(assets + "/sounds/hum.wav", "sounds/hum.wav");
  const CommandRun run = edit(
      "--run " + shell_quote(std::string(MUROV_SOURCE_DIR) + "/tests/edit/level2_from_empty.edit"));
  // Stop here on failure, since level2.dat may then not have been written and the comparison below
  // would say nothing useful.
  ASSERT_EQ(run.exit_code, 0) << run.all();
  EXPECT_EQ(run.out, "ok\n");  // check's verdict; problems found nothing
  // The match is byte for byte, so a change to the shipped second level needs the same change in
  // the script.
  EXPECT_EQ(read_file("level2.dat"), read_file(assets + "/level2.dat"));
}

TEST(EditRun, CheckPrintsTheLoadersVerdict) {
  TempDir dir;
  // The portal command accepts dest 40 and leaves the range to check. The undo takes the portal
  // out again, so the last check reports the tile alone.
  write_file("s.txt",
             "check\n"
             "portal cell 3 3 level_name \"x.dat\" dest 40 1\n"
             "check\n"
             "undo\n"
             "tile 5 5 10\n"
             "check\n");
  const CommandRun run = edit("--run s.txt");
  // A level the loader refuses is a result for check to print, not a failing line, so the script
  // runs to its end.
  EXPECT_EQ(run.exit_code, 0) << run.all();
  // The tile index is row times 32 plus column: cell 5 5 gives 5 * 32 + 5 = 165.
  EXPECT_EQ(run.out,
            "ok\n"
            "portal 0: portal.dest_x: dest_x must be below 32 (value 40)\n"
            "tiles 165: tiles.portal_cell: every cell of code 10 must carry a portal (value 10)\n");
}

}  // namespace
