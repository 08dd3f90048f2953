// Fewer flashes: the damage border a quarter of the way to red instead of red, the flat
// light's muzzle brightening and the muzzle-flash light at a quarter, and nothing of the
// world's state changed by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hud/status_hud.h"
#include "lighting/light_sources.h"
#include "render/view_test_support.h"
#include "support/run_binary.h"

namespace {

constexpr uint32_t BACKGROUND = 0x123456;

class FewerFlashes : public ViewTest {};

TEST_F(FewerFlashes, TheDamageBorderIsAQuarterOfTheWayToRed) {
  options.weapons_enabled = 0;
  stats.damage_flash_timer = 4;
  std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
  draw_status_hud();
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(pixel(318, 120), 0xFF0000u);

  view_settings.fewer_flashes = 1;
  std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
  draw_status_hud();
  // (3 * 0x12 + 0xFF) / 4, 3 * 0x34 / 4, 3 * 0x56 / 4
  const uint32_t tinted = 0x4D2740;
  for (const auto& [x, y] :
       {std::pair{0, 0}, {319, 239}, {2, 120}, {317, 120}, {160, 1}, {160, 238}}) {
    EXPECT_EQ(pixel(x, y), tinted) << x << "," << y;
  }
  EXPECT_EQ(pixel(3, 120), BACKGROUND);
  EXPECT_EQ(pixel(160, 3), BACKGROUND);
}

// The ceiling's colour straight above the view's centre.
uint32_t ceiling_pixel() {
  render_view();
  return pixel(160, 0);
}

int32_t channel_sum(uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + (c >> 16); }

TEST_F(FewerFlashes, TheMuzzleFlashBrightensAQuarterAsMuch) {
  place_player(1024, 1024, 0);
  const uint32_t dark = ceiling_pixel();
  stats.muzzle_flash_timer = 3;
  EXPECT_EQ(ceiling_pixel(), dark + 0x202020);
  view_settings.fewer_flashes = 1;
  EXPECT_EQ(ceiling_pixel(), dark + 0x080808);

  // In dynamic light the flash is a light: with fewer flashes it adds a quarter.
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  lights.flashlight_on = 0;
  stats.muzzle_flash_timer = 0;
  view_settings.fewer_flashes = 0;
  const int32_t unlit = channel_sum(ceiling_pixel());
  light_muzzle_flash(player.x, player.y);
  const int32_t full = channel_sum(ceiling_pixel()) - unlit;
  view_settings.fewer_flashes = 1;
  const int32_t quarter = channel_sum(ceiling_pixel()) - unlit;
  ASSERT_GT(full, 40);
  EXPECT_NEAR(quarter * 4, full, 12);
}

TEST(FewerFlashesRun, ChangesThePictureAndNothingOfTheState) {
  TempDir dir;
  // A shot and the screenshot of its flash, in flat light.
  write_file("plain.demo", "CTRL\nF12\n");
  write_file("fewer.demo", "SET fewer_flashes=1\nCTRL\nF12\n");
  ASSERT_EQ(run_murov("--headless --playdemo plain.demo --dump-state plain.json").exit_code, 0);
  const std::string plain_shot = read_file("screenshot.bmp");
  ASSERT_EQ(run_murov("--headless --playdemo fewer.demo --dump-state fewer.json").exit_code, 0);
  EXPECT_GT(json_number(read_file("plain.json"), "muzzle_flash_timer"), 0);
  EXPECT_EQ(read_file("fewer.json"), read_file("plain.json"));
  EXPECT_FALSE(read_file("screenshot.bmp") == plain_shot);
}

}  // namespace
