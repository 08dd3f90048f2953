// murov-level's round trip: a level file dumped as text builds back to the same bytes, in
// every version, for valid levels and for levels full of values the loader ignores or
// refuses; in-process and through the real binary; and for the shipped content.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "murov_level/level_data.h"
#include "murov_level/level_text.h"
#include "murov_level/level_tool.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// Checks that decoding, dumping, parsing and encoding a level lose no byte. valid_level and
// odd_level make the input for versions 1 to 5, and round_trip takes it through the library calls,
// returning a message rather than a bool so that a failed comparison prints the reason. The binary
// test sends the same two levels through files and separate process runs. The shipped sources
// start from the other end: they are parsed and encoded first, then go through round_trip and are
// compared with the .dat files beside the binary.
CommandRun run_tool(const std::string& args) { return run_binary(MUROV_LEVEL_BINARY, args); }

// A small valid level of the version: walls, doors, glass and a portal cell where the
// version has portals, entities, and a scene and lights where it has them.
LevelBuilder valid_level(uint16_t version) {
  LevelBuilder b;
  b.version = version;
  for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
  b.tile(5, 5, 5).tile(6, 5, 6).tile(7, 5, 8).tile(8, 5, 3);
  const int32_t unit = version == 1 ? 65536 : 1;  // version 1 stores Fixed16 positions
  // The behaviour word packs kind, health, speed and sight cells from the low byte up, so
  // 0x05000001 is kind 1 with a sight of 5 cells.
  b.entity(100 * unit, 200 * unit, 13, 0x10000, 0x05000001).entity(64 * unit, 96 * unit, 11);
  if (version >= 2) {
    b.tile(9, 9, 10).portal(9, 9, "next.dat", 3, 4, 128, 1);
  }
  if (version >= 4) {
    b.text("Привет\nмир").text("door.wav").scene_flags = 1;
    // The arguments index records added above: type 4 shows text 0, type 6 plays text 1 and type 8
    // enters portal 0, so those records must stay in place for the level to be valid.
    b.event(0, 4, 0, 60).event(0, 6, 1, 0, 0, 1).event(10, 2, 300, 400, 30).event(40, 1, 5);
    b.event(50, 7, 16, 10).event(60, 8, 0).event(61, 0);
  }
  if (version == 5) {
    b.light_config = LightConfig{2, 50, 0, 500, 200, 30, 1, 0};
    b.light(300, 300, 256, 200, 4, 7, 0xFF8040).light(1000, 1000, 64, 10, 0, 1, 0x123456);
    // Runs of 40 equal cells cross the 32-cell rows, so rows hold mixed values. The largest is 25
    // * 0x030201 = 0x4B3219, which leaves the top byte 0 as the loader demands.
    for (int i = 0; i < 1024; ++i) b.lightmap[static_cast<size_t>(i)] = (i / 40) * 0x030201;
  }
  return b;
}

// A level of the version full of what a file may hold though the loader ignores or
// refuses it: raw count words, tile bytes above 15, unused record words, bytes after
// NULs, unknown types and flags, top bytes of colours.
std::string odd_level(uint16_t version) {
  // A seed fixed per version gives the same words in each run, so a failure can be repeated.
  std::mt19937 random(version * 7919u);
  auto word = [&] { return static_cast<uint32_t>(random()); };
  LevelBuilder b;
  b.version = version;
  b.width = 31;
  b.height = 0xFFFF;
  b.spawn_x = 40;
  b.spawn_y = 0xFFFF;
  b.spawn_angle = 512;
  b.ceiling_color = 0xFF123456;
  b.floor_color = 0x01000000;
  b.scene_flags = 3;
  b.reserved = 7;
  // A count word is free only where the version has no such section; elsewhere it sets how many
  // records follow and so the file size.
  if (version < 2) b.portal_count = 5;
  if (version < 4) b.scene_event_count = 9, b.scene_text_count = 2;
  if (version < 5) b.light_count = 20;
  // 37 is odd, so each stretch of 256 cells takes all 256 byte values once.
  for (int i = 0; i < 1024; ++i) b.tiles[i] = static_cast<uint8_t>(i * 37);
  b.entity(-1, 0x7FFFFFFF, 16, -0x8000, 0xFF000000, 0xFFFFFFFF);
  b.entity(static_cast<int32_t>(0x80000000u), 0x00408001, 0xFFFFFFFF, 0x12345, 0x00000100, 3);
  // The order in which the arguments draw their words is unspecified in C++. That does no harm,
  // because the bytes made here are themselves what the result is compared with.
  b.entity(static_cast<int32_t>(word()), static_cast<int32_t>(word()), word(),
           static_cast<int32_t>(word()), word(), word());
  b.entity(96, 96, 13, 0, 7);
  b.portal(255, 0, std::string("a.dat\0tail", 10), 0xFFFF, 32, 0xFFFF, 7);
  b.portals.back().spare = 0xAB;
  // A name of 32 bytes fills its field and leaves no room for a closing NUL.
  b.portal(1, 2, std::string(32, 'n'), 0, 0);
  b.portal(3, 4, std::string("\x01\x7F\xFF\"\\ x", 8), 1, 1);
  std::string all_bytes;
  for (int c = 1; c < 256; ++c) all_bytes += static_cast<char>(c);
  // The 255 non-zero byte values split into 95, 96 and 64; the middle text fills its 96-byte field
  // completely.
  b.text(all_bytes.substr(0, 95)).text(all_bytes.substr(95, 96)).text(all_bytes.substr(191));
  b.text(std::string("end\0after", 9)).text("");
  for (uint8_t type = 0; type <= 8; ++type) {
    b.event(static_cast<uint16_t>(1000 - type), type, static_cast<int32_t>(word()),
            static_cast<int32_t>(word()), static_cast<int32_t>(word()), type);
  }
  // Argument -1 of type 6 means stop, here combined with the loop flag. The last argument spells
  // the smallest int32_t without a literal that overflows int.
  b.event(5, 6, -1, 0, 0, 1).event(5, 6, -1, 2, 0, 2).event(6, 200, 0, 0, -0x7FFFFFFF - 1);
  b.event(0xFFFF, 0, 0, 0, 0, 0);
  b.light_config = LightConfig{9, 300, 2, 0, 256, 0, 0, 9};
  b.lights.push_back(
      LightSource{-1, 2048, 0, 256, 3, 2, 0, static_cast<int32_t>(0xFF000000u), -5, 77});
  b.lights.push_back(LightSource{96, 160, 1, 1, 1, 1, 8, 0, 0, 0});
  b.light(static_cast<int32_t>(word()), static_cast<int32_t>(word()), 5, 6,
          static_cast<int32_t>(word()), static_cast<int32_t>(word()), static_cast<int32_t>(word()));
  for (int i = 0; i < 1024; ++i) {
    b.lightmap[static_cast<size_t>(i)] =
        (i % 7 == 0) ? word() : 0x101010 * static_cast<uint32_t>(i / 100);
  }
  return b.bytes();
}

// dump then build, in-process; "" when the bytes come back, else what went wrong.
std::string round_trip(const std::string& bytes) {
  LevelData level;
  std::string error;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!decode_level(data, bytes.size(), level, error)) return "decode: " + error;
  const std::string text =
      write_level_text(level, loader_refusal(std::vector<uint8_t>(data, data + bytes.size())));
  LevelSource source;
  // Version 0 sets no override, so the version has to come back from the dumped text itself.
  if (!parse_level_text(text, "dump.txt", 0, source, error)) return "parse: " + error + "\n" + text;
  const std::vector<uint8_t> rebuilt = encode_level(source.level);
  if (std::string(rebuilt.begin(), rebuilt.end()) != bytes) return "bytes differ\n" + text;
  return "";
}

TEST(LevelRoundTrip, EveryVersionComesBackByteForByte) {
  for (uint16_t version = 1; version <= 5; ++version) {
    EXPECT_EQ(round_trip(valid_level(version).bytes()), "") << "valid, version " << version;
    EXPECT_EQ(round_trip(odd_level(version)), "") << "odd, version " << version;
  }
}

TEST(LevelRoundTrip, ValidLevelsDumpWithoutAllowInvalidAndOddOnesWithIt) {
  for (uint16_t version = 1; version <= 5; ++version) {
    const std::string valid = valid_level(version).bytes();
    ASSERT_EQ(loader_refusal(std::vector<uint8_t>(valid.begin(), valid.end())), "") << version;
    LevelData level;
    std::string error;
    ASSERT_TRUE(
        decode_level(reinterpret_cast<const uint8_t*>(valid.data()), valid.size(), level, error));
    EXPECT_EQ(write_level_text(level, "").find("allow_invalid"), std::string::npos);

    const std::string odd = odd_level(version);
    const std::string refusal = loader_refusal(std::vector<uint8_t>(odd.begin(), odd.end()));
    // Many other fields are wrong too, but the loader reports the first failing check, so the
    // message is the same in all five versions.
    EXPECT_EQ(refusal, "header: header.width: width must be 32 (value 31)");
    ASSERT_TRUE(
        decode_level(reinterpret_cast<const uint8_t*>(odd.data()), odd.size(), level, error));
    const std::string text = write_level_text(level, refusal);
    EXPECT_NE(text.find("# The loader refuses this level: " + refusal + "\nallow_invalid\n"),
              std::string::npos);
  }
}

TEST(LevelRoundTrip, TheBinaryDumpsAndBuildsEveryVersionBack) {
  TempDir dir;
  for (uint16_t version = 1; version <= 5; ++version) {
    for (const std::string& bytes : {valid_level(version).bytes(), odd_level(version)}) {
      write_file("in.dat", bytes);
      const CommandRun dumped = run_tool("dump in.dat -o level.txt");
      ASSERT_EQ(dumped.exit_code, 0) << dumped.all();
      // No --allow-invalid is given: the odd levels build only because their dump carries the
      // allow_invalid statement.
      const CommandRun built = run_tool("build level.txt -o out.dat");
      ASSERT_EQ(built.exit_code, 0) << built.all();
      // Comparing to a bool keeps a failure from printing two binary files.
      EXPECT_EQ(read_file("out.dat") == bytes, true) << "version " << version;
      // Standard output carries the same text as -o.
      const CommandRun to_stdout = run_tool("dump in.dat");
      ASSERT_EQ(to_stdout.exit_code, 0);
      EXPECT_EQ(to_stdout.out, read_file("level.txt"));
    }
  }
}

TEST(LevelRoundTrip, ShippedLevelsComeBackAndMatchTheBuiltAssets) {
  namespace fs = std::filesystem;
  const fs::path levels = fs::path(MUROV_SOURCE_DIR) / "content" / "levels";
  const fs::path assets = fs::path(MUROV_LEVEL_BINARY).parent_path() / "assets";
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(levels)) {
    if (entry.path().extension() != ".txt") continue;
    ++count;
    LevelSource source;
    std::string error;
    ASSERT_TRUE(parse_level_text(read_file(entry.path()), entry.path().filename().string(), 0,
                                 source, error))
        << error;
    const std::vector<uint8_t> bytes = encode_level(source.level);
    const std::string built(bytes.begin(), bytes.end());
    EXPECT_EQ(round_trip(built), "") << entry.path();
    const fs::path asset = assets / (entry.path().stem().string() + ".dat");
    // An asset left over from an older source fails here, even if it is a valid level.
    EXPECT_TRUE(read_file(asset) == built) << asset << " is not the build of " << entry.path();
  }
  // Without this an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(count, 2);
}

}  // namespace
