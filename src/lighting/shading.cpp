// shade_point and its two front ends for walls and sprites: the Lightmap colour of the
// sample's cell, in light mode 2 the light sources and the flashlight on top, then the
// distance and side darkening.
#include "lighting/shading.h"

#include <bit>

#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "state/world_state.h"

ShadeState shading;

namespace {

// The distance fog: full light up to FOG_NEAR map units, then falling linearly to 32/256
// at FOG_FAR and beyond.
constexpr int32_t FOG_NEAR = 280;
constexpr int32_t FOG_FAR = 720;
constexpr uint32_t FOG_FLOOR = 32;
// A face crossed along a line y = const takes three quarters of the light.
constexpr uint32_t SIDE_FACTOR = 192;
// A wall's samples lie along its cell's stretch of the face give or take the rounding of
// the ray's hit point; a face's light list holds this far past both ends.
constexpr int32_t FACE_MARGIN = 16;

// With fewer flashes the muzzle flash lights a quarter as much.
uint32_t seen_amount(int32_t slot, uint32_t amount) {
  return slot == MUZZLE_FLASH_SLOT && view_settings.fewer_flashes != 0 ? amount >> 2 : amount;
}

// The slots of the light sources that shading adds: live, not baked into the Lightmap, and
// with a reach. Returns how many.
int32_t list_lights(int32_t* slots) {
  int32_t count = 0;
  for (int32_t s = FIRST_LIGHT_SLOT; s < LIGHT_SLOTS; ++s) {
    const LightSource& light = lights.light_slots[s];
    if ((light.flags & LIGHT_ON) != 0 && light.type != LIGHT_STATIC && light.radius > 0) {
      slots[count++] = s;
    }
  }
  return count;
}

// Within a frame: what the light of a slot gives at (x, y), d (below its radius) away, its
// line answered by light_line_seen; point is light_sample_point(x, y).
uint32_t framed_light(int32_t slot, int32_t x, int32_t y, uint32_t d, int32_t point) {
  const LightSource& light = lights.light_slots[slot];
  if ((light.flags & LIGHT_SHADOWS) != 0 &&
      !light_line_seen(slot, light.x, light.y, x, y, point)) {
    return 0;
  }
  return static_cast<uint32_t>(light_falloff(light, d));
}

// The lights of slots[0..count) one by one; the sample's point is found on the first light
// that reaches it.
void add_listed_lights(int32_t x, int32_t y, int32_t count, const int32_t* slots) {
  constexpr int32_t NO_POINT_YET = -2;
  int32_t point = NO_POINT_YET;
  for (int32_t n = 0; n < count; ++n) {
    const int32_t slot = slots[n];
    const LightSource& light = lights.light_slots[slot];
    const uint32_t d = approx_distance(wrap_sub(x, light.x), wrap_sub(y, light.y));
    if (d >= static_cast<uint32_t>(light.radius)) continue;
    if (point == NO_POINT_YET) point = light_sample_point(x, y);
    const uint32_t amount = seen_amount(slot, framed_light(slot, x, y, d, point));
    if (amount != 0) add_light(static_cast<uint32_t>(light.color), amount);
  }
}

#if defined(__SSE2__)
// Four lanes at a time: unsigned a > b (the sign bits flipped for the signed compare), a
// where mask is set else b, and the two's-complement magnitude.
__m128i greater_u32(__m128i a, __m128i b) {
  const __m128i flip = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
  return _mm_cmpgt_epi32(_mm_xor_si128(a, flip), _mm_xor_si128(b, flip));
}

__m128i select_lanes(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

__m128i magnitude(__m128i v) {
  const __m128i sign = _mm_srai_epi32(v, 31);
  return _mm_sub_epi32(_mm_xor_si128(v, sign), sign);
}

// The light sources of slots[0..count) at (x, y), whose positions and radii lie side by
// side four to a group in lane_x, lane_y and lane_radius (radius 0 past the last):
// approx_distance to four lights at once, in the same wrapping 32-bit arithmetic, and only
// the lights within reach go on to framed_light.
void add_lights_in_lanes(int32_t x, int32_t y, int32_t count, const int32_t* slots,
                         const int32_t* lane_x, const int32_t* lane_y, const int32_t* lane_radius) {
  const __m128i px = _mm_set1_epi32(x);
  const __m128i py = _mm_set1_epi32(y);
  const int32_t point = light_sample_point(x, y);
  alignas(16) uint32_t d[4];
  for (int32_t group = 0; group < count; group += 4) {
    const auto lane = [group](const int32_t* v) {
      return _mm_load_si128(reinterpret_cast<const __m128i*>(v + group));
    };
    const __m128i a = magnitude(_mm_sub_epi32(px, lane(lane_x)));
    const __m128i b = magnitude(_mm_sub_epi32(py, lane(lane_y)));
    const __m128i a_bigger = greater_u32(a, b);
    const __m128i big = select_lanes(a_bigger, a, b);
    const __m128i small = select_lanes(a_bigger, b, a);
    const __m128i small3 = _mm_add_epi32(small, _mm_add_epi32(small, small));
    const __m128i distance = _mm_add_epi32(big, _mm_srli_epi32(small3, 3));
    _mm_store_si128(reinterpret_cast<__m128i*>(d), distance);
    uint32_t reach = static_cast<uint32_t>(
        _mm_movemask_ps(_mm_castsi128_ps(greater_u32(lane(lane_radius), distance))));
    for (; reach != 0; reach &= reach - 1) {
      const int32_t k = std::countr_zero(reach);
      const int32_t slot = slots[group + k];
      const uint32_t amount = seen_amount(slot, framed_light(slot, x, y, d[k], point));
      if (amount != 0) add_light(static_cast<uint32_t>(lights.light_slots[slot].color), amount);
    }
  }
}

void add_framed_lights(int32_t x, int32_t y) {
  add_lights_in_lanes(x, y, shading.frame_light_count, shading.frame_lights, shading.frame_x,
                      shading.frame_y, shading.frame_radius);
}
#endif

// Within a frame, at a sample of the face whose lights were listed: only those lights can
// reach it.
void add_face_lights(int32_t x, int32_t y) {
#if defined(__SSE2__)
  // Four at a time pays where a face has many lights.
  if (shading.face_light_count > 4) {
    add_lights_in_lanes(x, y, shading.face_light_count, shading.face_lights, shading.face_x,
                        shading.face_y, shading.face_radius);
    return;
  }
#endif
  add_listed_lights(x, y, shading.face_light_count, shading.face_lights);
}

uint32_t distance_factor(int32_t distance) {
  if (distance <= FOG_NEAR) return 256;
  if (distance >= FOG_FAR) return FOG_FLOOR;
  return 256 - static_cast<uint32_t>(distance - FOG_NEAR) * 224 / (FOG_FAR - FOG_NEAR);
}

// White light from the player's flashlight at (x, y): strongest on the view axis and at
// the player, 0 at its range and at the edge of its cone, none behind the player.
void add_flashlight(int32_t x, int32_t y) {
  const int32_t ox = wrap_sub(x, player.x);
  const int32_t oy = wrap_sub(y, player.y);
  const uint32_t range = static_cast<uint32_t>(lights.flashlight_range);
  const uint32_t d = approx_distance(ox, oy);
  if (d >= range) return;
  uint32_t strength = (range - d) * static_cast<uint32_t>(lights.flashlight_intensity) / range;

  const int32_t a = player.angle & ANGLE_MASK;
  const int32_t fwd = wrap_add(fixed_mul(ox, cos_table[a]), fixed_mul(oy, sin_table[a]));
  const int32_t lat = wrap_sub(fixed_mul(oy, cos_table[a]), fixed_mul(ox, sin_table[a]));
  if (fwd <= 0) return;
  // The cone's half-width at fwd: fwd * tan(cone). A cone set from outside data is masked
  // into the table, and a cosine of 0 (a quarter turn) lights nothing rather than divide.
  const int32_t cone = lights.flashlight_cone & ANGLE_MASK;
  if (cos_table[cone] == 0) return;
  const int32_t half =
      static_cast<int32_t>(static_cast<int64_t>(fwd) * sin_table[cone] / cos_table[cone]);
  const uint32_t off_axis = abs_u32(lat);
  if (half <= 0 || off_axis >= static_cast<uint32_t>(half)) return;
  strength = (static_cast<uint32_t>(half) - off_axis) * strength / static_cast<uint32_t>(half);
  // The player moves most frames, so the flashlight's lines are not kept.
  if (light_visible(player.x, player.y, x, y)) add_light(0xFFFFFF, strength);
}

}  // namespace

void add_light(uint32_t color, uint32_t amount) {
  shading.light_b += (color & 255) * amount / 255;
  shading.light_g += ((color >> 8) & 255) * amount / 255;
  shading.light_r += ((color >> 16) & 255) * amount / 255;
}

namespace {

// shade_point, with the lights of the face being shaded when face_lights is set (within a
// frame, for a sample that lies where the face's list holds).
void shade_sample(int32_t x, int32_t y, int32_t distance, int32_t side, bool face_lights) {
  shading.shade_r = shading.shade_g = shading.shade_b = 256;
  if (lights.light_mode == LIGHT_MODE_FLAT) return;

  // A point outside the grid wraps into it.
  const uint32_t base =
      lights.lightmap[(cell_of(y) & (MAP_SIZE - 1)) * MAP_SIZE + (cell_of(x) & (MAP_SIZE - 1))];
  shading.light_b = base & 255;
  shading.light_g = (base >> 8) & 255;
  shading.light_r = base >> 16;

  if (lights.light_mode == LIGHT_MODE_DYNAMIC) {
    bool added = false;
    if (face_lights) {
      add_face_lights(x, y);
      added = true;
    }
#if defined(__SSE2__)
    if (!added && shading.frame_active != 0) {
      add_framed_lights(x, y);
      added = true;
    }
#endif
    if (!added) {
      int32_t slots[LIGHT_SLOTS];
      const int32_t count = list_lights(slots);
      for (int32_t n = 0; n < count; ++n) {
        const LightSource& light = lights.light_slots[slots[n]];
        const uint32_t amount = seen_amount(slots[n], static_cast<uint32_t>(light_at(light, x, y)));
        if (amount != 0) add_light(static_cast<uint32_t>(light.color), amount);
      }
    }
    if (lights.flashlight_on != 0) add_flashlight(x, y);
  }

  uint32_t f = distance_factor(distance);
  if (side == 1) f = (f * SIDE_FACTOR) >> 8;
  const auto shade = [f](uint32_t light) { return ((light < 256 ? light : 256) * f) >> 8; };
  shading.shade_r = shade(shading.light_r);
  shading.shade_g = shade(shading.light_g);
  shading.shade_b = shade(shading.light_b);
}

// Positions within this of 0 are differenced without wrapping.
constexpr int32_t PLAIN_RANGE = 1 << 24;
bool plain(int32_t v) { return v > -PLAIN_RANGE && v < PLAIN_RANGE; }

// The lights that may reach a sample of the face a ray found: the samples lie on the line
// across = const one map unit in front of the face, and along that line within along_lo ..
// along_hi while the list holds (side 0: across is x, along is y). A light is left out only
// when every such point is out of its reach: approx_distance is at least the larger of the
// two distances, and those are at least |across - light| and the distance of the light to
// the stretch.
void list_face_lights(int32_t side, int32_t across, int32_t along_lo, int32_t along_hi) {
  int32_t count = 0;
  for (int32_t n = 0; n < shading.frame_light_count; ++n) {
    const int32_t slot = shading.frame_lights[n];
    const LightSource& light = lights.light_slots[slot];
    const int32_t light_across = side == 0 ? light.x : light.y;
    const int32_t light_along = side == 0 ? light.y : light.x;
    if (plain(light_across) && plain(light_along)) {
      const uint32_t off = abs_u32(across - light_across);
      const int32_t gap = light_along < along_lo   ? along_lo - light_along
                          : light_along > along_hi ? light_along - along_hi
                                                   : 0;
      const uint32_t bound = off > static_cast<uint32_t>(gap) ? off : static_cast<uint32_t>(gap);
      if (bound >= static_cast<uint32_t>(light.radius)) continue;
    }
    shading.face_lights[count] = slot;
    shading.face_x[count] = light.x;
    shading.face_y[count] = light.y;
    shading.face_radius[count] = light.radius;
    ++count;
  }
  shading.face_light_count = count;
  for (int32_t n = count; n < LIGHT_SLOTS; ++n) shading.face_radius[n] = 0;  // reach nothing
}

}  // namespace

void shade_point(int32_t x, int32_t y, int32_t distance, int32_t side) {
  shade_sample(x, y, distance, side, false);
}

void begin_shading_frame() {
  if (lights.light_mode != LIGHT_MODE_DYNAMIC) return;
  const int32_t count = list_lights(shading.frame_lights);
  shading.frame_light_count = count;
  for (int32_t n = 0; n < LIGHT_SLOTS; ++n) {
    const LightSource* light = n < count ? &lights.light_slots[shading.frame_lights[n]] : nullptr;
    shading.frame_x[n] = light != nullptr ? light->x : 0;
    shading.frame_y[n] = light != nullptr ? light->y : 0;
    shading.frame_radius[n] = light != nullptr ? light->radius : 0;
  }
  shading.frame_active = 1;
  shading.face_valid = 0;
  begin_light_frame();
}

void end_shading_frame() {
  if (shading.frame_active == 0) return;
  shading.frame_active = 0;
  end_light_frame();
}

void shade_wall(int32_t cell_x, int32_t cell_y, int32_t side, int32_t step_x, int32_t step_y,
                int32_t raw, int32_t depth, Fixed16 dir_x, Fixed16 dir_y) {
  int32_t hx = wrap_add(mul_shift(raw, dir_x, 24), player.x);
  int32_t hy = wrap_add(mul_shift(raw, dir_y, 24), player.y);
  // One map unit back from the face, into the open cell in front of it.
  if (side == 0) {
    hx = wrap_add(wrap_mul(cell_x, 64), step_x > 0 ? -1 : 65);
  } else {
    hy = wrap_add(wrap_mul(cell_y, 64), step_y > 0 ? -1 : 65);
  }
  // Within a light-mode-2 frame the columns of one face share the list of lights that may
  // reach it; a sample that strays from the face's stretch takes every light.
  bool face = false;
  if (shading.frame_active != 0 && plain(cell_x) && plain(cell_y)) {
    const int32_t step = side == 0 ? step_x : step_y;
    if (shading.face_valid == 0 || shading.face_cell_x != cell_x || shading.face_cell_y != cell_y ||
        shading.face_side != side || shading.face_step != step) {
      const int32_t across = side == 0 ? hx : hy;
      const int32_t along_lo = (side == 0 ? cell_y : cell_x) * CELL_SIZE - FACE_MARGIN;
      list_face_lights(side, across, along_lo, along_lo + CELL_SIZE + 2 * FACE_MARGIN);
      shading.face_valid = 1;
      shading.face_cell_x = cell_x;
      shading.face_cell_y = cell_y;
      shading.face_side = side;
      shading.face_step = step;
    }
    const int32_t along = side == 0 ? hy : hx;
    const int32_t along_lo = (side == 0 ? cell_y : cell_x) * CELL_SIZE - FACE_MARGIN;
    face = along >= along_lo && along <= along_lo + CELL_SIZE + 2 * FACE_MARGIN;
  }
  shade_sample(hx, hy, depth, side, face);
}

void shade_sprite(int32_t x, int32_t y, int32_t depth) { shade_point(x, y, depth, 0); }
