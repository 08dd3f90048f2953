// Light animation, the weapon flash presets, and the light queries: distance falloff and
// the cell walk that decides whether walls block a light.
#include "lighting/light_sources.h"

#include <cstring>

#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "state/tile_map.h"

LightLineCache light_line_cache;

namespace {

// The flicker offset of slot s: -7..+8 from a linear congruential step on the clock, so
// it holds for four frames and differs between slots. Unsigned 32-bit arithmetic.
int32_t flicker_offset(uint32_t clock, int32_t slot) {
  const uint32_t mixed = (clock >> 2) * 1103515245u + static_cast<uint32_t>(slot) * 12345u;
  return static_cast<int32_t>((mixed >> 16) & 15) - 7;
}

// v times a factor of 0.5..1.0 (Fixed17) that follows the sine, one swing every 128
// frames; the slot number shifts the phase so lights of one level do not pulse together.
int32_t pulse(int32_t v, uint32_t clock, int32_t slot) {
  const int32_t phase =
      static_cast<int32_t>((clock * 4 + static_cast<uint32_t>(slot)) & ANGLE_MASK);
  const int32_t factor = (sin_table[phase] >> 1) + 98304;
  return wrap_mul(v, factor) >> 17;
}

void fill_flash(int32_t slot, int32_t x, int32_t y, int32_t radius, int32_t intensity,
                int32_t decay, int32_t color) {
  LightSource& light = lights.light_slots[slot];
  light.x = x;
  light.y = y;
  light.radius = radius;
  light.intensity = intensity;
  light.current_intensity = intensity;
  light.type = LIGHT_FADING;
  light.flags = LIGHT_ON | LIGHT_SHADOWS;
  light.color = color;
  light.decay = decay;
  // reserved keeps what it held.
}

constexpr uint32_t MAP_EXTENT = MAP_SIZE * CELL_SIZE;  // 2048: the first position outside
constexpr uint32_t NEVER = 0x3FFFFFFF;  // the crossing product of an axis not moved along

// 1 when no cell in the box of cells from (ax, ay) to (bx, by), corners included, blocks
// light.
int32_t box_passes_light(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  const int32_t x0 = ax < bx ? ax : bx;
  const int32_t x1 = (ax < bx ? bx : ax) + 1;
  const int32_t y0 = ay < by ? ay : by;
  const int32_t y1 = (ay < by ? by : ay) + 1;
  const auto& before = light_line_cache.blocked_before;
  return before[y1][x1] - before[y0][x1] - before[y1][x0] + before[y0][x0] == 0;
}

}  // namespace

void animate_lights() {
  lights.light_clock += 1;
  const uint32_t clock = lights.light_clock;
  for (int32_t s = FIRST_LIGHT_SLOT; s < LIGHT_SLOTS; ++s) {
    LightSource& light = lights.light_slots[s];
    if ((light.flags & LIGHT_ON) == 0) continue;
    if (light.type == LIGHT_FADING) {
      const int32_t v = wrap_sub(light.current_intensity, light.decay);
      if (v > 0) {
        light.current_intensity = v;
      } else {
        light.current_intensity = 0;
        light.flags = 0;
      }
      continue;
    }
    int32_t v = light.intensity;
    if (light.type != LIGHT_STATIC) {
      if (light.type == LIGHT_PULSING) v = pulse(v, clock, s);
      if ((light.flags & LIGHT_FLICKER) != 0) {
        v = wrap_add(v, flicker_offset(clock, s));
        v = v < 0 ? 0 : v > 255 ? 255 : v;
      }
    }
    light.current_intensity = v;
  }
}

void light_muzzle_flash(int32_t x, int32_t y) {
  fill_flash(MUZZLE_FLASH_SLOT, x, y, 350, 240, 60, 0xFFFFEE);
}

void light_explosion(int32_t x, int32_t y) {
  fill_flash(EXPLOSION_SLOT, x, y, 450, 255, 12, 0xFFAA33);
}

void begin_light_frame() {
  LightLineCache& cache = light_line_cache;
  if (cache.tiles_known == 0 || std::memcmp(cache.tiles, world.tiles, sizeof cache.tiles) != 0) {
    auto& before = cache.blocked_before;
    for (int32_t y = 0; y < MAP_SIZE; ++y) {
      int32_t row = 0;  // blocking cells of row y in columns <= x
      for (int32_t x = 0; x < MAP_SIZE; ++x) {
        row += 1 - code_passes_light(world.tiles[y * MAP_SIZE + x]);
        before[y + 1][x + 1] = static_cast<uint16_t>(before[y][x + 1] + row);
      }
    }
    std::memcpy(cache.tiles, world.tiles, sizeof cache.tiles);
    cache.tiles_known = 1;
    for (LightLineCache::Source& source : cache.sources) source.epoch += 1;
  }
  // The light state keeps the table too, as it always has (a save game holds it).
  std::memcpy(lights.frame.blocked_before, cache.blocked_before, sizeof cache.blocked_before);
  lights.frame.active = 1;
}

void end_light_frame() { lights.frame.active = 0; }

// A wall's sample point lies one map unit in front of its face, at 1 or 63 into its cell
// across the face.
int32_t light_sample_point(int32_t x, int32_t y) {
  if (static_cast<uint32_t>(x) >= MAP_EXTENT || static_cast<uint32_t>(y) >= MAP_EXTENT) return -1;
  const int32_t across_x = x & (CELL_SIZE - 1);
  if (across_x == 1 || across_x == CELL_SIZE - 1) {
    const int32_t line = cell_of(x) * 2 + (across_x == 1 ? 0 : 1);
    return line * static_cast<int32_t>(MAP_EXTENT) + y;
  }
  const int32_t across_y = y & (CELL_SIZE - 1);
  if (across_y == 1 || across_y == CELL_SIZE - 1) {
    const int32_t line = cell_of(y) * 2 + (across_y == 1 ? 0 : 1);
    return SAMPLE_LINE_POINTS / 2 + line * static_cast<int32_t>(MAP_EXTENT) + x;
  }
  return -1;
}

uint32_t light_line_epoch(int32_t slot, int32_t x0, int32_t y0) {
  LightLineCache::Source& source = light_line_cache.sources[slot];
  if (source.epoch == 0 || source.x != x0 || source.y != y0) {
    source.x = x0;
    source.y = y0;
    source.epoch += 1;
  }
  return source.epoch;
}

int32_t light_line_seen(int32_t slot, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t point) {
  LightLineCache& cache = light_line_cache;
  LightLineCache::Source& source = cache.sources[slot];
  light_line_epoch(slot, x0, y0);
  if (point < 0) return light_visible(x0, y0, x1, y1);
  LightLineCache::Answers& answers = cache.answers[slot][point >> 5];
  const uint32_t bit = 1u << (point & 31);
  if (answers.epoch != source.epoch) {
    answers.epoch = source.epoch;
    answers.known = 0;
    answers.seen = 0;
  } else if ((answers.known & bit) != 0) {
    return (answers.seen & bit) != 0;
  }
  const int32_t seen = light_visible(x0, y0, x1, y1);
  answers.known |= bit;
  if (seen != 0) answers.seen |= bit;
  return seen;
}

// The walk visits the cells the segment enters, in order. It compares, for the next
// vertical and the next horizontal grid line, how far along the segment they lie:
// a = ex * ddy against b = ey * ddx, ex and ey being the distances to those lines. Each
// step moves one line on, so the products grow by 64 * ddy or 64 * ddx, added instead of
// multiplied (the same 32-bit values).
//
// The walk only ever moves towards the target (sx, sy fixed), so it stays inside the box
// of the start and target cells, both inside the grid: cells are read by index without a
// bounds test. A step that would leave the box has passed the target column or row for
// good (a segment ending exactly on a grid corner can do that); from there no cell can be
// the target, the walk could only end blocked, and the answer is false at once. So at
// most 62 steps are taken, within the bound of 65.
//
// When the target lies inside its cell, off every grid line, and no cell of the box between
// the start and target cells blocks light, the walk cannot fail: each line it crosses lies
// strictly before the target, so it never steps past the target's column or row, each cell
// it enters (and both cells beside a corner) lies in the box, and it ends on the target.
// Within a light frame that box is looked up instead. A target on a grid line is always
// walked: there the walk can pass the target's row at a corner and answer false.
namespace {

int32_t walk_light_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace

int32_t light_visible(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (static_cast<uint32_t>(x0) >= MAP_EXTENT || static_cast<uint32_t>(y0) >= MAP_EXTENT ||
      static_cast<uint32_t>(x1) >= MAP_EXTENT || static_cast<uint32_t>(y1) >= MAP_EXTENT) {
    return 0;
  }
  if (lights.frame.active != 0 && (x1 & (CELL_SIZE - 1)) != 0 && (y1 & (CELL_SIZE - 1)) != 0 &&
      box_passes_light(cell_of(x0), cell_of(y0), cell_of(x1), cell_of(y1))) {
    return 1;
  }
  return walk_light_line(x0, y0, x1, y1);
}

int32_t light_reaches_cell(int32_t x0, int32_t y0, int32_t cell_x, int32_t cell_y) {
  if (lights.frame.active == 0) return 0;
  if (static_cast<uint32_t>(x0) >= MAP_EXTENT || static_cast<uint32_t>(y0) >= MAP_EXTENT ||
      static_cast<uint32_t>(cell_x) >= static_cast<uint32_t>(MAP_SIZE) ||
      static_cast<uint32_t>(cell_y) >= static_cast<uint32_t>(MAP_SIZE)) {
    return 0;
  }
  return box_passes_light(cell_of(x0), cell_of(y0), cell_x, cell_y);
}

namespace {

// Both points lie inside the grid.
int32_t walk_light_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t cx = cell_of(x0);
  const int32_t cy = cell_of(y0);
  const int32_t tx = cell_of(x1);
  const int32_t ty = cell_of(y1);
  const int32_t sx = x1 >= x0 ? 1 : -1;
  const int32_t sy = y1 >= y0 ? MAP_SIZE : -MAP_SIZE;  // as a step of the cell index
  const uint32_t ddx = abs_u32(x1 - x0);
  const uint32_t ddy = abs_u32(y1 - y0);
  const uint32_t ex = static_cast<uint32_t>(sx > 0 ? cx * 64 + 64 - x0 : x0 - cx * 64);
  const uint32_t ey = static_cast<uint32_t>(sy > 0 ? cy * 64 + 64 - y0 : y0 - cy * 64);
  uint32_t a = ddx != 0 ? ex * ddy : NEVER;
  uint32_t b = ddy != 0 ? ey * ddx : NEVER;
  const uint32_t a_step = ddx != 0 ? 64 * ddy : 0;
  const uint32_t b_step = ddy != 0 ? 64 * ddx : 0;
  uint32_t x_left = abs_u32(tx - cx);  // steps to the target column and row
  uint32_t y_left = abs_u32(ty - cy);
  int32_t cell = cy * MAP_SIZE + cx;
  const int32_t target = ty * MAP_SIZE + tx;
  const uint8_t* tiles = world.tiles;
  for (;;) {
    if (cell == target) return code_passes_light(tiles[cell]);
    if (a < b) {
      if (x_left == 0) return 0;
      --x_left;
      cell += sx;
      a += a_step;
    } else if (a > b) {
      if (y_left == 0) return 0;
      --y_left;
      cell += sy;
      b += b_step;
    } else {
      // Through a grid corner: light squeezes past only when both cells beside it are open.
      if (x_left == 0 || y_left == 0) return 0;
      if (!code_passes_light(tiles[cell + sx]) || !code_passes_light(tiles[cell + sy])) return 0;
      --x_left;
      --y_left;
      cell += sx + sy;
      a += a_step;
      b += b_step;
    }
    if (!code_passes_light(tiles[cell])) return 0;
  }
}

}  // namespace
