// The status HUD on the frame: every rectangle and text against a separate model of the
// HUD, for each weapon and pose, the read-outs' conditions, and the damage border and death
// box with and without the weapon layer; hand-worked pixels pin the health bar and poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hud/status_hud.h"
#include "render/frame_buffer.h"
#include "support/engine_reset.h"
#include "support/status_hud_model.h"

namespace {

// Stands for "not drawn here". It differs from the HUD colours tested below, so a pixel still
// holding it was left alone.
constexpr uint32_t BACKGROUND = 0x123456;

class StatusHud : public ::testing::Test {
 protected:
  // The fill follows the reset, so the frame starts as plain background whatever the reset does to
  // it.
  void SetUp() override {
    reset_engine_for_test();
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
  }
  void TearDown() override { reset_engine_for_test(); }
};

// Reads the row-major frame without a bounds check: (303, 229) is index 229 * 320 + 303 = 73583.
uint32_t pixel(int32_t x, int32_t y) { return frame_buffer[y * FB_WIDTH + x]; }

TEST_F(StatusHud, EveryRectangleAndTextIsWhereTheModelPutsIt) {
  struct Case {
    const char* what;
    PlayerStats stats;
    GameOptions options;
  };
  // Builds a case from default stats and options and lets change alter just the fields that
  // matter, so a case shows its difference from the start state and inherits nothing from the one
  // before.
  auto with = [](auto change) {
    Case c{"", PlayerStats{}, GameOptions{}};
    change(c.stats, c.options);
    return c;
  };
  std::vector<Case> cases = {
      {"the start: pistol, full health", PlayerStats{}, GameOptions{}},
  };
  // The name is set here because with() leaves it empty.
  auto add = [&](const char* what, auto change) {
    Case c = with(change);
    c.what = what;
    cases.push_back(c);
  };
  add("knife", [](PlayerStats&, GameOptions& o) { o.current_weapon = 0; });
  add("knife thrust",
      [](PlayerStats& s, GameOptions& o) { o.current_weapon = 0, s.muzzle_flash_timer = 3; });
  add("pistol recoil and flash", [](PlayerStats& s, GameOptions&) { s.muzzle_flash_timer = 1; });
  add("shotgun", [](PlayerStats&, GameOptions& o) { o.current_weapon = 2; });
  add("shotgun recoil and flash",
      [](PlayerStats& s, GameOptions& o) { o.current_weapon = 2, s.muzzle_flash_timer = 7; });
  add("any other weapon is the pistol", [](PlayerStats&, GameOptions& o) { o.current_weapon = 5; });
  add("keys and score in the debug HUD",
      [](PlayerStats& s, GameOptions& o) { s.keys = 3, s.score = 4294, o.hud_debug = 1; });
  add("red health bar, damage border",
      [](PlayerStats& s, GameOptions&) { s.health = 30, s.damage_flash_timer = 2; });
  add("no crosshair", [](PlayerStats&, GameOptions& o) { o.crosshair_on = 0; });
  add("dead with the border",
      [](PlayerStats& s, GameOptions&) { s.health = 0, s.dead = 1, s.damage_flash_timer = 6; });
  add("weapons off: only border and box", [](PlayerStats& s, GameOptions& o) {
    o.weapons_enabled = 0, s.dead = 1, s.damage_flash_timer = 1;
  });
  add("not shown",
      [](PlayerStats& s, GameOptions& o) { o.weapons_shown = 0, s.damage_flash_timer = 1; });
  add("no weapon", [](PlayerStats& s, GameOptions& o) { o.current_weapon = -1, s.dead = 1; });
  // A negative timer tells a test for "above zero" from a test for "not zero"; the second would
  // draw a border here.
  add("a timer below zero shows no border",
      [](PlayerStats& s, GameOptions&) { s.damage_flash_timer = -1; });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh background the previous case's weapon and texts would stay in the frame and
    // count as differences.
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
    // draw_status_hud takes no arguments and reads these globals, while the model below gets the
    // case's own copies.
    stats = c.stats;
    options = c.options;
    draw_status_hud();
    static HudPicture expected;
    // The picture is static and outlives the iteration, so pixels marked as painted by the last
    // case must be cleared before the model paints again.
    expected = HudPicture{};
    paint_status_hud(expected, c.stats, c.options);
    int32_t differing = 0, first = -1;
    for (int32_t i = 0; i < FB_PIXELS; ++i) {
      // Both directions are caught: a pixel the model paints must have its colour, and one it
      // leaves out must still be background.
      const uint32_t want = expected.painted[i] ? expected.pixel[i] : BACKGROUND;
      if (frame_buffer[i] != want) {
        // Keeps the lowest differing index. The message turns it back into a position, so 73583
        // reads as (303, 229); it is built only on failure, when first is no longer -1.
        if (first < 0) first = i;
        ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "first at (" << first % FB_WIDTH << ", " << first / FB_WIDTH << ")";
  }
}

// The width is health * 48 / max_health rounded down: 31 gives 14.88 and 30 gives 14.4, both 14
// pixels, so the colour change between them cannot come from the width. A maximum of 0 counts as
// 100, which makes 50 fill 24, and 150 of 100 stops at 48.
TEST_F(StatusHud, TheHealthBarFillsFortyEightPixelsAndTurnsRedAtThirty) {
  struct Case {
    int32_t health, max_health;
    int32_t width;
    // Not looked at when width is 0, since no column then belongs to the fill.
    uint32_t colour;
  };
  // clang-format off
  const Case cases[] = {
      {100, 100, 48, 0x00CC33}, {31, 100, 14, 0x00CC33}, {30, 100, 14, 0xFF2222},
      {1, 100, 0, 0},           {50, 0, 24, 0x00CC33},   {150, 100, 48, 0x00CC33},
      {0, 100, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("health " + std::to_string(c.health) + " of " + std::to_string(c.max_health));
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
    stats.health = c.health;
    stats.max_health = c.max_health;
    EXPECT_EQ(health_bar_width(c.health, c.max_health), c.width);
    draw_status_hud();
    // The inside of the bar is columns 67 to 114 and rows 9 to 14. With a width of 14, columns 67
    // to 80 hold the fill and the rest the dark red behind it.
    for (int32_t x = 67; x < 115; ++x) {
      for (int32_t y = 9; y < 15; ++y) {
        ASSERT_EQ(pixel(x, y), x < 67 + c.width ? c.colour : 0x441010u) << x << ", " << y;
      }
    }
    // Opposite corners of the white frame, one pixel outside the inner area on each side.
    EXPECT_EQ(pixel(66, 8), 0xFFFFFFu);
    EXPECT_EQ(pixel(115, 15), 0xFFFFFFu);
  }
  // Health 1 draws no fill but still its number, in white at (34, 8).
  std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
  stats.health = 1;
  stats.max_health = 100;
  draw_status_hud();
  int32_t white = 0;
  for (int32_t y = 8; y < 16; ++y) {
    // Each comparison adds 0 or 1, which counts the white pixels in the digit's 8 by 8 cell. The
    // check below asks for more than 5 and so does not depend on the exact glyph.
    for (int32_t x = 34; x < 42; ++x) white += pixel(x, y) == 0xFFFFFFu;
  }
  EXPECT_GT(white, 5);
  EXPECT_EQ(pixel(67, 9), 0x441010u);
}

// A move is pinned by looking at both places: the shotgun gap starts at row 188 and, 4 lower, at
// 192, with row 191 back to background.
TEST_F(StatusHud, AttackPosesMoveTheWeaponAndTheGunsFlash) {
  struct Case {
    const char* what;
    int32_t weapon, flash;
    int32_t x, y;
    uint32_t colour;
  };
  const Case cases[] = {
      {"knife point at rest", 0, 0, 168, 183, 0xE0E0E0},
      {"knife point thrust 12 up", 0, 3, 168, 171, 0xE0E0E0},
      {"knife handle runs off the screen", 0, 0, 165, 239, 0x502A10},
      {"pistol slide top at rest", 1, 0, 160, 192, 0x777777},
      {"pistol recoils 3 down", 1, 5, 160, 192, BACKGROUND},
      {"pistol slide after recoil", 1, 5, 160, 195, 0x777777},
      {"pistol flash core", 1, 5, 160, 170, 0xFFFFFF},
      {"pistol flash edge", 1, 5, 152, 170, 0xFFAA00},
      {"no flash at rest", 1, 0, 160, 170, BACKGROUND},
      {"shotgun gap at rest", 2, 0, 159, 188, 0x222222},
      {"shotgun recoils 4 down", 2, 7, 159, 191, BACKGROUND},
      {"shotgun gap after recoil", 2, 7, 159, 192, 0x222222},
      {"shotgun flash", 2, 7, 147, 156, 0xFFAA00},
      {"shotgun stock", 2, 0, 145, 208, 0x603818},
      // "SHOTGUN" reaches into the first slot, whose frame is drawn over it.
      {"first slot frame over the name", 2, 0, 287, 226, 0x555555},
      {"selected slot", 2, 0, 303, 229, 0xFFFF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
    // Weapon and timer are both written for each case, so no pose carries over; the other fields
    // keep their reset values.
    options.current_weapon = c.weapon;
    stats.muzzle_flash_timer = c.flash;
    draw_status_hud();
    EXPECT_EQ(pixel(c.x, c.y), c.colour);
  }
}

TEST_F(StatusHud, WithoutTheWeaponLayerOnlyBorderAndDeathBoxAreDrawn) {
  options.weapons_enabled = 0;
  draw_status_hud();
  EXPECT_TRUE(std::all_of(std::begin(frame_buffer), std::end(frame_buffer),
                          [](uint32_t p) { return p == BACKGROUND; }));
  // No refill is needed before the second draw, because the first was just shown to leave the
  // frame untouched.
  stats.damage_flash_timer = 1;
  stats.dead = 1;
  draw_status_hud();
  // Columns 2 and 317 and row 237 are the innermost border pixels, which makes the border 3 thick;
  // (3, 3) is the first pixel inside it.
  for (auto [x, y] : {std::pair{0, 0}, {319, 239}, {2, 120}, {317, 5}, {160, 237}}) {
    EXPECT_EQ(pixel(x, y), 0xFF0000u) << x << ", " << y;
  }
  EXPECT_EQ(pixel(3, 3), BACKGROUND);
  // White corners at (20, 95) and (299, 144) give a box of 280 by 50 pixels, filled from (21, 96)
  // inwards.
  EXPECT_EQ(pixel(20, 95), 0xFFFFFFu);
  EXPECT_EQ(pixel(299, 144), 0xFFFFFFu);
  EXPECT_EQ(pixel(21, 96), 0x880000u);
  EXPECT_EQ(pixel(8, 8), BACKGROUND);  // no read-outs
  int32_t yellow = 0;
  for (int32_t y = 114; y < 122; ++y) {
    // Covers 23 characters of 8 pixels, columns 32 to 215.
    for (int32_t x = 32; x < 32 + 23 * 8; ++x) yellow += pixel(x, y) == 0xFFFF00u;
  }
  EXPECT_GT(yellow, 100);  // the death text
}

}  // namespace
