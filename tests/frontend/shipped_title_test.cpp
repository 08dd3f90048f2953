// The game from the title on the shipped episode, headless: its title in each language is
// the picture docs/images holds (scripts/screenshots.py makes them with the same demo),
// and a new game plays the start level's intro once, in the player's language, and leaves
// the player in the start level where it begins; the weapon is drawn from its pictures.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "support/run_binary.h"
#include "support/screen_pixels.h"
#include "support/temp_dir.h"

namespace {

// The build's assets in the test's directory (a link, or a copy where links fail).
void bring_assets() {
  const std::filesystem::path built = std::filesystem::path(MUROV_BINARY).parent_path() / "assets";
  std::error_code ec;
  std::filesystem::create_directory_symlink(built, "assets", ec);
  if (ec) std::filesystem::copy(built, "assets", std::filesystem::copy_options::recursive);
}

std::string play(const std::string& demo) {
  write_file("run.demo", demo);
  std::filesystem::remove("screenshot.bmp");
  const CommandRun r = run_murov("--title --headless --playdemo run.demo --dump-state state.json");
  EXPECT_EQ(r.exit_code, 0) << r.all();
  return read_file("state.json");
}

// A committed picture: the frame twice enlarged, as 0x00RRGGBB of each frame pixel.
std::vector<uint32_t> committed(const std::string& name) {
  const std::string path = std::string(MUROV_SOURCE_DIR) + "/docs/images/" + name;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) ||
      image.width != 2 * FB_WIDTH || image.height != 2 * FB_HEIGHT) {
    return {};
  }
  std::vector<uint32_t> pixels(FB_PIXELS);
  for (int32_t y = 0; y < FB_HEIGHT; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x) {
      const uint8_t* p = rgb.data() + 3 * (2 * y * image.width + 2 * x);
      pixels[y * FB_WIDTH + x] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  }
  return pixels;
}

TEST(ShippedTitle, TheTitleInEachLanguageIsTheCommittedPicture) {
  TempDir dir;
  bring_assets();
  std::vector<uint32_t> shots[2];
  for (int language = 0; language < 2; ++language) {
    // The demo of scripts/screenshots.py's TITLE_DEMO.
    play("SET language=" + std::to_string(language) + "\n150: -\nF12\n");
    shots[language] = screenshot_pixels();
    ASSERT_EQ(shots[language].size(), static_cast<size_t>(FB_PIXELS));
    const std::string name = language == 0 ? "title_ru.png" : "title_en.png";
    EXPECT_TRUE(shots[language] == committed(name))
        << name << " differs from the title: make it again with python3 scripts/screenshots.py";
  }
  EXPECT_FALSE(shots[0] == shots[1]);
}

TEST(ShippedTitle, ANewGamePlaysTheIntroOnceAndLeavesThePlayerInTheStartLevel) {
  TempDir dir;
  bring_assets();
  const std::string new_game = "SET language=1\n30: -\nRETURN\n-\nRETURN\n";
  // The intro plays, with its subtitles in English.
  std::string dump = play(new_game + "150: -\nF12\n");
  EXPECT_EQ(json_number(dump, "scene_playing"), 1);
  EXPECT_EQ(json_number(dump, "subtitle_index"), 3);
  const std::vector<uint32_t> shot = screenshot_pixels();
  ASSERT_FALSE(shot.empty());
  EXPECT_TRUE(text_drawn_at(shot.data(), 160 - 4 * 37, 160, "The Murov station has been silent for",
                            0xFFFFFF));
  // It ends in the start level at its spawn, and does not start again.
  dump = play(new_game + "1300: -\n");
  EXPECT_EQ(json_number(dump, "scene_playing"), 0);
  EXPECT_EQ(json_number(dump, "scene_pending"), 0);
  EXPECT_EQ(json_number(dump, "transition_state"), 0);
  EXPECT_EQ(json_string(json_value(dump, "front_end"), "level"), "assets\\map.dat");
  EXPECT_EQ(json_number(json_value(dump, "front_end"), "in_game"), 1);
  EXPECT_EQ(json_player_number(dump, "x"), 3 * 64 + 32);
  EXPECT_EQ(json_player_number(dump, "y"), 3 * 64 + 32);
  EXPECT_EQ(json_player_number(dump, "angle"), 0);
  // C plays it again there; it ends in the level just the same.
  dump = play(new_game + "1300: -\nC\n1150: -\n");
  EXPECT_EQ(json_number(dump, "scene_playing"), 0);
  EXPECT_EQ(json_string(json_value(dump, "front_end"), "level"), "assets\\map.dat");
  EXPECT_EQ(json_player_number(dump, "x"), 3 * 64 + 32);
}

// The weapon view of a game from the title is drawn from the pictures of
// assets/textures/weapons.bin; without the pack, or with one its checks refuse (which is
// named on standard error), the weapon is the engine's plain one, and nothing else of the
// frame changes.
TEST(ShippedTitle, TheWeaponIsDrawnFromItsPicturesAndPlainWithoutThem) {
  TempDir dir;
  const std::filesystem::path built = std::filesystem::path(MUROV_BINARY).parent_path() / "assets";
  std::filesystem::copy(built, "assets", std::filesystem::copy_options::recursive);
  const std::string pack = "assets/textures/weapons.bin";
  const std::string pack_bytes = read_file(pack);
  ASSERT_GT(pack_bytes.size(), 1000u);
  const std::string demo = "SET language=1\n30: -\nRETURN\n-\nRETURN\n10: -\nTAB\n20: -\nF12\n";
  write_file("run.demo", demo);
  auto shot = [](const char* why) {
    std::filesystem::remove("screenshot.bmp");
    const CommandRun r = run_murov("--title --headless --playdemo run.demo");
    EXPECT_EQ(r.exit_code, 0) << why << ": " << r.all();
    return std::pair{screenshot_pixels(), r.err};
  };
  const auto [pictures, pictures_err] = shot("with the pictures");
  std::filesystem::remove(pack);
  const auto [plain, plain_err] = shot("without the pack");
  write_file(pack, pack_bytes.substr(0, 1000));
  const auto [refused, refused_err] = shot("with a cut pack");
  ASSERT_EQ(pictures.size(), static_cast<size_t>(FB_PIXELS));
  ASSERT_EQ(plain.size(), static_cast<size_t>(FB_PIXELS));

  EXPECT_EQ(pictures_err.find("weapon pictures"), std::string::npos) << pictures_err;
  EXPECT_EQ(plain_err.find("weapon pictures"), std::string::npos) << plain_err;
  EXPECT_NE(refused_err.find("weapon pictures"), std::string::npos) << refused_err;
  EXPECT_NE(refused_err.find("are refused"), std::string::npos) << refused_err;
  EXPECT_TRUE(refused == plain) << "a refused pack must leave the plain weapon";
  // The pictures differ from the plain weapon, and only in the weapon's square above the
  // frame's bottom edge.
  int32_t differing = 0;
  for (int32_t i = 0; i < FB_PIXELS; ++i) {
    if (pictures[i] == plain[i]) continue;
    ++differing;
    const int32_t x = i % FB_WIDTH;
    const int32_t y = i / FB_WIDTH;
    EXPECT_TRUE(x >= 96 && x < 224 && y >= FB_HEIGHT - 128) << x << "," << y;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(differing, 500);
}

}  // namespace
