// murov-texpack: packs built from PNG images keep the procedural textures in the slots not
// given, unpack and rebuild to the same bytes, refuse bad images without writing anything,
// and check packs with the engine's own checks. The test images are encoded here with
// zlib alone, apart from the tool's libpng code.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/texture_bank.h"
#include "gameplay/entities.h"
#include "murov_texpack/texpack_tool.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exit_code;
  std::string out;
  std::string err;
};

// Runs the tool inside the test process, with string streams in place of the standard ones. args
// leaves out the program name and needs no shell quoting.
ToolRun texpack(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = run_texpack_tool(args, out, err);
  return {code, out.str(), err.str()};
}

// PNG stores its integers with the high byte first: 128 becomes 00 00 00 80.
void put32be(std::string& s, uint32_t v) {
  for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

// The length field counts the data alone, while the checksum covers the kind and the data but not
// the length. kind must have four characters.
void chunk(std::string& png, const char* kind, const std::string& data) {
  put32be(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(kind, 4) + data;
  png += body;
  put32be(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}

// An 8-bit PNG of colour type 2 (RGB, 3 channels) or 6 (RGBA, 4 channels); pixel(x, y)
// gives 0xAARRGGBB (the alpha byte is dropped for RGB).
std::string png_image(uint32_t width, uint32_t height, int channels,
                      const std::function<uint32_t(uint32_t, uint32_t)>& pixel) {
  std::string raw;
  for (uint32_t y = 0; y < height; ++y) {
    // Each PNG row starts with a filter type; 0 means that the bytes after it are the plain
    // samples. A 128x128 RGBA image thus has 128 * 513 = 65664 raw bytes.
    raw.push_back(0);
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      raw.push_back(static_cast<char>(p >> 16));
      raw.push_back(static_cast<char>(p >> 8));
      raw.push_back(static_cast<char>(p));
      if (channels == 4) raw.push_back(static_cast<char>(p >> 24));
    }
  }
  // compressBound gives the worst case for the buffer. compress then replaces packed_size with the
  // real length, and the string must be cut to it, or the chunk would carry trailing zeros.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(packed_size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32be(header, width);
  put32be(header, height);
  // After width and height come bit depth, colour type, compression, filter and interlace methods,
  // 13 bytes in total. The braces make a string of these five characters.
  header += std::string{8, static_cast<char>(channels == 4 ? 6 : 2), 0, 0, 0};
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

uint32_t texel_of(const std::string& pack, uint32_t slot, uint32_t u, uint32_t v) {
  const size_t at = 8 + (static_cast<size_t>(slot) * TEXTURE_TEXELS + v * 128 + u) * 4;
  uint32_t t = 0;
  for (int k = 0; k < 4; ++k)
    t |= static_cast<uint32_t>(static_cast<uint8_t>(pack[at + k])) << (8 * k);
  return t;
}

// The path starts at the source directory, so it does not depend on the temporary directory the
// test works in.
std::string shipped(const std::string& image) {
  return (fs::path(MUROV_SOURCE_DIR) / "content" / "textures" / image).string();
}

// Returns the command without an output, so the caller must append -o. The buffer leaves room for
// a directory name of 24 characters; snprintf would cut a longer one.
std::vector<std::string> all_slots_from(const std::string& dir) {
  std::vector<std::string> args = {"build"};
  for (int s = 0; s < 16; ++s) {
    char name[40];
    std::snprintf(name, sizeof name, "%d=%s/slot_%02d.png", s, dir.c_str(), s);
    args.push_back("--slot");
    args.push_back(name);
  }
  return args;
}

TEST(TexpackBuild, ImagesFillTheirSlotsAndTheProceduralTexturesTheRest) {
  TempDir dir;
  // RGBA with alpha 0, 1 and 255: only alpha 0 is the transparent key.
  write_file("rgba.png", png_image(128, 128, 4, [](uint32_t x, uint32_t y) {
               const uint32_t alpha = x < 4 ? 0 : x < 8 ? 1 : 255;
               return alpha << 24 | (x * 2) << 16 | (y * 2) << 8 | 0x40;
             }));
  write_file("rgb.png", png_image(128, 128, 3, [](uint32_t x, uint32_t y) {
               return (x ^ y) << 8 | 0xFF000000u;
             }));
  const ToolRun run = texpack({"build", "--slot", "2=rgb.png", "--slot", "9=rgba.png", "--slot",
                               "13=" + shipped("medkit.png"), "-o", "out/pack.bin"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string pack = read_file("out/pack.bin");
  ASSERT_EQ(pack.size(), 8u + 16u * 65536u);
  EXPECT_EQ(pack.substr(0, 8), std::string("MVTX\x01\x00\x10\x00", 8));

  EXPECT_EQ(texel_of(pack, 9, 0, 5), TEXTURE_TRANSPARENT_KEY);
  EXPECT_EQ(texel_of(pack, 9, 5, 7), 0x0A0E40u);  // alpha 1 is opaque
  EXPECT_EQ(texel_of(pack, 9, 100, 3), 0xC80640u);
  EXPECT_EQ(texel_of(pack, 2, 77, 21), (77u ^ 21u) << 8);
  // The medkit's pixel art: a transparent corner, its red cross (art cell 15, 21) and an
  // outline cell (8, 21), each a 4x4 block.
  EXPECT_EQ(texel_of(pack, 13, 0, 0), TEXTURE_TRANSPARENT_KEY);
  EXPECT_EQ(texel_of(pack, 13, 15 * 4 + 3, 21 * 4), 0xE01818u);
  EXPECT_EQ(texel_of(pack, 13, 8 * 4, 21 * 4 + 3), 0x141210u);

  build_textures();
  for (uint32_t s : {0u, 1u, 5u, 8u, 10u, 11u, 12u, 14u, 15u}) {
    EXPECT_EQ(std::memcmp(pack.data() + 8 + s * 65536u, texture_bank.slots[s], 65536), 0)
        << "slot " << s << " is not the procedural texture";
  }
}

TEST(TexpackBuild, UnpackedAndBuiltAgainGivesTheSameBytes) {
  TempDir dir;
  const ToolRun first =
      texpack({"build", "--slot", "13=" + shipped("enemy.png"), "--slot",
               "14=" + shipped("medkit.png"), "--slot", "6=" + shipped("key.png"), "-o", "a.bin"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  ASSERT_EQ(texpack({"unpack", "a.bin", "-o", "images"}).exit_code, 0);
  for (int s = 0; s < 16; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, "images/slot_%02d.png", s);
    EXPECT_TRUE(fs::is_regular_file(name)) << name;
  }
  std::vector<std::string> args = all_slots_from("images");
  args.insert(args.end(), {"-o", "b.bin"});
  const ToolRun second = texpack(args);
  ASSERT_EQ(second.exit_code, 0) << second.err;
  EXPECT_TRUE(read_file("a.bin") == read_file("b.bin"));
}

TEST(TexpackBuild, ABadImageIsNamedAndNothingIsWritten) {
  TempDir dir;
  std::string cut = png_image(128, 128, 4, [](uint32_t, uint32_t) { return 0xFF102030u; });
  // Half the file still holds the signature and the size header, so it passes as a PNG of the
  // right size and fails when its pixels are read.
  cut.resize(cut.size() / 2);
  write_file("small.png", png_image(64, 128, 3, [](uint32_t, uint32_t) { return 0u; }));
  write_file("text.png", "not an image at all\n");
  write_file("cut.png", cut);
  fs::create_directory("folder.png");
  // libpng's simplified reader decodes this one wrong (half its samples), so it is refused.
  fs::copy_file(fs::path(MUROV_SOURCE_DIR) / "tests/fuzz/corpus/png_texture/interlaced_rgb16.png",
                "interlaced16.png");
  struct BadCase {
    std::string image;
    std::string message;
  };
  const std::vector<BadCase> cases = {
      {"small.png", "small.png: the image is 64x128 pixels; a texture must be 128x128"},
      {"text.png", "text.png: not a PNG image"},
      {"cut.png", "cut.png: cannot read the PNG image"},
      {"missing.png", "missing.png: cannot open the file"},
      {"folder.png", "folder.png: is a directory"},
      {"interlaced16.png",
       "interlaced16.png: interlaced images of 16 bits per channel cannot be read; save it "
       "without interlacing or with 8 bits per channel"},
  };
  // The output already exists, so a refused build must also leave an older pack untouched, not
  // merely avoid creating a new one.
  write_file("old.bin", "old");
  for (const BadCase& c : cases) {
    const ToolRun run = texpack({"build", "--slot", "13=" + c.image, "-o", "old.bin"});
    EXPECT_EQ(run.exit_code, 1) << c.image;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_EQ(read_file("old.bin"), "old") << c.image;
    EXPECT_FALSE(fs::exists("new.bin"));
  }
}

TEST(TexpackCheck, RunsTheEnginesChecksAndNamesTheFirstFailure) {
  TempDir dir;
  ASSERT_EQ(texpack({"build", "-o", "good.bin"}).exit_code, 0);
  const std::string good = read_file("good.bin");
  // Changes one byte in a copy; good itself stays valid for the other cases.
  auto patched = [&](size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  struct CheckCase {
    std::string bytes;
    int exit_code;
    std::string line;  // after "FILE: " for a failure
  };
  // A pack may hold fewer than 16 slots. The filler shows that check looks at the header and size
  // and not at texel values.
  const std::string small = std::string("MVTX\x01\x00\x02\x00", 8) + std::string(2 * 65536, 'x');
  // clang-format off
  const std::vector<CheckCase> cases = {
      {good, 0, "ok: 16 slots"},
      {small, 0, "ok: 2 slots"},
      {patched(0, 'X'), 1,
       "the file must begin with the 4 bytes MVTX (it begins with the bytes 58 56 54 58)"},
      {"MVT", 1, "the file must begin with the 4 bytes MVTX (the file ends after 3 bytes)"},
      {"MVTX\x01", 1,
       "the version (a 16-bit word after the magic) must be 1 (the file ends after 5 bytes)"},
      {std::string("MVTX\x01\x00\x05", 7), 1,
       "the slot count (a 16-bit word after the version) must be 1..16 (the file ends after 7 "
       "bytes)"},
      {patched(4, 2), 1, "the version (a 16-bit word after the magic) must be 1 (value 2)"},
      {patched(6, 0), 1, "the slot count (a 16-bit word after the version) must be 1..16 (value 0)"},
      {patched(6, 17), 1, "the slot count (a 16-bit word after the version) must be 1..16 (value 17)"},
      {good + "x", 1, "the file size must be exactly count * 65536 + 8 bytes (value 1048585)"},
      {small.substr(0, small.size() - 1), 1,
       "the file size must be exactly count * 65536 + 8 bytes (value 131079)"},
  };
  // clang-format on
  for (const CheckCase& c : cases) {
    write_file("pack.bin", c.bytes);
    const ToolRun run = texpack({"check", "pack.bin"});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.line;
    // The whole of standard output is compared, so the verdict is one line, even for a failure,
    // and the file name precedes failures alone.
    EXPECT_EQ(run.out, (c.exit_code == 0 ? "" : "pack.bin: ") + c.line + "\n");
    if (c.exit_code != 0) {
      // unpack must reject the same packs before it creates its output directory.
      EXPECT_EQ(texpack({"unpack", "pack.bin", "-o", "never"}).exit_code, 1);
      EXPECT_FALSE(fs::exists("never"));
    }
  }
}

TEST(TexpackCommandLine, MisuseShowsTheUsageAndFails) {
  TempDir dir;
  // A valid image, so the build cases that name it can fail through their arguments alone. Slot 16
  // is one past the last, and giving slot 3 twice is refused even with the same image.
  write_file("a.png", png_image(128, 128, 3, [](uint32_t, uint32_t) { return 0u; }));
  const std::vector<std::vector<std::string>> misuses = {
      {},
      {"pack"},
      {"build"},
      {"build", "--slot", "16=a.png", "-o", "x.bin"},
      {"build", "--slot", "a.png", "-o", "x.bin"},
      {"build", "--slot", "3=a.png", "--slot", "3=a.png", "-o", "x.bin"},
      {"build", "a.png", "-o", "x.bin"},
      {"unpack", "x.bin"},
      {"check"},
      {"check", "--slot", "1=a.png", "x.bin"},
  };
  for (const std::vector<std::string>& args : misuses) {
    const ToolRun run = texpack(args);
    EXPECT_EQ(run.exit_code, 1) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage: murov-texpack"), std::string::npos) << run.err;
  }
  // One check after the loop is enough, because nothing removes the file between cases.
  EXPECT_FALSE(fs::exists("x.bin"));
  // The real binary: help succeeds, a bad image fails with its message.
  EXPECT_EQ(run_binary(MUROV_TEXPACK_BINARY, "--help").exit_code, 0);
  const CommandRun bad = run_binary(MUROV_TEXPACK_BINARY, "build --slot 1=missing.png -o x.bin");
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("missing.png: cannot open the file"), std::string::npos) << bad.err;
}

TEST(TexpackShipped, TheBuildMakesThePackFromTheShippedImages) {
  const fs::path pack =
      fs::path(MUROV_TEXPACK_BINARY).parent_path() / "assets" / "textures" / "texturepack.bin";
  const std::string bytes = read_file(pack.string());
  ASSERT_EQ(bytes.size(), 8u + 16u * 65536u) << pack;
  // Each shipped sprite in its slot: a transparent top-left corner and something drawn.
  for (uint32_t slot : {6u, 12u, 13u, 14u, 15u}) {
    EXPECT_EQ(texel_of(bytes, slot, 0, 0), TEXTURE_TRANSPARENT_KEY) << slot;
    int drawn = 0;
    for (uint32_t v = 0; v < 128; ++v) {
      for (uint32_t u = 0; u < 128; ++u)
        drawn += texel_of(bytes, slot, u, v) != TEXTURE_TRANSPARENT_KEY;
    }
    EXPECT_GT(drawn, 1000) << slot;
  }
}

}  // namespace

namespace {

// The game loads a pack built from the medkit image (pixel art of 4x4 texel cells) into
// slot 13 and draws an enemy with it. The worked sprite: player at (160, 160) facing +x,
// the enemy at (288, 160) with scale 1.0: depth 128, a 119-pixel square over columns
// 101..219 and rows 60..179, texture step 8388608 / 119 = 70492 per pixel. Screen
// (158, 139) shows texel (61, 84), the red cross; (101, 60) shows texel (0, 0),
// transparent, so the ceiling stays.
TEST(TexpackInTheGame, TheEngineLoadsTheBuiltPackAndDrawsSlot13) {
  TempDir dir;
  ASSERT_EQ(texpack({"build", "--slot", "13=" + shipped("medkit.png"), "-o",
                     "assets/textures/texturepack.bin"})
                .exit_code,
            0);
  LevelBuilder level;  // spawn (2, 2), facing +x, flat light
  level.entity(288, 160, 13, 0x10000, KIND_ENEMY | 1u << 24);  // sees 64: stands still
  write_file("assets/map.dat", level.bytes());
  write_file("shot.demo", "M F12\n");
  const CommandRun run = run_murov("--headless --playdemo shot.demo");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  const std::string shot = read_file("screenshot.bmp");
  ASSERT_EQ(shot.size(), 54u + 320u * 240u * 4u);
  auto pixel = [&](int x, int y) {
    uint32_t p;
    std::memcpy(&p, shot.data() + 54 + 4 * (y * 320 + x), 4);
    return p;
  };
  EXPECT_EQ(pixel(158, 139), 0xE01818u);  // art cell (15, 21)
  EXPECT_EQ(pixel(101, 60), 0x383838u);   // the level's ceiling colour
  // The case's bottom edge: screen (150, 170) shows texel (52, 118), art cell (13, 29).
  EXPECT_EQ(pixel(150, 170), 0xB8B8B4u);
}

}  // namespace
