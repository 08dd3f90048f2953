// The wall raycaster on small hand-built levels: the worked column, axis rays and ties,
// what each tile code shows, glass records, faces taller than the screen, the flat light's
// side and distance darkening, the lit modes' shading per column, the muzzle flash, and the
// golden frame of the default level.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "assets/texture_bank.h"
#include "level/default_level.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "render/frame_buffer.h"
#include "render/view_test_support.h"
#include "render/wall_caster.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/run_binary.h"
#include "support/status_hud_model.h"
#include "support/temp_dir.h"

namespace {

constexpr int32_t CENTRE = 160;  // the column whose ray runs along the view direction
constexpr uint32_t CEILING = 0x383838;
constexpr uint32_t FLOOR = 0x222222;
constexpr uint32_t DARK_WALL = 0x111111;

// The view tests' empty grid with the real tables and textures.
using WallCasterTest = ViewTest;

// Player at (160, 160) facing +x, cell (3, 2) empty, a brick wall in (4, 2): the first x
// line is 8192 away, one cell 16384, so the wall face is crossed at raw 24576, depth 96,
// 159 pixels tall on rows 41..199, hit at y = 160 (texture column 64, mirrored to 63).
TEST_F(WallCasterTest, WorkedColumnDrawsTheBrickWallOnRows41To199) {
  set_tile(4, 2, 1);
  render_view();

  EXPECT_EQ(column_buffers.wall_depth[CENTRE], 96);
  EXPECT_EQ(column_buffers.glass_depth[CENTRE], 0);
  for (int32_t y = 0; y <= 40; ++y) ASSERT_EQ(pixel(CENTRE, y), CEILING) << "row " << y;
  for (int32_t y = 200; y <= 239; ++y) ASSERT_EQ(pixel(CENTRE, y), FLOOR) << "row " << y;
  // 128 texel rows over 159 pixels: vstep 8388608 / 159 = 52758, v starting at 0 on row 41.
  for (int32_t y = 41; y <= 199; ++y) {
    const int32_t v = ((y - 41) * 52758) >> 16;
    ASSERT_EQ(pixel(CENTRE, y), texture_bank.slots[1][texel_index(63, v)]) << "row " << y;
  }
  struct RowCase {
    int32_t row, texture_row;
  };
  for (const RowCase& c : {RowCase{41, 0}, {42, 0}, {43, 1}, {120, 63}, {198, 126}, {199, 127}}) {
    EXPECT_EQ(pixel(CENTRE, c.row), texture_bank.slots[1][texel_index(63, c.texture_row)])
        << "row " << c.row;
  }
}

// Rays along an axis have a direction component of exactly 0. Walls line the corridor on
// both sides of the player, so one step along the other axis would hit them at once.
TEST_F(WallCasterTest, AxisRaysNeverStepAlongTheOtherAxis) {
  for (int32_t x = 0; x < MAP_SIZE; ++x) {
    for (int32_t y = 0; y < MAP_SIZE; ++y) set_tile(x, y, (x == 2 || y == 2) ? 0 : 3);
  }
  set_tile(6, 2, 9);
  set_tile(0, 2, 9);
  set_tile(2, 6, 9);
  set_tile(2, 0, 9);
  fill_slot(3, 0x00FF00);
  fill_gradient(9);
  struct Case {
    int32_t angle;
    int32_t depth;
    int32_t side;
    int32_t u;            // texture column at the centre
    int32_t texture_row;  // texture row on screen row 120
  };
  // From (150, 170): faces at x = 384 and 64, y = 384 and 64. Hit coordinates 170 and 150
  // give texture columns 84 and 44; faces looked at along +x or -y are mirrored.
  const Case cases[] = {
      {0, 234, 0, 43, 63},
      {128, 214, 1, 44, 63},
      {256, 86, 0, 84, 63},
      {384, 106, 1, 83, 63},
  };
  for (const Case& c : cases) {
    place_player(150, 170, c.angle);
    render_view();
    EXPECT_EQ(column_buffers.wall_depth[CENTRE], c.depth) << "angle " << c.angle;
    const uint32_t texel = gradient_texel(c.u, c.texture_row);
    EXPECT_EQ(pixel(CENTRE, 120), c.side == 1 ? halve(texel) : texel) << "angle " << c.angle;
  }
}

// At angle 64 from a cell centre the first x and y lines are equally far (11585): the tie
// goes to y, so the ray ends in (2, 3) with side 1, not in (3, 2).
TEST_F(WallCasterTest, EqualDistancesStepAlongY) {
  set_tile(3, 2, 7);
  set_tile(2, 3, 2);
  fill_slot(7, 0x00FF00);
  fill_slot(2, 0xC08040);
  place_player(160, 160, 64);
  render_view();
  EXPECT_EQ(column_buffers.wall_depth[CENTRE], 45);
  EXPECT_EQ(pixel(CENTRE, 120), halve(0xC08040));
}

// What the ray does with the cell (4, 2) ahead of the player, with slot 9 behind it in
// (6, 2): see-through cells show the far wall at depth 224, walls show at depth 96.
TEST_F(WallCasterTest, EachTileCodeIsSeenThroughOrDrawnWithItsTexture) {
  for (int32_t slot = 0; slot < TEXTURE_SLOTS; ++slot) fill_slot(slot, 0x102030 + slot * 0x080808);
  for (uint32_t& t : texture_bank.portal) t = 0xC000C0;
  texture_bank_changed();
  auto slot_colour = [](int32_t slot) { return 0x102030u + slot * 0x080808u; };
  struct Case {
    const char* what;
    int32_t code;
    int32_t angle;
    int32_t depth;
    uint32_t colour;
    int32_t glass_depth;
  };
  const Case cases[] = {
      {"empty cell", TILE_EMPTY, 0, 224, slot_colour(9), 0},
      {"open door", TILE_DOOR_OPEN, 0, 224, slot_colour(9), 0},
      // The far wall shows through, blended half and half with the pane's slot 8 texel.
      {"glass, recorded and passed", TILE_GLASS, 0, 224,
       halve(slot_colour(9)) + halve(slot_colour(8)), 96},
      {"closed door", TILE_DOOR_CLOSED, 0, 96, slot_colour(5), 0},
      {"portal", TILE_PORTAL, 0, 96, 0xC000C0, 0},
      {"wall 3", 3, 0, 96, slot_colour(3), 0},
      {"wall 15", 15, 0, 96, slot_colour(15), 0},
      {"outside the grid reads as wall 1", TILE_EMPTY, 256, 160, slot_colour(1), 0},
  };
  for (const Case& c : cases) {
    world = WorldState{};
    set_tile(4, 2, c.code);
    set_tile(6, 2, 9);
    place_player(160, 160, c.angle);
    render_view();
    EXPECT_EQ(column_buffers.wall_depth[CENTRE], c.depth) << c.what;
    EXPECT_EQ(pixel(CENTRE, 120), c.colour) << c.what;
    EXPECT_EQ(column_buffers.glass_depth[CENTRE], c.glass_depth) << c.what;
  }
}

// The sprite key colour means nothing to walls: a magenta wall texel is drawn as it is.
TEST_F(WallCasterTest, TheTransparentKeyIsAnOrdinaryColourOnWalls) {
  fill_slot(9, TEXTURE_TRANSPARENT_KEY);
  set_tile(4, 2, 9);
  place_player(160, 160, 0);
  render_view();
  EXPECT_EQ(pixel(CENTRE, 120), TEXTURE_TRANSPARENT_KEY);
}

// A camera outside the grid (the editor can put one anywhere) still ends every ray on
// the first outside cell: the view is drawn, every depth at least 1.
TEST_F(WallCasterTest, ACameraOutsideTheGridStillDrawsEveryColumn) {
  const int32_t cameras[][3] = {{-10, 160, 0},
                                {160, -500, 128},
                                {3000, 3000, 300},
                                {-2147483647 - 1, 0, 64},
                                {2147483647, 2147483647, 448}};
  for (const auto& c : cameras) {
    place_player(c[0], c[1], c[2]);
    render_view();
    for (int32_t i = 0; i < FB_WIDTH; ++i) {
      ASSERT_GE(column_buffers.wall_depth[i], 1) << c[0] << "," << c[1] << " column " << i;
    }
  }
}

// The record is the nearest glass face only; the wall pass draws the wall behind it, and
// the glass pass blends the pane over it. At the centre pixel every case reads the plain
// glass texel 0x403020 (texture row 63 or 59, off the streaks): out is half the wall,
// halved for a y side, plus half that texel, halved for a y side.
TEST_F(WallCasterTest, GlassRecordKeepsTheNearestFace) {
  fill_slot(9, 0x405060);
  struct Case {
    const char* what;
    int32_t glass[2][2];  // up to two glass cells; {-1, -1} for none
    int32_t wall[2];
    int32_t x, y, angle;
    int32_t depth, top, bottom, height, u, side;
    int32_t wall_depth;
    uint32_t centre;  // 0x202830 + 0x201810, or for the y side 0x101418 + 0x100C08
  };
  // clang-format off
  const Case cases[] = {
      {"worked column through glass", {{4, 2}, {-1, -1}}, {5, 2}, 160, 160, 0,
       96, 41, 199, 159, 63, 0, 160, 0x404040},
      {"two panes in a row", {{3, 2}, {4, 2}}, {6, 2}, 160, 160, 0, 32, 0, 239, 478, 63, 0, 224,
       0x404040},
      {"a y-side pane", {{2, 3}, {-1, -1}}, {2, 5}, 150, 170, 128, 22, 0, 239, 695, 44, 1, 150,
       0x202020},
      {"standing on the pane's face", {{2, 2}, {-1, -1}}, {1, 2}, 192, 160, 256,
       1, 0, 239, 3915776, 64, 0, 64, 0x404040},
  };
  // clang-format on
  for (const Case& c : cases) {
    world = WorldState{};
    for (const auto& cell : c.glass) set_tile(cell[0], cell[1], TILE_GLASS);
    set_tile(c.wall[0], c.wall[1], 9);
    place_player(c.x, c.y, c.angle);
    render_view();
    EXPECT_EQ(column_buffers.glass_depth[CENTRE], c.depth) << c.what;
    EXPECT_EQ(column_buffers.glass_top[CENTRE], c.top) << c.what;
    EXPECT_EQ(column_buffers.glass_bottom[CENTRE], c.bottom) << c.what;
    EXPECT_EQ(column_buffers.glass_height[CENTRE], c.height) << c.what;
    EXPECT_EQ(column_buffers.glass_u[CENTRE], c.u) << c.what;
    EXPECT_EQ(column_buffers.glass_side[CENTRE], c.side) << c.what;
    EXPECT_EQ(column_buffers.wall_depth[CENTRE], c.wall_depth) << c.what;
    EXPECT_EQ(pixel(CENTRE, 120), c.centre) << c.what;
  }

  // The next frame without glass clears the record of every column.
  world = WorldState{};
  set_tile(6, 2, 9);
  place_player(160, 160, 0);
  render_view();
  for (int32_t i = 0; i < VIEW_COLUMNS; ++i) ASSERT_EQ(column_buffers.glass_depth[i], 0) << i;
}

// Faces nearer than one cell overflow the screen: the visible rows start part-way into
// the texture, at v = ((h >> 1) - 120) * vstep on row 0.
TEST_F(WallCasterTest, TallFacesStartPartWayIntoTheTexture) {
  fill_gradient(9);
  struct Case {
    const char* what;
    int32_t x, angle;
    int32_t wall_x;  // the wall cell in row 2
    int32_t depth;
    int32_t first_row;                        // top row of the face
    int32_t row_top, row_centre, row_bottom;  // texture rows at first_row, 120 and 239
    int32_t u;
  };
  const Case cases[] = {
      {"one cell away, h 239", 128, 0, 3, 64, 1, 0, 63, 127, 63},
      {"h 242, v starts at one vstep", 129, 0, 3, 63, 0, 0, 63, 126, 63},
      {"two map units, h 7648", 190, 0, 3, 2, 0, 61, 63, 65, 63},
      {"on the face, perp 1, h 3915776", 192, 256, 2, 1, 0, 59, 59, 59, 64},
  };
  for (const Case& c : cases) {
    world = WorldState{};
    set_tile(c.wall_x, 2, 9);
    place_player(c.x, 160, c.angle);
    render_view();
    EXPECT_EQ(column_buffers.wall_depth[CENTRE], c.depth) << c.what;
    if (c.first_row > 0) {
      EXPECT_EQ(pixel(CENTRE, c.first_row - 1), CEILING) << c.what;
    }
    EXPECT_EQ(pixel(CENTRE, c.first_row), gradient_texel(c.u, c.row_top)) << c.what;
    EXPECT_EQ(pixel(CENTRE, 120), gradient_texel(c.u, c.row_centre)) << c.what;
    EXPECT_EQ(pixel(CENTRE, 239), gradient_texel(c.u, c.row_bottom)) << c.what;
  }
}

// Flat light: a y-side face is halved, depth 350 halves (again), depth 700 is dark grey.
// The texel's low bits are set so that a halving without its mask would show.
TEST_F(WallCasterTest, FlatLightDarkensBySideAndDepth) {
  constexpr uint32_t TEXEL = 0xFF8101;
  fill_slot(9, TEXEL);
  struct Case {
    int32_t side;
    int32_t distance;  // map units from the player to the face
    uint32_t colour;
  };
  const Case cases[] = {
      {0, 100, 0xFF8101},  {0, 349, 0xFF8101},   {0, 350, 0x7F4000}, {0, 699, 0x7F4000},
      {0, 700, DARK_WALL}, {0, 1500, DARK_WALL}, {1, 100, 0x7F4000}, {1, 349, 0x7F4000},
      {1, 350, 0x3F2000},  {1, 400, 0x3F2000},   {1, 699, 0x3F2000}, {1, 700, DARK_WALL},
  };
  for (const Case& c : cases) {
    world = WorldState{};
    // The face is the near side of a wall cell on a multiple of 64; walk back from it.
    const int32_t face = c.distance < 640 ? 640 : c.distance < 1280 ? 1280 : 1920;
    if (c.side == 0) {
      set_tile(face / 64, 2, 9);
      place_player(face - c.distance, 160, 0);
    } else {
      set_tile(2, face / 64, 9);
      place_player(160, face - c.distance, 128);
    }
    render_view();
    EXPECT_EQ(column_buffers.wall_depth[CENTRE], c.distance) << c.side << " " << c.distance;
    EXPECT_EQ(pixel(CENTRE, 120), c.colour) << "side " << c.side << " distance " << c.distance;
  }
}

// Light modes 1 and 2 shade each wall column once, by the Lightmap of the open cell in
// front of the face (0x804020; the wall cells' own 0xFFFFFF is never used) with the fog and
// side factors, and never take the flat light's halvings or its dark grey. White texels
// show the multipliers less one: 255 * m >> 8.
TEST_F(WallCasterTest, LitModesShadeEachColumnInsteadOfTheFlatSteps) {
  fill_slot(9, 0xFFFFFF);
  struct Case {
    int32_t side;
    int32_t distance;
    uint32_t colour;
  };
  const Case cases[] = {
      {0, 100, 0x7F3F1F},   // 128, 64, 32
      {1, 100, 0x5F2F17},   // three quarters: 96, 48, 24
      {0, 400, 0x602F17},   // fog 195: 97, 48, 24
      {1, 400, 0x482311},   // 195 * 192 >> 8 = 146: 73, 36, 18
      {0, 720, 0x0F0703},   // fog 32: 16, 8, 4
      {1, 1500, 0x0B0502},  // 24: 12, 6, 3
  };
  for (int32_t mode = 1; mode <= 2; ++mode) {
    for (const Case& c : cases) {
      world = WorldState{};
      reset_lights();
      lights.light_mode = mode;
      lights.flashlight_on = 0;
      for (uint32_t& cell : lights.lightmap) cell = 0x804020;
      const int32_t face = c.distance < 640 ? 640 : c.distance < 1280 ? 1280 : 1920;
      if (c.side == 0) {
        set_tile(face / 64, 2, 9);
        lights.lightmap[2 * 32 + face / 64] = 0xFFFFFF;
        place_player(face - c.distance, 160, 0);
      } else {
        set_tile(2, face / 64, 9);
        lights.lightmap[(face / 64) * 32 + 2] = 0xFFFFFF;
        place_player(160, face - c.distance, 128);
      }
      render_view();
      EXPECT_EQ(pixel(CENTRE, 120), c.colour)
          << "mode " << mode << " side " << c.side << " distance " << c.distance;
    }
  }
}

// The flash adds 32 to each channel in flat light only; a channel stops at 255. In light
// modes 1 and 2 ceiling and floor take the default Lightmap's 40/256 instead, flash or not:
// 0x38 * 40 >> 8 = 8, 0x22 * 40 >> 8 = 5.
TEST_F(WallCasterTest, MuzzleFlashBrightensCeilingAndFloorInFlatLight) {
  struct Case {
    int32_t light_mode, flash;
    uint32_t ceiling, floor;
    uint32_t shown_ceiling, shown_floor;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 0x383838, 0x222222, 0x383838, 0x222222},
      {0, 1, 0x383838, 0x222222, 0x585858, 0x424242},
      {0, 6, 0xDFE0F0, 0x10FF05, 0xFFFFFF, 0x30FF25},
      {1, 6, 0x383838, 0x222222, 0x080808, 0x050505},
      {2, 6, 0x383838, 0x222222, 0x080808, 0x050505},
  };
  // clang-format on
  reset_lights();
  lights.flashlight_on = 0;
  for (const Case& c : cases) {
    world.ceiling_color = static_cast<int32_t>(c.ceiling);
    world.floor_color = static_cast<int32_t>(c.floor);
    lights.light_mode = c.light_mode;
    stats.muzzle_flash_timer = c.flash;
    render_view();
    // In an empty grid the walls are far off and leave the top and bottom rows alone.
    for (int32_t x = 0; x < FB_WIDTH; ++x) {
      ASSERT_EQ(pixel(x, 0), c.shown_ceiling) << "mode " << c.light_mode << " column " << x;
      ASSERT_EQ(pixel(x, 239), c.shown_floor) << "mode " << c.light_mode << " column " << x;
    }
  }
}

const std::string GOLDEN_FRAME =
    std::string(MUROV_SOURCE_DIR) + "/tests/render/golden/default_level_160_160_0.bmp";

// The golden frame was written by save_screenshot from this render and accepted after
// three checks: the worked numbers by hand (column 160 meets the plank wall (20, 2) at
// raw 286720, depth 1120, so rows 114..126 are 0x111111 between the ceiling 0x383838 and
// the floor 0x222222; column 0 meets the border brick (4, 0) on its y side at raw 44235,
// depth 144, rows 67..173 with texture column 32, halved), a pixel-for-pixel match with a
// separate model of the ray rules (render/model/golden_frame_model.py, run as its own
// test; its --write option regenerates the file), and a look at the picture
// (brick border on the left, striped pillar (4, 4) on the right, the block wall of row 8
// and the dark far walls between).
TEST_F(WallCasterTest, DefaultLevelFromTheStartMatchesTheGoldenFrame) {
  build_default_level();
  render_view();

  int32_t first = -1;
  EXPECT_EQ(pixels_differing_from(GOLDEN_FRAME, &first), 0)
      << "first at column " << first % FB_WIDTH << ", row " << first / FB_WIDTH;

  // The hand-checked numbers, so a regenerated golden file cannot drift from them.
  EXPECT_EQ(column_buffers.wall_depth[CENTRE], 1120);
  EXPECT_EQ(pixel(CENTRE, 113), CEILING);
  for (int32_t y = 114; y <= 126; ++y) EXPECT_EQ(pixel(CENTRE, y), DARK_WALL) << "row " << y;
  EXPECT_EQ(pixel(CENTRE, 127), FLOOR);
  EXPECT_EQ(column_buffers.wall_depth[0], 144);
  EXPECT_EQ(pixel(0, 66), CEILING);
  EXPECT_EQ(pixel(0, 67), halve(texture_bank.slots[1][texel_index(32, 0)]));
  EXPECT_EQ(pixel(0, 174), FLOOR);
}

// The real game, run headless for one frame with F12 held and the minimap switched off
// (M), saves the golden wall view with the start's status HUD over it (pistol, full health
// and ammunition, crosshair), painted by the separate HUD model.
TEST_F(WallCasterTest, HeadlessScreenshotOfTheStartIsTheGoldenFrameWithTheHud) {
  TempDir dir;
  write_file("shot.demo", "M F12\n");
  const CommandRun run = run_murov("--headless --playdemo shot.demo");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  const std::string shot = read_file("screenshot.bmp");
  const std::string golden = read_file(GOLDEN_FRAME);
  ASSERT_EQ(shot.size(), golden.size());
  ASSERT_EQ(shot.substr(0, BMP_HEADER_BYTES), golden.substr(0, BMP_HEADER_BYTES));
  static HudPicture hud;
  paint_status_hud(hud, PlayerStats{}, GameOptions{});
  int32_t differing = 0, hud_pixels = 0, first = -1;
  for (int32_t i = 0; i < FB_PIXELS; ++i) {
    uint32_t want, got;
    std::memcpy(&want, golden.data() + BMP_HEADER_BYTES + 4 * i, 4);
    std::memcpy(&got, shot.data() + BMP_HEADER_BYTES + 4 * i, 4);
    if (hud.painted[i]) {
      want = hud.pixel[i];
      ++hud_pixels;
    }
    if (got != want) {
      if (first < 0) first = i;
      ++differing;
    }
  }
  EXPECT_GT(hud_pixels, 2000);
  EXPECT_EQ(differing, 0) << "first at column " << first % FB_WIDTH << ", row " << first / FB_WIDTH;
}

}  // namespace
