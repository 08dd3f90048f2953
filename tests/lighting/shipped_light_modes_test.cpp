// The shipped levels in their three light modes, as a player sees them from where each
// level starts: the Lightmap mode and the dynamic mode must leave the view readable, not
// far darker than the flat look.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/screen_pixels.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The built levels and the texture pack, beside the binary, into ./assets.
void copy_shipped_assets() {
  const fs::path built = fs::path(MUROV_BINARY).parent_path() / "assets";
  fs::create_directories("assets/textures");
  for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
    if (entry.path().extension() == ".dat") {
      fs::copy_file(entry.path(), fs::path("assets") / entry.path().filename());
    }
  }
  fs::copy_file(built / "textures" / "texturepack.bin", "assets/textures/texturepack.bin");
}

// The mean brightness (0..255, luma weights in thousandths) of the view between the
// top read-outs and the weapon: rows 80..179 of a screenshot.
double view_brightness(const std::vector<uint32_t>& pixels) {
  uint64_t sum = 0;
  for (int32_t y = 80; y < 180; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x) {
      const uint32_t p = pixels[y * FB_WIDTH + x];
      sum += 299 * ((p >> 16) & 255) + 587 * ((p >> 8) & 255) + 114 * (p & 255);
    }
  }
  return static_cast<double>(sum) / 1000.0 / (100.0 * FB_WIDTH);
}

// Each level's start view, facing each of the four ways, in every light mode. Tab skips an
// arrival scene in its first frame; L cycles the mode, which the dump names.
TEST(ShippedLightModes, EveryModeShowsTheStartViewsAtLeastAtTwoFifthsOfTheFlatBrightness) {
  TempDir dir;
  copy_shipped_assets();
  int32_t levels = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(MUROV_SOURCE_DIR) / "content" / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string() + ".dat";
    ++levels;
    double brightness[3] = {0, 0, 0};  // summed over the four ways, by light mode
    int32_t views[3] = {0, 0, 0};
    for (int32_t way = 0; way < 4; ++way) {
      for (int32_t presses = 0; presses < 3; ++presses) {
        std::string demo = "TAB\n";
        if (way > 0) demo += std::to_string(32 * way) + ": RIGHT\n";  // a quarter turn each
        for (int32_t i = 0; i < presses; ++i) demo += "L\n-\n";
        demo += "F12\n";
        write_file("view.demo", demo);
        std::filesystem::remove("screenshot.bmp");
        const CommandRun run =
            run_murov(name + " noweapons --headless --playdemo view.demo --dump-state s.json");
        ASSERT_EQ(run.exit_code, 0) << run.all();
        const long long mode = json_number(json_value(read_file("s.json"), "lights"), "light_mode");
        ASSERT_TRUE(mode >= 0 && mode <= 2) << name;
        const std::vector<uint32_t> pixels = screenshot_pixels();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(FB_PIXELS)) << name;
        brightness[mode] += view_brightness(pixels);
        views[mode] += 1;
      }
    }
    ASSERT_EQ(views[0], 4) << name;
    ASSERT_EQ(views[1], 4) << name;
    EXPECT_GT(brightness[0], 4 * 20.0) << name << ": the flat look itself is dark";
    EXPECT_GE(brightness[1], 0.4 * brightness[0]) << name << ": the Lightmap mode";
    EXPECT_GE(brightness[2], 0.4 * brightness[0]) << name << ": the dynamic mode";
  }
  EXPECT_GE(levels, 2);
}

}  // namespace
