// The murov-level binary: check's verdicts and exit codes, dump's refusal of files it
// cannot take apart, build leaving nothing behind on an error, the command line, and the
// shipped levels the build puts into assets/ (valid, linked by portals both ways, and
// the level the game starts with in its build directory).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "murov_level/level_data.h"
#include "murov_level/level_text.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The file names in these tests are relative, so the test and the process it starts must share a
// working directory for both to mean the same file.
CommandRun run_tool(const std::string& args) { return run_binary(MUROV_LEVEL_BINARY, args); }

// A 32 by 32 map with tile 1 along its border and no records added. In the builder's default
// version it is 5190 bytes long, a size the expected messages below spell out, so a change here
// changes them too.
LevelBuilder open_level() {
  LevelBuilder b;
  for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
  return b;
}

// Where a case is about a record, record 0 is valid and record 1 holds the bad value, so the
// expected index 1 shows that the tool names the failing record and counts from zero. The bad
// numbers 3601 and 2048 lie one past their limits of 3600 and 2047.
TEST(LevelToolCheck, PrintsOkOrTheFirstFailingCheckWithValueAndRecord) {
  TempDir dir;
  struct CheckCase {
    std::string bytes;
    std::string expected;  // the line after "bad.dat: "
  };
  LevelBuilder portal_far = open_level();
  portal_far.portal(3, 3, "a.dat", 5, 5).portal(4, 4, "b.dat", 40, 5);
  LevelBuilder bad_event = open_level();
  bad_event.event(0, 1, 10).event(5, 1, 3601).event(9, 0);
  LevelBuilder bad_entity = open_level();
  bad_entity.entity(10, 10, 3).entity(2048, 10, 3);
  LevelBuilder version_six = open_level();
  version_six.version = 6;
  std::string short_file = open_level().bytes();
  // One byte less leaves the header's counts as they were, so 5189 bytes stand against the 5190
  // the counts give.
  short_file.pop_back();
  const std::vector<CheckCase> cases = {
      {portal_far.bytes(), "portal 1: portal.dest_x: dest_x must be below 32 (value 40)"},
      {bad_event.bytes(),
       "scene event 1: wait.frames: wait: arg1 (frames) must be at most 3600 "
       "(value 3601)"},
      {bad_entity.bytes(), "entity 1: entity.x: x must be 0..2047 (map units) (value 2048)"},
      {version_six.bytes(), "header: header.version: version must be 1..5 (value 6)"},
      {short_file,
       "file: file.size: the file size must equal the size the header's counts give "
       "(size 5189, expected 5190)"},
      {"MURV", "file: file.header_read: the file must hold the 38-byte header (value 4)"},
  };
  // Each turn overwrites bad.dat, so after the loop it holds the last case, the four bytes MURV,
  // and the call with two files below uses that.
  for (const CheckCase& c : cases) {
    write_file("bad.dat", c.bytes);
    const CommandRun run = run_tool("check bad.dat");
    EXPECT_EQ(run.exit_code, 1) << c.expected;
    EXPECT_EQ(run.out, "bad.dat: " + c.expected + "\n");
    // The same words the loader's own report gives for these bytes.
    LevelCheckResult result;
    // The result is filled in by calling the check directly, without the tool, so the expected
    // text is held against both and the two wordings cannot drift apart.
    check_level_bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                      static_cast<uint32_t>(c.bytes.size()), &result);
    char words[256];
    format_level_check(result, words, sizeof words);
    EXPECT_EQ(c.expected, words);
  }
  write_file("good.dat", open_level().bytes());
  const CommandRun good = run_tool("check good.dat");
  EXPECT_EQ(good.exit_code, 0);
  EXPECT_EQ(good.out, "ok\n");
  // With a single good file the output is a bare ok; with two files the verdict carries the file's
  // name. The 14 characters end at the b that starts the line for bad.dat, whose wording the loop
  // has already checked. One refused file is enough for exit code 1.
  const CommandRun both = run_tool("check good.dat bad.dat");
  EXPECT_EQ(both.exit_code, 1);
  EXPECT_EQ(both.out.substr(0, 14), "good.dat: ok\nb");
}

TEST(LevelToolCheck, StartOptionChecksAPortalArrivalInsteadOfTheSpawn) {
  TempDir dir;
  LevelBuilder b = open_level();
  b.spawn_x = 0;  // a wall: no start level, yet a portal may arrive at an open cell
  b.spawn_y = 0;
  write_file("arrive.dat", b.bytes());
  EXPECT_EQ(run_tool("check arrive.dat").out,
            "arrive.dat: start: start.cell: the start cell's tile code must be 0, 6 or 10 "
            "(value 1)\n");
  // Cell (5, 6) lies inside the border and is open, so the same bytes pass once the start no
  // longer comes from the spawn. The last call changes just the third number, from 128 to 512, so
  // its failure is due to that number.
  const CommandRun arrival = run_tool("check arrive.dat --start 5 6 128");
  EXPECT_EQ(arrival.exit_code, 0);
  EXPECT_EQ(arrival.out, "ok\n");
  EXPECT_EQ(run_tool("check arrive.dat --start 5 6 512").exit_code, 1);
}

TEST(LevelToolCheck, AHugeFileReportsItsWholeSize) {
  TempDir dir;
  write_file("huge.dat", open_level().bytes());
  // Growing the file leaves its first 5190 bytes a valid level, so the size is the one thing
  // wrong. The message must give 50000000, not the length of some shorter part that was read.
  fs::resize_file("huge.dat", 50'000'000);
  const CommandRun run = run_tool("check huge.dat");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out,
            "huge.dat: file: file.size: the file size must equal the size the header's "
            "counts give (size 50000000, expected 5190)\n");
}

TEST(LevelToolDump, RefusesWhatCannotBeTakenApart) {
  TempDir dir;
  const std::string level = open_level().bytes();
  LevelBuilder v0 = open_level();
  v0.version = 0;
  struct DumpCase {
    std::string bytes;
    std::string expected;
  };
  // The lengths sit right at the limits: 37 bytes is the longest file still without a full header,
  // and 5189 and 5191 lie one byte either side of the size the counts give.
  const std::vector<DumpCase> cases = {
      {"", "f.dat: truncated: 0 bytes, fewer than the 38-byte header\n"},
      {level.substr(0, 37), "f.dat: truncated: 37 bytes, fewer than the 38-byte header\n"},
      {"MURX" + level.substr(4), "f.dat: not a level file: it does not start with \"MURV\"\n"},
      {v0.bytes(), "f.dat: unknown version 0 (the format has versions 1 to 5)\n"},
      {level.substr(0, level.size() - 1),
       "f.dat: truncated: 5189 bytes, but the header's counts make a version 5 file of 5190 "
       "bytes\n"},
      {level + "x",
       "f.dat: oversized: 5191 bytes, but the header's counts make a version 5 file of 5190 "
       "bytes\n"},
  };
  for (const DumpCase& c : cases) {
    write_file("f.dat", c.bytes);
    const CommandRun run = run_tool("dump f.dat");
    EXPECT_EQ(run.exit_code, 1) << c.expected;
    EXPECT_EQ(run.err, c.expected);
    // The error goes to stderr alone, so a dump sent to a file by redirection does not mix the
    // message or half a level into its text.
    EXPECT_EQ(run.out, "");
  }
  write_file("f.dat", level);
  // This size gets another message than the one extra byte above: it is refused as more than any
  // counts could describe, not by comparison with this header's counts.
  fs::resize_file("f.dat", 40'000'000);
  EXPECT_EQ(run_tool("dump f.dat").err,
            "f.dat: oversized: 40000000 bytes, more than any level file can hold\n");
  EXPECT_EQ(run_tool("dump missing.dat").err, "missing.dat: cannot open the file\n");
  fs::create_directory("folder.dat");
  EXPECT_EQ(run_tool("dump folder.dat").err, "folder.dat: is a directory\n");
  EXPECT_EQ(run_tool("check folder.dat").exit_code, 1);
}

TEST(LevelToolBuild, AnErrorWritesNothingAndKeepsAnOldOutput) {
  TempDir dir;
  write_file("bad.txt", "spawn 1 1 0\nmap\n");
  write_file("old.dat", "old");
  CommandRun run = run_tool("build bad.txt -o new.dat");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "bad.txt:2: the map has only 0 of 32 rows\n");
  EXPECT_FALSE(fs::exists("new.dat"));
  EXPECT_EQ(run_tool("build bad.txt -o old.dat").exit_code, 1);
  // The output file already existed, so its old content shows that a failed build neither empties
  // nor replaces it.
  EXPECT_EQ(read_file("old.dat"), "old");
  EXPECT_EQ(run_tool("build missing.txt -o old.dat").err, "missing.txt: cannot open the file\n");
  // A good build replaces the old output, making folders as needed.
  LevelData level;
  std::string error;
  const std::string bytes = open_level().bytes();
  ASSERT_TRUE(
      decode_level(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), level, error));
  // The text is written from the decoded level, so building it must give back the very bytes the
  // level was decoded from.
  write_file("good.txt", write_level_text(level, ""));
  EXPECT_EQ(run_tool("build good.txt -o old.dat").exit_code, 0);
  EXPECT_TRUE(read_file("old.dat") == bytes);
  EXPECT_EQ(run_tool("build good.txt -o sub/dir/new.dat --version 2").exit_code, 0);
  // A version 2 file without portals is the 38-byte header and 32 * 32 = 1024 tile bytes, 1062 in
  // all. The size differs from the 5190 of version 5, which shows that the option took effect.
  EXPECT_EQ(read_file("sub/dir/new.dat").size(), 1062u);
  EXPECT_FALSE(fs::exists("sub/dir/new.dat.tmp"));
}

// None of the named files exist in the temporary folder, and a missing file gives exit code 1 as
// well. The usage text on stderr is therefore what tells a refused command line from a file that
// could not be opened.
TEST(LevelToolCommandLine, MisuseShowsTheUsageAndFails) {
  TempDir dir;
  const std::vector<std::string> misuses = {
      "",
      "frobnicate x.dat",
      "build a.txt",
      "build -o a.dat",
      "dump",
      "check",
      "build a.txt -o b.dat --version 6",
      "dump a.dat --version 2",
      "check a.dat --start 1 2",
      "dump a.dat b.dat",
  };
  for (const std::string& args : misuses) {
    const CommandRun run = run_tool(args);
    EXPECT_EQ(run.exit_code, 1) << args;
    EXPECT_NE(run.err.find("usage: murov-level build"), std::string::npos) << args;
  }
  // Help that was asked for goes to stdout with exit code 0, unlike the usage text shown after a
  // mistake.
  const CommandRun help = run_tool("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("murov-level check FILE.dat"), std::string::npos);
  CommandRun version = run_tool("--version");
  EXPECT_EQ(version.exit_code, 0);
  std::erase(version.out, '\r');  // Windows ends the line with CRLF
  EXPECT_EQ(version.out, std::string("murov-level ") + MUROV_VERSION + "\n");
}

// The shipped levels, by file name, as the build wrote them into assets/.
std::map<std::string, std::string> shipped_levels() {
  // The names come from the level sources and the bytes from assets/, so map.txt gives the key
  // map.dat. A file that lies in assets/ without a source is not looked at.
  std::map<std::string, std::string> levels;
  const fs::path assets = fs::path(MUROV_LEVEL_BINARY).parent_path() / "assets";
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(MUROV_SOURCE_DIR) / "content" / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string() + ".dat";
    levels[name] = read_file(assets / name);
  }
  return levels;
}

TEST(ShippedLevels, StartLevelShowsEveryFeatureAndPortalsLeadThereAndBack) {
  const std::map<std::string, std::string> levels = shipped_levels();
  ASSERT_TRUE(levels.count("map.dat"));
  for (const auto& [name, bytes] : levels) {
    LevelCheckResult result;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // This form checks the level from its own spawn; the call in the portal loop checks the target
    // from the portal's destination cell and angle instead, as a level may accept one and refuse
    // the other.
    ASSERT_TRUE(check_level_bytes(data, static_cast<uint32_t>(bytes.size()), &result)) << name;
    LevelData level;
    std::string error;
    ASSERT_TRUE(decode_level(data, bytes.size(), level, error)) << name;
    // Every portal leads to a shipped level that loads at the portal's destination.
    for (const PortalRecord& p : level.portals) {
      const std::string target(p.level_name);
      // The assertion must come before levels.at(), which throws for a name the map lacks. It also
      // covers the lookup of the second level further down.
      ASSERT_TRUE(levels.count(target)) << name << " leads to a level not shipped: " << target;
      const std::string& dest = levels.at(target);
      EXPECT_TRUE(check_level_bytes(reinterpret_cast<const uint8_t*>(dest.data()),
                                    static_cast<uint32_t>(dest.size()), p.dest_x, p.dest_y,
                                    p.dest_angle, &result))
          << name << " -> " << target << ": " << result.info->name;
      EXPECT_NE(target, name);
    }
  }
  LevelData start;
  std::string error;
  const std::string& bytes = levels.at("map.dat");
  ASSERT_TRUE(
      decode_level(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), start, error));
  // Scans the tiles of start, captured by reference, so it gives a useful answer only after start
  // has been decoded.
  auto has_tile = [&](uint8_t code) {
    for (uint8_t t : start.tiles) {
      if (t == code) return true;
    }
    return false;
  };
  EXPECT_TRUE(has_tile(TILE_DOOR_CLOSED) && has_tile(TILE_DOOR_OPEN) && has_tile(TILE_GLASS) &&
              has_tile(TILE_PORTAL));
  EXPECT_EQ(start.version, 5);
  EXPECT_FALSE(start.entities.empty());
  EXPECT_FALSE(start.lights.empty());
  EXPECT_FALSE(start.events.empty());
  // The second level has a portal back to the start level.
  ASSERT_FALSE(start.portals.empty());
  // The second level is the one that portal 0 of the start level leads to; other portals of the
  // start level are not followed here.
  LevelData second;
  const std::string& next = levels.at(start.portals[0].level_name);
  ASSERT_TRUE(
      decode_level(reinterpret_cast<const uint8_t*>(next.data()), next.size(), second, error));
  bool back = false;
  // The name is made a std::string so that == compares the text; between two C strings it would
  // compare addresses.
  for (const PortalRecord& p : second.portals) back |= std::string(p.level_name) == "map.dat";
  EXPECT_TRUE(back);
}

TEST(ShippedLevels, TheGameStartedInItsBuildDirectoryLoadsTheStartLevel) {
  TempDir dir;
  // The command changes folder before the game starts, so the state file is named through the
  // temporary folder's path and not by a bare file name.
  const std::string state = dir.path() + "/state.json";
  const CommandRun run =
      run_binary(MUROV_BINARY, "--headless --frames 2 --dump-state " + shell_quote(state),
                 "cd " + shell_quote(fs::path(MUROV_BINARY).parent_path().string()) + " &&");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  LevelData start;
  std::string error;
  const std::string bytes = shipped_levels().at("map.dat");
  ASSERT_TRUE(
      decode_level(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), start, error));
  std::string tiles;
  // Each tile becomes one hex digit, so code 10 is written as a. The mask keeps the index within
  // the 16 digits.
  for (uint8_t t : start.tiles) tiles += "0123456789abcdef"[t & 15];
  // The closing quote is part of the search, so the whole map must match and not just its
  // beginning. The comparison is with the file's tiles, so it holds only while two frames of play
  // leave them unchanged.
  EXPECT_NE(read_file(state).find("\"tiles\": \"" + tiles + "\""), std::string::npos);
}

}  // namespace
