// Light sources: one animation step for every type, the weapon flash presets frame by
// frame, the falloff of light_at, and the light walk of light_visible (cells, corners,
// the grid's edge, and a literal walk over random maps as a second opinion, also for the
// answers a light frame gives without walking).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "lighting/light_install.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "state/tile_map.h"
#include "state/world_state.h"
#include "support/engine_reset.h"

namespace {

class LightSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
  }
  void TearDown() override { reset_engine_for_test(); }
};

LightSource make_light(int32_t type, int32_t flags, int32_t intensity, int32_t current = 0,
                       int32_t decay = 0) {
  return LightSource{1000, 1000, 300, intensity, current, type, flags, 0xFFFFFF, decay, 0};
}

constexpr int32_t ON = LIGHT_ON;
constexpr int32_t FLICKERING = LIGHT_ON | LIGHT_FLICKER;

// One step, with the clock reaching `clock`: current_intensity and flags afterwards.
// Flicker offsets of slot 1 are -7 for clocks 0..3, -1 for 4..7, +5 for 8..11, -4 for
// 12..15, +8 for 20..23 and -5 for 32..35; slot 14 gets +8 for 8..11.
TEST_F(LightSourcesTest, AnimationStepForEveryType) {
  struct Case {
    const char* what;
    int32_t slot;
    LightSource light;
    uint32_t clock;
    int32_t current;
    int32_t flags;
  };
  // clang-format off
  const Case cases[] = {
      {"steady dynamic takes its intensity", 1, make_light(LIGHT_DYNAMIC, ON, 123), 8, 123, ON},
      {"flicker at 8, slot 1: +5", 1, make_light(LIGHT_DYNAMIC, FLICKERING, 100), 8, 105,
       FLICKERING},
      {"flicker at 11, slot 1: still +5", 1, make_light(LIGHT_DYNAMIC, FLICKERING, 100), 11, 105,
       FLICKERING},
      {"flicker at 12, slot 1: -4", 1, make_light(LIGHT_DYNAMIC, FLICKERING, 100), 12, 96,
       FLICKERING},
      {"flicker at 8, slot 14: +8", 14, make_light(LIGHT_DYNAMIC, FLICKERING, 100), 8, 108,
       FLICKERING},
      {"flicker never below 0", 1, make_light(LIGHT_DYNAMIC, FLICKERING, 3), 1, 0, FLICKERING},
      {"flicker never above 255", 1, make_light(LIGHT_DYNAMIC, FLICKERING, 250), 20, 255,
       FLICKERING},
      {"a static light never flickers", 1, make_light(LIGHT_STATIC, FLICKERING, 100, 7), 8, 100,
       FLICKERING},
      {"pulse at 32, slot 1", 1, make_light(LIGHT_PULSING, ON, 200), 32, 199, ON},
      {"pulse at 96, slot 1", 1, make_light(LIGHT_PULSING, ON, 200), 96, 100, ON},
      {"pulse and flicker at 32, slot 1", 1, make_light(LIGHT_PULSING, FLICKERING, 200), 32, 194,
       FLICKERING},
      {"fading down by its decay", 14, make_light(LIGHT_FADING, 3, 240, 61, 60), 5, 1, 3},
      {"fading to its decay goes out", 15, make_light(LIGHT_FADING, 3, 240, 60, 60), 5, 0, 0},
      {"a slot without LIGHT_ON is left alone", 1,
       make_light(LIGHT_DYNAMIC, LIGHT_FLICKER, 100, 77), 8, 77, LIGHT_FLICKER},
  };
  // clang-format on
  for (const Case& c : cases) {
    reset_lights();
    lights.light_slots[c.slot] = c.light;
    lights.light_clock = c.clock - 1;
    animate_lights();
    EXPECT_EQ(lights.light_clock, c.clock) << c.what;
    EXPECT_EQ(lights.light_slots[c.slot].current_intensity, c.current) << c.what;
    EXPECT_EQ(lights.light_slots[c.slot].flags, c.flags) << c.what;
  }

  // Slot 0 holds no light, even when something has written one there.
  reset_lights();
  lights.light_slots[0] = make_light(LIGHT_DYNAMIC, ON, 200, 5);
  animate_lights();
  EXPECT_EQ(lights.light_slots[0].current_intensity, 5);
}

// Fired before the step of the same frame, as the weapons do.
TEST_F(LightSourcesTest, FlashPresetsFadeFrameByFrame) {
  struct Case {
    const char* what;
    void (*fire)(int32_t, int32_t);
    int32_t slot, radius, intensity, decay, color;
    int32_t frames;  // frames lit
  };
  const Case cases[] = {
      {"muzzle flash", light_muzzle_flash, 14, 350, 240, 60, 0xFFFFEE, 3},
      {"explosion", light_explosion, 15, 450, 255, 12, 0xFFAA33, 21},
  };
  for (const Case& c : cases) {
    reset_lights();
    lights.light_slots[c.slot].reserved = 0x5A5A;
    c.fire(300, 400);
    const LightSource& light = lights.light_slots[c.slot];
    EXPECT_EQ(light.x, 300) << c.what;
    EXPECT_EQ(light.y, 400) << c.what;
    EXPECT_EQ(light.radius, c.radius) << c.what;
    EXPECT_EQ(light.intensity, c.intensity) << c.what;
    EXPECT_EQ(light.current_intensity, c.intensity) << c.what;
    EXPECT_EQ(light.type, LIGHT_FADING) << c.what;
    EXPECT_EQ(light.flags, LIGHT_ON | LIGHT_SHADOWS) << c.what;
    EXPECT_EQ(light.color, c.color) << c.what;
    EXPECT_EQ(light.decay, c.decay) << c.what;
    EXPECT_EQ(light.reserved, 0x5A5A) << c.what;
    for (int32_t frame = 1; frame <= c.frames; ++frame) {
      animate_lights();
      ASSERT_EQ(light.current_intensity, c.intensity - frame * c.decay) << c.what << " " << frame;
      ASSERT_EQ(light.flags, LIGHT_ON | LIGHT_SHADOWS) << c.what << " frame " << frame;
    }
    animate_lights();
    EXPECT_EQ(light.current_intensity, 0) << c.what;
    EXPECT_EQ(light.flags, 0) << c.what;
  }

  // Firing again restarts a flash in progress; installing a level ends it at once.
  reset_lights();
  light_explosion(10, 20);
  animate_lights();
  light_explosion(30, 40);
  EXPECT_EQ(lights.light_slots[EXPLOSION_SLOT].current_intensity, 255);
  EXPECT_EQ(lights.light_slots[EXPLOSION_SLOT].x, 30);
  const LightConfig config = {2, 40, 1, 384, 240, 45, 1, 0};
  static uint32_t lightmap[MAP_CELLS] = {};
  set_lights(&config, nullptr, 0, lightmap);
  EXPECT_EQ(lights.light_slots[EXPLOSION_SLOT].flags, 0);
  EXPECT_EQ(lights.light_slots[EXPLOSION_SLOT].current_intensity, 0);
}

// Radius 100, current_intensity 200 at (1000, 1000), in an open grid with one wall cell.
TEST_F(LightSourcesTest, LightFallsOffToZeroAtItsRadius) {
  set_tile(16, 15, 3);  // x 1024..1087, y 960..1023, between the light and (1090, 990)
  struct Case {
    const char* what;
    int32_t flags;
    int32_t x, y;
    int32_t expected;
  };
  const Case cases[] = {
      {"at the light", ON, 1000, 1000, 200},
      {"exactly at the radius", ON, 1100, 1000, 0},
      {"one unit inside the radius", ON, 1000, 1099, 2},
      {"estimated distance 40 + 30 * 3 / 8 = 51", ON, 1030, 1040, 98},
      {"beyond the radius", ON, 1000, 1300, 0},
      {"behind the wall cell, unshadowed: 90 + 10 * 3 / 8 = 93", ON, 1090, 990, 14},
      {"behind the wall cell, shadowed", ON | LIGHT_SHADOWS, 1090, 990, 0},
      {"shadowed, clear line", ON | LIGHT_SHADOWS, 1030, 1040, 98},
  };
  for (const Case& c : cases) {
    const LightSource light{1000, 1000, 100, 50, 200, LIGHT_DYNAMIC, c.flags, 0xFFFFFF, 0, 0};
    EXPECT_EQ(light_at(light, c.x, c.y), c.expected) << c.what;
  }
}

constexpr int32_t centre_of(int32_t cell) { return cell * 64 + 32; }

// On an open grid with a few cells set per case. Cells are (column, row).
TEST_F(LightSourcesTest, LightWalkTestsEveryCellEnteredButTheFirst) {
  struct Cell {
    int32_t x, y, code;
  };
  struct Case {
    const char* what;
    Cell cells[2];
    int32_t x0, y0, x1, y1;
    int32_t expected;
  };
  const Cell none{0, 0, 0};
  // clang-format off
  const Case cases[] = {
      {"open line", {none, none}, centre_of(2), centre_of(2), centre_of(9), centre_of(5), 1},
      {"same open cell", {none, none}, 130, 140, 180, 150, 1},
      {"same cell, a wall: never lit", {{2, 2, 3}, none}, 130, 140, 180, 150, 0},
      {"target inside a wall", {{5, 2, 3}, none}, centre_of(2), centre_of(2), centre_of(5),
       centre_of(2), 0},
      {"the start cell is not tested", {{2, 2, 3}, none}, centre_of(2), centre_of(2),
       centre_of(5), centre_of(2), 1},
      {"a wall on the way", {{4, 2, 1}, none}, centre_of(2), centre_of(2), centre_of(6),
       centre_of(2), 0},
      {"glass blocks", {{4, 2, TILE_GLASS}, none}, centre_of(2), centre_of(2), centre_of(6),
       centre_of(2), 0},
      {"a closed door blocks", {{4, 2, TILE_DOOR_CLOSED}, none}, centre_of(2), centre_of(2),
       centre_of(6), centre_of(2), 0},
      {"an open door lets it through", {{4, 2, TILE_DOOR_OPEN}, none}, centre_of(2),
       centre_of(2), centre_of(6), centre_of(2), 1},
      {"a portal lets it through", {{4, 2, TILE_PORTAL}, none}, centre_of(2), centre_of(2),
       centre_of(6), centre_of(2), 1},
      {"through a corner, both sides open", {{2, 2, 0}, none}, 96, 96, 160, 160, 1},
      {"through a corner, one side closed", {{2, 1, 3}, none}, 96, 96, 160, 160, 0},
      {"through a corner, the other side closed", {{1, 2, 3}, none}, 96, 96, 160, 160, 0},
      {"ending on a corner from above left", {none, none}, 100, 100, 128, 128, 1},
      // From above right the corner is left and entered together: the walk goes on into
      // cell (1, 2) and never reaches the target cell (2, 2).
      {"ending on a corner from above right", {none, none}, 150, 100, 128, 128, 0},
      {"across the whole grid", {none, none}, 10, 10, 2040, 2030, 1},
      {"a start outside the grid", {none, none}, -1, 100, 200, 100, 0},
      {"a target at 2048", {none, none}, 100, 100, 2048, 100, 0},
      {"the last position inside", {none, none}, 2000, 2000, 2047, 2047, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    world = WorldState{};
    for (const Cell& cell : c.cells) set_tile(cell.x, cell.y, cell.code);
    EXPECT_EQ(light_visible(c.x0, c.y0, c.x1, c.y1), c.expected) << c.what;
  }
}

// The walk exactly as the rule reads, step by step with its 65-step bound and a bounds-
// checked cell test; the engine's walk takes shortcuts that must never change an answer.
int32_t literal_walk(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t v : {x0, y0, x1, y1}) {
    if (static_cast<uint32_t>(v) >= 2048) return 0;
  }
  int32_t cx = x0 >> 6, cy = y0 >> 6;
  const int32_t tx = x1 >> 6, ty = y1 >> 6;
  const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const uint32_t ddx = static_cast<uint32_t>(x1 >= x0 ? x1 - x0 : x0 - x1);
  const uint32_t ddy = static_cast<uint32_t>(y1 >= y0 ? y1 - y0 : y0 - y1);
  uint32_t ex = static_cast<uint32_t>(sx > 0 ? cx * 64 + 64 - x0 : x0 - cx * 64);
  uint32_t ey = static_cast<uint32_t>(sy > 0 ? cy * 64 + 64 - y0 : y0 - cy * 64);
  auto open = [](int32_t x, int32_t y) {
    if (x < 0 || x >= 32 || y < 0 || y >= 32) return false;
    const int32_t code = world.tiles[y * 32 + x];
    return code == 0 || code == 6 || code == 10;
  };
  for (int32_t n = 0; n < 65; ++n) {
    if (cx == tx && cy == ty) return open(tx, ty) ? 1 : 0;
    const uint32_t a = ddx != 0 ? ex * ddy : 0x3FFFFFFF;
    const uint32_t b = ddy != 0 ? ey * ddx : 0x3FFFFFFF;
    if (a < b) {
      cx += sx;
      ex += 64;
    } else if (a > b) {
      cy += sy;
      ey += 64;
    } else {
      if (!open(cx + sx, cy) || !open(cx, cy + sy)) return 0;
      cx += sx;
      ex += 64;
      cy += sy;
      ey += 64;
    }
    if (!open(cx, cy)) return 0;
  }
  return 0;
}

// Both ways light_visible answers: walking every line, and inside a light frame, where a
// line whose box of cells is open is answered from the frame's table.
TEST_F(LightSourcesTest, LightWalkAgreesWithTheLiteralWalkOnRandomMaps) {
  std::mt19937 random(20240521);
  // Positions near grid lines and corners are where walks go wrong, so half of them are
  // snapped to a multiple of 64 plus -1, 0 or 1; a few lie outside the grid. Half of the
  // lines are short, so that their box of cells is often open.
  auto position = [&random]() {
    const int32_t p = static_cast<int32_t>(random() % 2200) - 70;
    if (random() % 2 == 0) return p;
    return (p / 64) * 64 + static_cast<int32_t>(random() % 3) - 1;
  };
  auto near = [&random](int32_t p) {
    const int32_t q = p + static_cast<int32_t>(random() % 400) - 200;
    if (random() % 2 == 0) return q;
    return (q / 64) * 64 + static_cast<int32_t>(random() % 3) - 1;
  };
  for (const bool framed : {false, true}) {
    int32_t lit = 0;
    for (int32_t map = 0; map < 40; ++map) {
      const uint32_t density = 2 + random() % 30;  // percent of blocking cells
      for (uint8_t& cell : world.tiles) {
        const uint32_t r = random() % 100;
        cell = r < density ? static_cast<uint8_t>(1 + random() % 15) : r < density + 3 ? 6 : 0;
      }
      if (framed) begin_light_frame();
      for (int32_t n = 0; n < 500; ++n) {
        const int32_t x0 = position(), y0 = position();
        const bool short_line = n % 2 == 0;
        const int32_t x1 = short_line ? near(x0) : position();
        const int32_t y1 = short_line ? near(y0) : position();
        const int32_t expected = literal_walk(x0, y0, x1, y1);
        lit += expected;
        ASSERT_EQ(light_visible(x0, y0, x1, y1), expected)
            << (framed ? "in a light frame, " : "") << "map " << map << ": (" << x0 << ", " << y0
            << ") to (" << x1 << ", " << y1 << ")";
      }
      if (framed) end_light_frame();
    }
    EXPECT_GT(lit, 2000);  // the maps are open enough for both answers to be common
  }
}

}  // namespace
