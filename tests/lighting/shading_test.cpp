// Shading: the Lightmap base, the distance and side factors, light sources and the
// flashlight in light mode 2, the wall's sample point, and the multiplication of texels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "math/angle_tables.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"

namespace {

class ShadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
    reset_lights();
    lights.flashlight_on = 0;
  }
  void TearDown() override { reset_engine_for_test(); }
};

struct Shade {
  uint32_t r, g, b;
  bool operator==(const Shade&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shade& s) {
  return out << "(" << s.r << ", " << s.g << ", " << s.b << ")";
}
Shade shade_at(int32_t x, int32_t y, int32_t distance, int32_t side) {
  shade_point(x, y, distance, side);
  return {shading.shade_r, shading.shade_g, shading.shade_b};
}

// Lightmap base and fog in light mode 1, cell (3, 2) holding red 128, green 64, blue 32;
// the default Lightmap's 0x282828 everywhere else.
TEST_F(ShadingTest, LightmapDistanceAndSideInLightModeOne) {
  lights.light_mode = LIGHT_MODE_LIGHTMAP;
  lights.lightmap[2 * 32 + 3] = 0x804020;
  struct Case {
    const char* what;
    int32_t x, y, distance, side;
    Shade expected;
  };
  const Case cases[] = {
      {"default Lightmap, near", 500, 500, 0, 0, {40, 40, 40}},
      {"default Lightmap, fog from 280 on", 500, 500, 280, 0, {40, 40, 40}},
      {"default Lightmap at 500: f = 144", 500, 500, 500, 0, {22, 22, 22}},
      {"the worked sample: distance 100, side 1", 200, 150, 100, 1, {96, 48, 24}},
      {"x side at 100", 200, 150, 100, 0, {128, 64, 32}},
      {"fog at 281: 256 - 224 / 440 rounds to 256", 200, 150, 281, 0, {128, 64, 32}},
      {"fog at 500", 200, 150, 500, 0, {72, 36, 18}},
      {"fog at 719: f = 33", 200, 150, 719, 0, {16, 8, 4}},
      {"fog at 720 and beyond: f = 32", 200, 150, 720, 0, {16, 8, 4}},
      {"far and y side: f = 24", 200, 150, 5000, 1, {12, 6, 3}},
      {"a point outside the grid wraps into it", 200 + 2048, 150 - 2048, 100, 1, {96, 48, 24}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shade_at(c.x, c.y, c.distance, c.side), c.expected) << c.what;
  }
  // The worked sample's white texel.
  shade_point(200, 150, 100, 1);
  EXPECT_EQ(apply_shade(0xFFFFFF), 0x5F2F17u);
}

TEST_F(ShadingTest, FlatLightLeavesEveryTexelAlone) {
  lights.light_mode = LIGHT_MODE_FLAT;
  lights.lightmap[0] = 0;
  lights.light_slots[1] = LightSource{20, 20, 500, 255, 255, LIGHT_DYNAMIC, LIGHT_ON, 0xFF, 0, 0};
  EXPECT_EQ(shade_at(20, 20, 5000, 1), (Shade{256, 256, 256}));
  EXPECT_EQ(apply_shade(0x00C08040), 0xC08040u);
}

// Light sources in light mode 2 at (1000, 1000), in cell (15, 15) whose Lightmap is black:
// a light of radius 200 and current_intensity 255 at distance 100 gives 127 of its colour.
TEST_F(ShadingTest, LightSourcesAddInLightModeTwoOnly) {
  lights.lightmap[15 * 32 + 15] = 0;
  auto lamp = [](int32_t type, int32_t flags, int32_t color) {
    return LightSource{1100, 1000, 200, 255, 255, type, flags, color, 0, 0};
  };
  struct Case {
    const char* what;
    int32_t mode;
    LightSource lights[2];
    Shade expected;
  };
  const LightSource off{};
  // clang-format off
  const Case cases[] = {
      {"a dynamic light", 2, {lamp(LIGHT_DYNAMIC, LIGHT_ON, 0xFF8040), off}, {127, 63, 31}},
      {"a pulsing light adds like any other", 2, {lamp(LIGHT_PULSING, LIGHT_ON, 0xFFFFFF), off},
       {127, 127, 127}},
      {"the same in light mode 1: nothing", 1, {lamp(LIGHT_DYNAMIC, LIGHT_ON, 0xFF8040), off},
       {0, 0, 0}},
      {"a static light is in the Lightmap already", 2,
       {lamp(LIGHT_STATIC, LIGHT_ON, 0xFFFFFF), off}, {0, 0, 0}},
      {"a slot without LIGHT_ON", 2, {lamp(LIGHT_DYNAMIC, LIGHT_SHADOWS, 0xFFFFFF), off},
       {0, 0, 0}},
      {"two lights add", 2,
       {lamp(LIGHT_DYNAMIC, LIGHT_ON, 0xFF0000), lamp(LIGHT_DYNAMIC, LIGHT_ON, 0x00FF00)},
       {127, 127, 0}},
      {"adding past 256 stops at 256", 2,
       {lamp(LIGHT_DYNAMIC, LIGHT_ON, 0xFFFFFF), lamp(LIGHT_DYNAMIC, LIGHT_ON, 0xFFFFFF)},
       {254, 254, 254}},
  };
  // clang-format on
  for (const Case& c : cases) {
    lights.light_mode = c.mode;
    lights.light_slots[1] = c.lights[0];
    lights.light_slots[MUZZLE_FLASH_SLOT] = c.lights[1];
    EXPECT_EQ(shade_at(1000, 1000, 0, 0), c.expected) << c.what;
  }

  // Lights past 256 leave texels unchanged: nothing is brighter than its texel.
  lights.lightmap[15 * 32 + 15] = 0xFFFFFF;
  shade_point(1000, 1000, 0, 0);
  EXPECT_EQ(apply_shade(0xFFFFFF), 0xFFFFFFu);
  EXPECT_EQ(apply_shade(0x123456), 0x123456u);
}

// The flashlight from (1000, 1000) along +x, range 384, intensity 240, cone 45 steps (its
// half-width is fwd * 0.616, so 61 at fwd 100), over a black Lightmap.
TEST_F(ShadingTest, FlashlightLightsItsConeWhenTheLineIsClear) {
  for (uint32_t& cell : lights.lightmap) cell = 0;
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  player.x = 1000;
  player.y = 1000;
  player.angle = 0;
  set_tile(17, 12, 3);  // x 1088..1151, y 768..831
  struct Case {
    const char* what;
    int32_t on;
    int32_t x, y;
    uint32_t white;
  };
  const Case cases[] = {
      {"on the axis: (384 - 100) * 240 / 384", 1, 1100, 1000, 177},
      {"off the axis by 20: 173 * (61 - 20) / 61", 1, 1100, 1020, 116},
      {"to the left by 20 alike", 1, 1100, 980, 116},
      {"at the cone's edge", 1, 1100, 1061, 0},
      {"outside the cone", 1, 1100, 1070, 0},
      {"behind the player", 1, 900, 1000, 0},
      {"at the player's own position", 1, 1000, 1000, 0},
      {"at the range", 1, 1384, 1000, 0},
      {"just inside the range: 384 - 383 = 1", 1, 1383, 1000, 0},
      {"behind a wall", 1, 1120, 800, 0},
      {"switched off", 0, 1100, 1000, 0},
  };
  for (const Case& c : cases) {
    lights.flashlight_on = c.on;
    const uint32_t w = c.white;
    EXPECT_EQ(shade_at(c.x, c.y, 0, 0), (Shade{w, w, w})) << c.what;
  }
  // Turned round, the same point falls behind.
  lights.flashlight_on = 1;
  player.angle = 256;
  EXPECT_EQ(shade_at(1100, 1000, 0, 0), (Shade{0, 0, 0}));
  player.angle = 256 + 512;  // the angle is masked
  EXPECT_EQ(shade_at(900, 1000, 0, 0), (Shade{177, 177, 177}));
}

TEST_F(ShadingTest, AddLightScalesEachChannelByTheAmount) {
  shading.light_r = shading.light_g = shading.light_b = 10;
  add_light(0xFF8040, 128);  // 255 * 128 / 255, 128 * 128 / 255, 64 * 128 / 255
  EXPECT_EQ(shading.light_r, 10u + 128);
  EXPECT_EQ(shading.light_g, 10u + 64);
  EXPECT_EQ(shading.light_b, 10u + 32);
  add_light(0xFFFFFF, 255);
  EXPECT_EQ(shading.light_r, 10u + 128 + 255);
}

// The wall's sample lies one map unit in front of the face, in the open cell the ray came
// from: each neighbour cell of the wall (4, 4) has a Lightmap red of its own. A face seen
// along y (side 1) takes three quarters: 96 * 192 >> 8 = 72, 112 * 192 >> 8 = 84.
TEST_F(ShadingTest, WallSampleTakesTheCellInFrontOfTheFace) {
  lights.light_mode = LIGHT_MODE_LIGHTMAP;
  lights.lightmap[4 * 32 + 3] = 0x400000;  // west of the wall
  lights.lightmap[4 * 32 + 5] = 0x500000;  // east
  lights.lightmap[3 * 32 + 4] = 0x600000;  // north
  lights.lightmap[5 * 32 + 4] = 0x700000;  // south
  lights.lightmap[4 * 32 + 4] = 0xFF0000;  // the wall's own cell: never sampled
  struct Case {
    const char* what;
    int32_t side, step_x, step_y;
    uint32_t red;
  };
  const Case cases[] = {
      {"seen from the west", 0, 1, 1, 64},
      {"seen from the east", 0, -1, 1, 80},
      {"seen from the north", 1, 1, 1, 72},
      {"seen from the south", 1, 1, -1, 84},
  };
  // A ray from (224, 288) along +x reaches x = 256 at raw 8192 (32 map units).
  player.x = 224;
  player.y = 288;
  for (const Case& c : cases) {
    shade_wall(4, 4, c.side, c.step_x, c.step_y, 8192, 32, 65536, 0);
    EXPECT_EQ(shading.shade_r, c.red) << c.what;
  }
}

// A coordinate for the random light tests: one in `kinds` at the ends of the 32-bit range or
// far outside the grid, about half of the rest anywhere in and just around the grid, and
// the others on a grid line or one map unit either side of it.
int32_t random_coordinate(std::mt19937& random, uint32_t kinds) {
  const int32_t far[] = {INT32_MIN, INT32_MIN + 1, -70000, 70000, INT32_MAX - 1, INT32_MAX};
  const uint32_t kind = random() % kinds;
  if (kind == 0) return far[random() % 6];
  const int32_t p = static_cast<int32_t>(random() % 2300) - 120;
  return kind < kinds / 2 ? p : (p / 64) * 64 + static_cast<int32_t>(random() % 3) - 1;
}

// Inside a frame light mode 2 lists the lights once, tests their reach four at a time and
// may answer a light's line from the frame's table of blocking cells: every sample must
// shade as it does outside a frame. Random maps, lights of every kind (off, static, no
// reach, shadowed or not, placed anywhere) and sample points near grid lines, outside the
// grid and at the ends of the 32-bit range.
TEST_F(ShadingTest, LightModeTwoShadesTheSameInsideAFrame) {
  std::mt19937 random(7031);
  auto coordinate = [&random]() { return random_coordinate(random, 10); };
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  for (int32_t map = 0; map < 30; ++map) {
    for (uint8_t& cell : world.tiles) cell = random() % 100 < 12 ? 1 : 0;
    for (int32_t slot = 1; slot < LIGHT_SLOTS; ++slot) {
      const int32_t types[] = {LIGHT_STATIC, LIGHT_DYNAMIC, LIGHT_FADING, LIGHT_PULSING};
      const int32_t radius = random() % 8 == 0 ? 0 : static_cast<int32_t>(random() % 700);
      const int32_t flags = static_cast<int32_t>(random() % 8);  // on, shadows, flicker
      const int32_t intensity = static_cast<int32_t>(random() % 256);
      lights.light_slots[slot] = LightSource{coordinate(),
                                             coordinate(),
                                             radius,
                                             intensity,
                                             intensity,
                                             types[random() % 4],
                                             flags,
                                             static_cast<int32_t>(random() & 0xFFFFFF),
                                             0,
                                             0};
    }
    player.x = static_cast<int32_t>(random() % 2048);
    player.y = static_cast<int32_t>(random() % 2048);
    player.angle = static_cast<int32_t>(random() % 512);
    lights.flashlight_on = static_cast<int32_t>(random() % 2);
    for (int32_t n = 0; n < 200; ++n) {
      const int32_t x = coordinate(), y = coordinate();
      const int32_t distance = static_cast<int32_t>(random() % 900);
      const int32_t side = static_cast<int32_t>(random() % 2);
      const Shade outside = shade_at(x, y, distance, side);
      begin_shading_frame();
      const Shade inside = shade_at(x, y, distance, side);
      end_shading_frame();
      ASSERT_EQ(inside, outside) << "map " << map << ", sample (" << x << ", " << y << ")";
    }
  }
}

// Inside a frame the wall columns of one face share the list of lights that may reach the
// face, a shadowed light's line to a wall sample is kept across columns and frames while
// the light stands still and the tile map is the same, and a sample at the point, distance
// and side of the one before takes its shade. Every wall sample must shade as the plain
// per-column path shades it outside a frame: frames of random maps (a tile changed between
// some of them), lights that stay, move, grow or go out between frames, runs of columns on
// one face with samples along it, some at the point of the one before (at its distance or
// another), a few straying past its ends, and faces, lights and the player at the extremes
// of the grid and of the 32-bit range.
TEST_F(ShadingTest, LightModeTwoPerFaceShadesAsPerColumnAcrossFrames) {
  std::mt19937 random(5113);
  auto coordinate = [&random]() { return random_coordinate(random, 12); };
  // Mostly lights of a level's ranges, now and then a radius or an intensity past them (a
  // preview request or a test can set any), which the light sums four at a time leave to
  // the one-by-one path.
  auto new_light = [&]() {
    const int32_t types[] = {LIGHT_STATIC, LIGHT_DYNAMIC, LIGHT_FADING, LIGHT_PULSING};
    int32_t radius = random() % 8 == 0 ? 0 : static_cast<int32_t>(random() % 700);
    if (random() % 40 == 0) radius = 32000 + static_cast<int32_t>(random() % 70000);
    int32_t intensity = static_cast<int32_t>(random() % 256);
    if (random() % 60 == 0)
      intensity = random() % 2 == 0 ? 256 + static_cast<int32_t>(random() % 200) : -1;
    return LightSource{coordinate(),
                       coordinate(),
                       radius,
                       intensity,
                       intensity,
                       types[random() % 4],
                       static_cast<int32_t>(random() % 8),
                       static_cast<int32_t>(random() & 0xFFFFFFFF),
                       0,
                       0};
  };
  struct Sample {
    int32_t cell_x, cell_y, side, step_x, step_y, raw, depth;
    Fixed16 dir_x, dir_y;
  };
  // A wall sample by its face and its place along the face from the face's cell corner
  // (0..63 on the face's stretch, a few past its ends).
  struct Point {
    int32_t cell_x, cell_y, side, step_x, step_y, along, depth;
    Fixed16 across_dir;
  };
  auto new_point = [&]() {
    Point p{};
    const bool extreme = random() % 20 == 0;
    p.cell_x = extreme ? coordinate() : static_cast<int32_t>(random() % 34) - 1;
    p.cell_y = extreme ? coordinate() : static_cast<int32_t>(random() % 34) - 1;
    p.side = static_cast<int32_t>(random() % 2);
    p.step_x = random() % 2 == 0 ? 1 : -1;
    p.step_y = random() % 2 == 0 ? 1 : -1;
    p.along = static_cast<int32_t>(random() % 64);
    p.depth = static_cast<int32_t>(random() % 900);
    p.across_dir = static_cast<Fixed16>(random() % 131073) - 65536;
    return p;
  };
  // With the direction along the face 1.0, the sample lies raw / 256 from the player along
  // it.
  auto sample_of = [](const Point& p) {
    Sample s{p.cell_x, p.cell_y, p.side, p.step_x, p.step_y, 0, p.depth, 65536, 65536};
    const int32_t cell_along = p.side == 0 ? p.cell_y : p.cell_x;
    const int32_t from = p.side == 0 ? player.y : player.x;
    s.raw = wrap_mul(wrap_sub(wrap_add(wrap_mul(cell_along, 64), p.along), from), 256);
    (p.side == 0 ? s.dir_x : s.dir_y) = p.across_dir;
    return s;
  };
  std::vector<Point> points;
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  for (uint32_t& cell : lights.lightmap) cell = 0;  // so that only the lights light anything
  int32_t shaded_by_lights = 0;
  for (int32_t map = 0; map < 12; ++map) {
    for (uint8_t& cell : world.tiles) cell = random() % 100 < 15 ? 1 : random() % 100 < 3 ? 6 : 0;
    for (int32_t slot = 1; slot < LIGHT_SLOTS; ++slot) lights.light_slots[slot] = new_light();
    for (int32_t frame = 0; frame < 6; ++frame) {
      if (frame > 0 && random() % 2 == 0) {  // doors opened and closed, walls written
        for (int32_t n = 0; n < 40; ++n) {
          uint8_t& cell = world.tiles[random() % MAP_CELLS];
          cell = cell == 0 ? 1 : 0;
        }
      }
      for (int32_t slot = 1; slot < LIGHT_SLOTS; ++slot) {
        LightSource& light = lights.light_slots[slot];
        const uint32_t change = random() % 6;
        if (change == 0) light = new_light();
        // Moved a little, wrapping at the ends of the range as the engine's sums do.
        if (change == 1) light.x = wrap_add(light.x, static_cast<int32_t>(random() % 3) - 1);
        if (change == 1 && random() % 2 == 0) {
          light.y = wrap_add(light.y, static_cast<int32_t>(random() % 300) - 150);
        }
        if (change == 2) light.radius = static_cast<int32_t>(random() % 900);
      }
      player.x = random() % 10 == 0 ? coordinate() : static_cast<int32_t>(random() % 2048);
      player.y = random() % 10 == 0 ? coordinate() : static_cast<int32_t>(random() % 2048);
      player.angle = static_cast<int32_t>(random() % 512);
      lights.flashlight_on = static_cast<int32_t>(random() % 2);
      view_settings.fewer_flashes =
          static_cast<int32_t>(random() % 2);  // the muzzle flash's quarter

      // Most of the faces and points of the frame before come again, as they do while
      // the player walks, so that lines kept in one frame are asked again in the next.
      if (frame == 0) points.clear();
      for (Point& p : points) {
        if (random() % 5 == 0) p = new_point();
      }
      while (points.size() < 400) {
        const Point face = new_point();
        const int32_t run = 1 + static_cast<int32_t>(random() % 24);
        for (int32_t n = 0; n < run; ++n) {
          Point p = face;
          const int32_t stray = random() % 8 == 0 ? static_cast<int32_t>(random() % 200) - 100 : 0;
          p.along = static_cast<int32_t>(random() % 64) + stray;
          // Neighbouring columns of a near face sample one point again, at times at another
          // distance.
          if (n > 0 && random() % 3 == 0) {
            p = points.back();
            if (random() % 2 == 0) p.depth = static_cast<int32_t>(random() % 900);
          }
          points.push_back(p);
        }
      }
      std::vector<Sample> samples;
      for (const Point& p : points) samples.push_back(sample_of(p));
      std::vector<Shade> outside;
      for (const Sample& s : samples) {
        shade_wall(s.cell_x, s.cell_y, s.side, s.step_x, s.step_y, s.raw, s.depth, s.dir_x, s.dir_y);
        outside.push_back({shading.shade_r, shading.shade_g, shading.shade_b});
      }
      begin_shading_frame();
      for (size_t n = 0; n < samples.size(); ++n) {
        const Sample& s = samples[n];
        shade_wall(s.cell_x, s.cell_y, s.side, s.step_x, s.step_y, s.raw, s.depth, s.dir_x, s.dir_y);
        const Shade inside{shading.shade_r, shading.shade_g, shading.shade_b};
        shaded_by_lights += inside.r + inside.g + inside.b > 0;
        ASSERT_EQ(inside, outside[n]) << "map " << map << ", frame " << frame << ", sample " << n
                                      << ": cell (" << s.cell_x << ", " << s.cell_y << "), side "
                                      << s.side << ", raw " << s.raw;
      }
      end_shading_frame();
    }
  }
  EXPECT_GT(shaded_by_lights, 1000);  // the lights reach many of the samples
}

// A light whose line to the whole cell in front of a face is clear lights the face's
// samples in that cell without asking their lines, but a sample that strays past the end
// of the face into the next cell is still asked: here the light at (32, 350) sees the front
// cell (4, 5) of the west face of wall (5, 5) across open cells, while its lines to the
// samples 10..16 into cell (4, 6) reach row 6 left of x 256 and enter the wall (3, 6).
TEST_F(ShadingTest, ALightClearToTheFrontCellStillAsksTheLinesOfSamplesPastIt) {
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  for (uint32_t& cell : lights.lightmap) cell = 0;
  set_tile(5, 5, 1);
  set_tile(3, 6, 1);
  lights.light_slots[1] =
      LightSource{32, 350, 600, 200, 200, LIGHT_DYNAMIC, LIGHT_ON | LIGHT_SHADOWS, 0xFFFFFF, 0, 0};
  player.x = 100;
  player.y = 100;
  struct Seen {
    int32_t y;
    bool lit;
  };
  // The samples lie at x 319, one map unit in front of the face.
  const Seen cases[] = {{330, true}, {383, true},  {384, true}, {385, true},
                        {393, true}, {394, false}, {400, false}};
  for (int32_t frame = 0; frame < 2; ++frame) {
    for (const Seen& c : cases) {
      const int32_t raw = (c.y - player.y) * 256;
      shade_wall(5, 5, 0, 1, 1, raw, 100, 65536, 65536);
      const Shade outside{shading.shade_r, shading.shade_g, shading.shade_b};
      EXPECT_EQ(outside.r > 0, c.lit) << c.y;
      begin_shading_frame();
      shade_wall(5, 5, 0, 1, 1, 0, 100, 65536, 65536);  // the face's first sample, at y 100
      shade_wall(5, 5, 0, 1, 1, raw, 100, 65536, 65536);
      const Shade inside{shading.shade_r, shading.shade_g, shading.shade_b};
      end_shading_frame();
      EXPECT_EQ(inside, outside) << "frame " << frame << ", y " << c.y;
    }
  }
}

// Within a frame a wall sample at the point, distance and side of the one before takes its
// shade; a new frame shades it anew, here after its light went out.
TEST_F(ShadingTest, TheSampleBeforeIsNotKeptIntoTheNextFrame) {
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  lights.flashlight_on = 0;
  for (uint32_t& cell : lights.lightmap) cell = 0;
  set_tile(5, 5, 1);
  lights.light_slots[1] =
      LightSource{300, 330, 200, 200, 200, LIGHT_DYNAMIC, LIGHT_ON, 0xFFFFFF, 0, 0};
  player.x = 100;
  player.y = 100;
  const int32_t raw = (330 - player.y) * 256;  // the sample at (319, 330), 19 from the light
  uint32_t red[2][2];
  for (int32_t frame = 0; frame < 2; ++frame) {
    begin_shading_frame();
    for (uint32_t& r : red[frame]) {
      shade_wall(5, 5, 0, 1, 1, raw, 100, 65536, 65536);
      r = shading.shade_r;
    }
    end_shading_frame();
    lights.light_slots[1].flags = 0;
  }
  EXPECT_EQ(red[0][0], 181u);  // (200 - 19) * 200 / 200
  EXPECT_EQ(red[0][1], 181u);
  EXPECT_EQ(red[1][0], 0u);
  EXPECT_EQ(red[1][1], 0u);
}

// Each channel by its own multiplier; the top byte of the texel is dropped.
TEST_F(ShadingTest, ApplyShadeMultipliesEachChannel) {
  struct Case {
    uint32_t r, g, b, texel, expected;
  };
  // clang-format off
  const Case cases[] = {
      {256, 256, 256, 0xAB123456, 0x123456},
      {128, 256, 0, 0x00FFFFFF, 0x7FFF00},
      {0, 0, 256, 0x00FF80FF, 0x0000FF},
      {255, 1, 100, 0x00FFFFFF, 0xFE0063},
      {96, 48, 24, 0x00808080, 0x30180C},
  };
  // clang-format on
  for (const Case& c : cases) {
    shading.shade_r = c.r;
    shading.shade_g = c.g;
    shading.shade_b = c.b;
    EXPECT_EQ(apply_shade(c.texel), c.expected) << std::hex << c.texel;
  }
}

}  // namespace
