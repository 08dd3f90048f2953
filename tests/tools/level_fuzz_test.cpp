// Mutated level files against murov-level and the loader: a few thousand files made from
// valid ones (bytes flipped, header words changed, cut short, extended, records added or
// dropped). The tool must take apart every file whose sections are complete and give
// back its exact bytes, must refuse the rest, and must agree with the game: whatever
// load_level accepts from the file the tool can dump, and its check says "ok" for exactly
// those files. Nothing may crash (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "murov_level/level_data.h"
#include "murov_level/level_text.h"
#include "murov_level/level_tool.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// Valid seeds: a small level of every version, and the shipped levels.
std::vector<std::string> seed_levels() {
  std::vector<std::string> seeds;
  for (uint16_t version = 1; version <= 5; ++version) {
    LevelBuilder b;
    b.version = version;
    for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
    b.tile(4, 4, 5).tile(5, 4, 8);
    b.entity(version == 1 ? 100 << 16 : 100, version == 1 ? 90 << 16 : 90, 13, 0x10000, 0x0301);
    if (version >= 2) b.tile(7, 7, 10).portal(7, 7, "next.dat", 2, 2, 0, 1);
    if (version >= 4) {
      b.text("hello").text("snd.wav");
      b.event(0, 4, 0, 30).event(0, 6, 1).event(5, 2, 300, 300, 10).event(20, 8, 0).event(21, 0);
    }
    if (version == 5) b.light(300, 300, 200, 150, 4, 3, 0x80FF80);
    seeds.push_back(b.bytes());
  }
  const std::filesystem::path assets =
      std::filesystem::path(MUROV_LEVEL_BINARY).parent_path() / "assets";
  seeds.push_back(read_file(assets / "map.dat"));
  seeds.push_back(read_file(assets / "level2.dat"));
  return seeds;
}

// One random change of a valid file.
std::string mutate(const std::string& seed, std::mt19937& random) {
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::string bytes = seed;
  switch (below(6)) {
    case 0:  // flip a few bytes anywhere
      for (size_t n = 1 + below(4); n > 0; --n)
        bytes[below(bytes.size())] ^= static_cast<char>(1 + below(255));
      break;
    case 1:  // a header byte
      bytes[below(LEVEL_HEADER_SIZE)] = static_cast<char>(below(256));
      break;
    case 2:  // cut short
      bytes.resize(below(bytes.size()));
      break;
    case 3:  // extended
      for (size_t n = 1 + below(64); n > 0; --n) bytes += static_cast<char>(below(256));
      break;
    case 4: {  // records added or dropped, so the sections stay complete
      LevelData level;
      std::string error;
      decode_level(reinterpret_cast<const uint8_t*>(seed.data()), seed.size(), level, error);
      auto fill = [&](auto& table) {
        if (!table.empty() && below(2) == 0) {
          table.erase(table.begin() + static_cast<std::ptrdiff_t>(below(table.size())));
          return;
        }
        typename std::decay_t<decltype(table)>::value_type record;
        auto* raw = reinterpret_cast<uint8_t*>(&record);
        for (size_t i = 0; i < sizeof record; ++i)
          raw[i] = static_cast<uint8_t>(below(4) == 0 ? random() : 0);
        table.push_back(record);
      };
      switch (below(4)) {
        case 0:
          fill(level.entities);
          break;
        case 1:
          if (level.version >= 2) fill(level.portals);
          break;
        case 2:
          if (level.version >= 4) below(2) ? fill(level.events) : fill(level.texts);
          break;
        default:
          if (level.version == 5) fill(level.lights);
          break;
      }
      const std::vector<uint8_t> encoded = encode_level(level);
      bytes.assign(encoded.begin(), encoded.end());
      break;
    }
    default:  // many flips past the header
      for (size_t n = 1 + below(16); n > 0; --n) {
        bytes[LEVEL_HEADER_SIZE + below(bytes.size() - LEVEL_HEADER_SIZE)] =
            static_cast<char>(below(256));
      }
      break;
  }
  return bytes;
}

TEST(LevelFuzz, ToolAndLoaderAgreeOnMutatedFiles) {
  reset_engine_for_test();
  TempDir dir;
  const std::vector<std::string> seeds = seed_levels();
  const std::string path = dir.path() + "/fuzz.dat";
  std::mt19937 random(20240611);
  int accepted = 0, refused_but_dumped = 0, not_dumpable = 0, tool_runs = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = mutate(seeds[static_cast<size_t>(round) % seeds.size()], random);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // The verdict that counts: the game's loader on the file.
    write_file(path, bytes);
    const int ok = load_level(path.c_str(), -1, -1, 0);
    LevelData level;
    std::string error;
    const bool decoded = decode_level(data, bytes.size(), level, error);
    ASSERT_TRUE(decoded || !ok) << "round " << round
                                << ": the loader accepts what dump refuses: " << error;
    if (decoded) {
      const std::string refusal = loader_refusal(std::vector<uint8_t>(data, data + bytes.size()));
      ASSERT_EQ(refusal.empty(), ok == 1) << "round " << round << ": " << refusal;
      LevelSource source;
      const std::string text = write_level_text(level, refusal);
      ASSERT_TRUE(parse_level_text(text, "dump.txt", 0, source, error))
          << "round " << round << ": " << error;
      const std::vector<uint8_t> rebuilt = encode_level(source.level);
      ASSERT_TRUE(std::string(rebuilt.begin(), rebuilt.end()) == bytes) << "round " << round;
      ++(ok ? accepted : refused_but_dumped);
    } else {
      ++not_dumpable;
    }
    if (round % 10 != 0) continue;
    // The tool's commands on the same file: check says "ok" exactly when the game loads
    // it, else one line naming the file (the wording is checked in level_tool_test).
    ++tool_runs;
    std::ostringstream out, err;
    EXPECT_EQ(run_level_tool({"check", path}, out, err), ok ? 0 : 1) << "round " << round;
    if (ok) {
      EXPECT_EQ(out.str(), "ok\n") << "round " << round;
    } else {
      EXPECT_EQ(out.str().rfind(path + ": ", 0), 0u) << out.str();
      EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << out.str();
    }
    std::ostringstream dump_out, dump_err;
    EXPECT_EQ(run_level_tool({"dump", path}, dump_out, dump_err), decoded ? 0 : 1);
    EXPECT_EQ(dump_err.str().empty(), decoded) << dump_err.str();
  }
  // Every kind of outcome came up often.
  EXPECT_GT(accepted, 200);
  EXPECT_GT(refused_but_dumped, 500);
  EXPECT_GT(not_dumpable, 500);
  EXPECT_EQ(tool_runs, 300);
  reset_engine_for_test();
}

// The exit code of the tool run with args; -1 when it did not exit normally (a crash).
int run(const std::string& args) { return run_binary(MUROV_LEVEL_BINARY, args).exit_code; }

TEST(LevelFuzz, TheBinaryNeverCrashesOnMutatedFiles) {
  TempDir dir;
  const std::vector<std::string> seeds = seed_levels();
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    write_file("fuzz.dat", mutate(seeds[static_cast<size_t>(round) % seeds.size()], random));
    for (const char* command : {"check fuzz.dat", "dump fuzz.dat -o fuzz.txt"}) {
      const int code = run(command);
      ASSERT_NE(code, -1) << command << ", round " << round;
      EXPECT_LE(code, 1) << command << ", round " << round;
    }
    if (std::filesystem::exists("fuzz.txt")) {
      ASSERT_EQ(run("build fuzz.txt -o rebuilt.dat"), 0) << "round " << round;
      EXPECT_TRUE(read_file("rebuilt.dat") == read_file("fuzz.dat")) << "round " << round;
      std::filesystem::remove("fuzz.txt");
    }
  }
}

}  // namespace
