// The overlays by their pixels: the debug HUD's banner, FPS and help bar, the use prompt,
// the failed-change line, the minimap with its marker and heading, the pause menu, which
// items a scene or the clean view leave out, and where the pause menu stands in the frame
// (over the scene fade, under the transition fade).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "hud/info_overlay.h"
#include "hud/minimap.h"
#include "hud/pause_menu.h"
#include "hud/toast.h"
#include "level/default_level.h"
#include "level/level_file.h"
#include "math/angle_tables.h"
#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "shell/main_loop.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/screen_pixels.h"
#include "support/temp_dir.h"
#include "world/doors_portals.h"

namespace {

constexpr uint32_t BACKGROUND = 0x0A0B0C;  // what the 3D view left, for these tests

// A pixel expected in a colour.
struct Spot {
  const char* what;
  int32_t x, y;
  uint32_t colour;
};

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
  }
  void TearDown() override { reset_engine_for_test(); }

  static uint32_t pixel(int32_t x, int32_t y) { return frame_buffer[y * FB_WIDTH + x]; }
  static bool text(int32_t x, int32_t y, const char* t, uint32_t colour) {
    return text_drawn_at(frame_buffer, x, y, t, colour);
  }
};

// The banner names the platform the build is for.
#if defined(_WIN32)
constexpr const char* BANNER = "MUROV ENGINE 3D (v" MUROV_VERSION " win64)";
#else
constexpr const char* BANNER = "MUROV ENGINE 3D (v" MUROV_VERSION " linux)";
#endif
constexpr const char* HELP_1 = "WASD: Move / Strafe | Shift: Run";
constexpr const char* HELP_2 = "E:Use C:Scene M:Map F12:Shot Esc:Exit";

TEST_F(Overlay, TheDebugHudShowsBannerFpsAndHelpBar) {
  options.hud_debug = 1;
  input.minimap_on = 0;
  draw_info_overlay(57);
  EXPECT_TRUE(text(8, 8, BANNER, 0xFFFF00));
  EXPECT_TRUE(text(250, 8, "FPS:", 0x00FFFF));
  EXPECT_TRUE(text(282, 8, "57", 0x00FFFF));
  // The help bar covers the bottom 25 rows, the lines stand on it.
  EXPECT_EQ(pixel(0, 214), BACKGROUND);
  for (int32_t y : {215, 216, 239}) {
    EXPECT_EQ(pixel(0, y), 0x101010u) << y;
    EXPECT_EQ(pixel(319, y), 0x101010u) << y;
  }
  EXPECT_TRUE(text(10, 218, HELP_1, 0xFFFFFF));
  EXPECT_TRUE(text(10, 228, HELP_2, 0x00FF00));
  // Beside the banner and the figure nothing is drawn.
  EXPECT_EQ(pixel(300, 8), BACKGROUND);
  EXPECT_EQ(pixel(4, 100), BACKGROUND);
}

TEST_F(Overlay, TheCleanViewLeavesOutOnlyTheDebugHud) {
  build_default_level();  // (160, 160) facing east: the cell in front is empty
  world.load_error_timer = 5;
  show_toast("HELLO", 10, 0x00FF00);
  set_tile(3, 2, TILE_DOOR_CLOSED);  // (160 + 60) >> 6 = column 3
  draw_info_overlay(60);
  EXPECT_FALSE(text(8, 8, BANNER, 0xFFFF00));
  EXPECT_EQ(pixel(8, 8), BACKGROUND);
  EXPECT_EQ(pixel(0, 239), BACKGROUND);  // no help bar
  EXPECT_TRUE(text(116, 140, "[E] - Door", 0xFFFF00));
  EXPECT_TRUE(text(44, 164, "Cannot load destination level", 0xFF0000));
  EXPECT_EQ(pixel(250, 10), 0xFFD000u);           // the minimap
  EXPECT_TRUE(text(140, 19, "HELLO", 0x00FF00));  // (320 - 40) / 2
}

TEST_F(Overlay, TheUsePromptNamesTheDoorOrThePortalInFront) {
  struct Case {
    const char* what;
    uint8_t code;
    int32_t portal;  // 1: a PortalRecord on the cell
    bool door, portal_prompt;
  };
  const Case cases[] = {
      {"closed door", TILE_DOOR_CLOSED, 0, true, false},
      {"open door", TILE_DOOR_OPEN, 0, true, false},
      {"portal cell", TILE_PORTAL, 1, false, true},
      {"portal on an empty cell", TILE_EMPTY, 1, false, true},
      {"portal in an open door", TILE_DOOR_OPEN, 1, true, false},
      {"wall", 3, 0, false, false},
      {"empty", TILE_EMPTY, 0, false, false},
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
    input.minimap_on = 0;
    set_tile(3, 2, c.code);
    world.portal_count = c.portal;
    world.portals[0] = PortalRecord{3, 2, "b.dat", 1, 1, 0, 0, 0};
    draw_info_overlay(60);
    EXPECT_EQ(text(116, 140, "[E] - Door", 0xFFFF00), c.door) << c.what;
    EXPECT_EQ(text(110, 140, "[E] - Enter Portal", 0x00FFFF), c.portal_prompt) << c.what;
    if (!c.door && !c.portal_prompt) {
      for (int32_t x = 100; x < 260; ++x) EXPECT_EQ(pixel(x, 142), BACKGROUND) << c.what;
    }
  }
}

TEST_F(Overlay, DuringASceneOnlyTheLetterboxShows) {
  options.hud_debug = 1;
  world.load_error_timer = 5;
  set_tile(3, 2, TILE_DOOR_CLOSED);
  show_toast("HELLO", 10, 0x00FF00);
  scene.scene_playing = 1;
  draw_info_overlay(60);
  // The bars are black; between them (rows 52..187) nothing of the overlay is drawn.
  EXPECT_EQ(pixel(250, 10), 0u);
  EXPECT_EQ(pixel(0, 215), 0u);
  for (int32_t y = 52; y < 188; ++y) {
    for (int32_t x = 0; x < FB_WIDTH; ++x) {
      ASSERT_EQ(pixel(x, y), BACKGROUND) << x << ", " << y;
    }
  }
  EXPECT_EQ(toast.toast_timer, 10);
}

TEST_F(Overlay, TheMinimapDrawsEveryCellTheMarkerAndTheHeading) {
  build_default_level();
  set_tile(4, 4, TILE_DOOR_OPEN);
  set_tile(12, 18, TILE_GLASS);
  draw_info_overlay(60);
  // clang-format off
  const Spot spots[] = {
      {"outline top left", 250, 10, 0xFFD000},   {"outline bottom right", 315, 75, 0xFFD000},
      {"outline top right", 315, 10, 0xFFD000},  {"outline bottom left", 250, 75, 0xFFD000},
      {"outside the box", 316, 10, BACKGROUND},  {"below the box", 250, 76, BACKGROUND},
      {"wall (0, 0)", 251, 11, 0x808080},        {"wall (0, 0) lower right", 252, 12, 0x808080},
      {"empty (1, 1)", 253, 13, 0x101010},       {"closed door (10, 8)", 271, 27, 0xE0A000},
      {"closed door (7, 24)", 266, 60, 0xE0A000}, {"open door (4, 4)", 259, 19, 0x00FF00},
      {"glass (12, 18)", 276, 48, 0x808080},     {"wall (20, 8)", 292, 28, 0x808080},
      {"gap (20, 14)", 291, 39, 0x101010},       {"wall (31, 31)", 314, 74, 0x808080},
      // The player at (160, 160): 251 + 5, 11 + 5, two pixels square.
      {"marker", 256, 16, 0xFFFF00},             {"marker lower right", 257, 17, 0xFFFF00},
      {"beside the marker", 258, 16, 0x101010},  {"heading at angle 0", 262, 16, 0xFF0000},
  };
  // clang-format on
  for (const Spot& s : spots) EXPECT_EQ(pixel(s.x, s.y), s.colour) << s.what;
}

TEST_F(Overlay, TheHeadingPixelStandsSixPixelsAlongTheView) {
  struct Case {
    int32_t angle;
    int32_t x, y;
  };
  const Case cases[] = {
      {0, 262, 16},         {128, 256, 22}, {64, 260, 20},  // 6 * 0.7071 = 4.24 floors to 4
      {320, 251, 11},                                       // -4.24 floors to -5
      {256, 250, 16},       {384, 256, 10},                 // on the outline, drawn over it
      {512 + 128, 256, 22},                                 // the angle is masked
  };
  for (const Case& c : cases) {
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
    player.x = 160;
    player.y = 160;
    player.angle = c.angle;
    draw_info_overlay(60);
    EXPECT_EQ(pixel(c.x, c.y), 0xFF0000u) << c.angle;
    int32_t red = 0;
    for (uint32_t p : frame_buffer) red += p == 0xFF0000;
    EXPECT_EQ(red, 1) << c.angle;
  }
  // Switched off (M), none of it is drawn.
  input.minimap_on = 0;
  std::fill(std::begin(frame_buffer), std::end(frame_buffer), BACKGROUND);
  draw_info_overlay(60);
  EXPECT_EQ(pixel(250, 10), BACKGROUND);
  EXPECT_EQ(pixel(256, 16), BACKGROUND);
}

// The minimap is copied from a picture of the box and its cells, made again only when the
// tile map changed: a door used, a tile written, a level loaded. Each step draws over a
// frame of another colour, so a stale picture or a marker left behind shows.
TEST_F(Overlay, TheMinimapPictureIsMadeAgainOnlyWhenATileChanged) {
  TempDir dir;
  build_default_level();
  const auto draw = [](uint32_t background) {
    std::fill(std::begin(frame_buffer), std::end(frame_buffer), background);
    const uint32_t made = minimap_picture.times_made;
    draw_info_overlay(60);
    return minimap_picture.times_made - made;
  };
  draw(BACKGROUND);  // made now, or kept from an earlier test of the same tiles
  EXPECT_EQ(pixel(271, 27), 0xE0A000u) << "the closed door (10, 8)";

  // The player walks and turns: the same picture, the marker moved with nothing left behind.
  player.x = 672;
  player.y = 580;
  player.angle = 384;
  EXPECT_EQ(draw(0x123456), 0u);
  EXPECT_EQ(pixel(256, 16), 0x101010u) << "the old marker's place";
  EXPECT_EQ(pixel(253, 13), 0x101010u) << "an empty cell";
  EXPECT_EQ(pixel(272, 29), 0xFFFF00u) << "the marker at (672, 580)";
  EXPECT_EQ(pixel(251, 11), 0x808080u);

  // The use key opens the door ahead, at (10, 8).
  use_action();
  ASSERT_EQ(tile_at(10, 8), TILE_DOOR_OPEN);
  EXPECT_EQ(draw(BACKGROUND), 1u);
  EXPECT_EQ(pixel(271, 27), 0x00FF00u) << "the opened door";
  EXPECT_EQ(draw(BACKGROUND), 0u);

  // A tile written by anyone.
  set_tile(1, 1, 3);
  EXPECT_EQ(draw(BACKGROUND), 1u);
  EXPECT_EQ(pixel(253, 13), 0x808080u) << "the new wall (1, 1)";

  // A level load: this one is empty but for its border.
  LevelBuilder level;
  for (int32_t i = 0; i < MAP_SIZE; ++i) {
    level.tiles[i] = level.tiles[31 * MAP_SIZE + i] = 1;
    level.tiles[i * MAP_SIZE] = level.tiles[i * MAP_SIZE + 31] = 1;
  }
  std::filesystem::create_directories("assets");
  write_file("assets/empty.dat", level.bytes());
  ASSERT_EQ(load_level("empty.dat", -1, -1, 0), 1);
  EXPECT_EQ(draw(BACKGROUND), 1u);
  EXPECT_EQ(pixel(253, 13), 0x101010u) << "(1, 1) is empty in the new level";
  EXPECT_EQ(pixel(271, 27), 0x101010u) << "no door (10, 8) in the new level";
  EXPECT_EQ(pixel(251, 11), 0x808080u);

  // Switched off, the picture is neither drawn nor made.
  input.minimap_on = 0;
  set_tile(2, 2, 3);
  EXPECT_EQ(draw(BACKGROUND), 0u);
  EXPECT_EQ(pixel(250, 10), BACKGROUND);
}

TEST_F(Overlay, ThePauseMenuPanelAndEntries) {
  draw_pause_menu();
  EXPECT_EQ(pixel(50, 64), BACKGROUND);  // closed: nothing
  input.paused = 1;
  draw_pause_menu();
  const Spot spots[] = {
      {"outer top left", 50, 64, 0x00FFFF},         {"outer bottom right", 269, 175, 0x00FFFF},
      {"outer top right", 269, 64, 0x00FFFF},       {"outer bottom left", 50, 175, 0x00FFFF},
      {"panel between frames", 51, 65, 0x141416},   {"inner top left", 52, 66, 0xFFFFFF},
      {"inner bottom right", 267, 173, 0xFFFFFF},   {"panel inside", 60, 80, 0x141416},
      {"left of the panel", 49, 64, BACKGROUND},    {"below the panel", 50, 176, BACKGROUND},
      {"right of the panel", 270, 100, BACKGROUND},
  };
  for (const Spot& s : spots) EXPECT_EQ(pixel(s.x, s.y), s.colour) << s.what;
  EXPECT_TRUE(text(112, 72, cp1251("== ПАУЗА =="), 0xFFFF00));
  EXPECT_TRUE(text(64, 88, cp1251("[1] ПРОДОЛЖИТЬ"), 0x00FF00));
  EXPECT_TRUE(text(64, 102, cp1251("[2] ОРУЖИЕ: ВКЛ/ВЫКЛ"), 0xFFFFFF));
  EXPECT_TRUE(text(64, 116, cp1251("[3] ИНТЕРФЕЙС: ЧИСТЫЙ/ИНФО"), 0x00FFFF));
  EXPECT_TRUE(text(64, 130, cp1251("[4] ПЕРЕЗАПУСК УРОВНЯ"), 0xFFFF00));
  EXPECT_TRUE(text(64, 146, cp1251("[5] ВЫХОД В WINDOWS"), 0xFF4444));
}

// The whole frame: the pause menu comes after the scene fade and before the transition
// fade. A scene paused mid-fade shows a darkened view under a bright menu; a paused level
// change darkens the menu too, since the change goes on while paused.
class PausedFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    ASSERT_EQ(start_up(), 1);  // the default level in an empty directory
  }
  void TearDown() override { reset_engine_for_test(); }
  TempDir dir;
};

uint32_t channel_scaled(uint32_t pixel, uint32_t k) {
  return ((((pixel >> 16) & 0xFF) * k) >> 4) << 16 | ((((pixel >> 8) & 0xFF) * k) >> 4) << 8 |
         (((pixel & 0xFF) * k) >> 4);
}

TEST_F(PausedFrame, TheMenuIsDrawnOverTheSceneFadeAndUnderTheTransitionFade) {
  input.paused = 1;
  input.minimap_on = 0;
  run_frame();
  const uint32_t view = frame_buffer[60 * FB_WIDTH + 0];  // the 3D view beside the menu
  ASSERT_EQ(frame_buffer[64 * FB_WIDTH + 50], 0x00FFFFu);

  scene.scene_playing = 1;
  scene.fade_level = 8;
  run_frame();
  EXPECT_EQ(frame_buffer[64 * FB_WIDTH + 50], 0x00FFFFu);
  EXPECT_EQ(frame_buffer[60 * FB_WIDTH + 0], channel_scaled(view, 8));
  scene.scene_playing = 0;
  scene.fade_level = 0;

  world.transition_state = TRANSITION_FADING_OUT;
  world.transition_fade = 3;
  run_frame();  // fade 4: k = 12
  EXPECT_EQ(world.transition_fade, 4);
  EXPECT_EQ(frame_buffer[64 * FB_WIDTH + 50], channel_scaled(0x00FFFF, 12));
  EXPECT_EQ(frame_buffer[60 * FB_WIDTH + 0], channel_scaled(view, 12));
}

}  // namespace
