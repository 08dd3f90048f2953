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
bool seen_quartered(int32_t slot) {
  return slot == MUZZLE_FLASH_SLOT && view_settings.fewer_flashes != 0;
}
uint32_t seen_amount(int32_t slot, uint32_t amount) {
  return seen_quartered(slot) ? amount >> 2 : amount;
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

// The mask of the lanes whose bits are set in each four-bit number.
struct LaneMasks {
  alignas(16) int32_t lanes[16][4];
};
constexpr LaneMasks make_lane_masks() {
  LaneMasks m{};
  for (int32_t bits = 0; bits < 16; ++bits) {
    for (int32_t k = 0; k < 4; ++k) m.lanes[bits][k] = (bits >> k & 1) != 0 ? -1 : 0;
  }
  return m;
}
constexpr LaneMasks LANE_MASKS = make_lane_masks();

// The light sources of `lanes` at (x, y), four at a time, when they fit (LightLanes): the
// same integers as adding them one by one gives. approx_distance to four lights in the same
// wrapping 32-bit arithmetic; a shadowed light that reaches the sample asks its line (the
// kept answer read in place when there is one), unless the sample lies in the face's front
// cell off the grid lines (front) and the light's line to that whole cell is clear. Then
// for the lights that reach and see the sample:
// - the falloff (radius - d) * intensity / radius, where radius - d and the intensity fit
//   in 16 bits, so that one multiply-add of 16-bit halves gives the product, and the
//   product n is at most 255 * radius: n and radius are exact as floats (below 2^24), and
//   the float quotient of n / radius, rounded to the nearest, truncates to the integer
//   quotient, as an integer k below it lies at least 1 / radius from the quotient while
//   the floats next to k are at most k * 2^-24 < 1 / radius apart (k * radius <= n < 2^24);
// - a quarter of it for the muzzle flash with fewer flashes;
// - each colour channel times the amount over 255, as 16-bit lanes: the product is at most
//   255 * 255, where x / 255 is the upper half of x * 0x8081 shifted right by 7;
// - the channels of all the lights summed (at most 15 * 255 each) and added.
void add_lights_four_at_a_time(int32_t x, int32_t y, const LightLanes& lanes, bool front) {
  constexpr int32_t NO_POINT_YET = -2;
  int32_t point = NO_POINT_YET;
  const __m128i px = _mm_set1_epi32(x);
  const __m128i py = _mm_set1_epi32(y);
  const __m128i over_255 = _mm_set1_epi16(static_cast<int16_t>(0x8081));
  __m128i sums = _mm_setzero_si128();
  for (int32_t group = 0; group < lanes.count; group += 4) {
    const auto lane = [group](const int32_t* v) {
      return _mm_load_si128(reinterpret_cast<const __m128i*>(v + group));
    };
    const __m128i a = magnitude(_mm_sub_epi32(px, lane(lanes.x)));
    const __m128i b = magnitude(_mm_sub_epi32(py, lane(lanes.y)));
    const __m128i a_bigger = greater_u32(a, b);
    const __m128i big = select_lanes(a_bigger, a, b);
    const __m128i small = select_lanes(a_bigger, b, a);
    const __m128i small3 = _mm_add_epi32(small, _mm_add_epi32(small, small));
    const __m128i distance = _mm_add_epi32(big, _mm_srli_epi32(small3, 3));
    const __m128i radius = lane(lanes.radius);
    const uint32_t reached =
        static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(greater_u32(radius, distance))));
    if (reached == 0) continue;
    __m128i known = lane(lanes.unshadowed);
    if (front) known = _mm_or_si128(known, lane(lanes.clear));
    uint32_t seen = reached & static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(known)));
    for (uint32_t ask = reached & ~seen; ask != 0; ask &= ask - 1) {
      const int32_t k = std::countr_zero(ask);
      if (point == NO_POINT_YET) point = light_sample_point(x, y);
      const int32_t n = group + k;
      const int32_t slot = lanes.slots[n];
      int32_t answer = point >= 0 ? kept_line_answer(slot, lanes.line_epoch[n], point) : -1;
      if (answer < 0) answer = light_line_seen(slot, lanes.x[n], lanes.y[n], x, y, point);
      if (answer != 0) seen |= 1u << k;
    }
    if (seen == 0) continue;
    const __m128i lit = _mm_load_si128(reinterpret_cast<const __m128i*>(LANE_MASKS.lanes[seen]));
    const __m128i near = _mm_and_si128(lit, _mm_sub_epi32(radius, distance));
    const __m128i product = _mm_madd_epi16(near, lane(lanes.intensity));
    __m128i amount =
        _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(product), _mm_load_ps(lanes.radius_f + group)));
    if (lanes.any_quartered != 0) {
      amount = select_lanes(lane(lanes.quartered), _mm_srli_epi32(amount, 2), amount);
    }
    // Each amount (0..255) in the four 16-bit lanes of its light's channels.
    const __m128i pairs = _mm_packs_epi32(amount, amount);
    const __m128i doubled = _mm_unpacklo_epi16(pairs, pairs);
    const __m128i first_two = _mm_unpacklo_epi32(doubled, doubled);
    const __m128i last_two = _mm_unpackhi_epi32(doubled, doubled);
    const __m128i* colour = reinterpret_cast<const __m128i*>(lanes.colour[group]);
    const auto channels = [over_255](__m128i amounts, __m128i colours) {
      const __m128i product = _mm_mullo_epi16(amounts, colours);
      return _mm_srli_epi16(_mm_mulhi_epu16(product, over_255), 7);
    };
    sums = _mm_add_epi16(sums, channels(first_two, _mm_load_si128(colour)));
    sums = _mm_add_epi16(sums, channels(last_two, _mm_load_si128(colour + 1)));
  }
  const __m128i total = _mm_add_epi16(sums, _mm_srli_si128(sums, 8));
  shading.light_b += static_cast<uint32_t>(_mm_extract_epi16(total, 0));
  shading.light_g += static_cast<uint32_t>(_mm_extract_epi16(total, 1));
  shading.light_r += static_cast<uint32_t>(_mm_extract_epi16(total, 2));
}
#endif

// The light sources of `lanes` at (x, y) one by one, as the plain path adds them (light_at),
// each shadowed light's line known clear or answered as add_lights_four_at_a_time answers it.
void add_lights_one_by_one(int32_t x, int32_t y, const LightLanes& lanes, bool front) {
  constexpr int32_t NO_POINT_YET = -2;
  int32_t point = NO_POINT_YET;
  for (int32_t n = 0; n < lanes.count; ++n) {
    const int32_t slot = lanes.slots[n];
    const LightSource& light = lights.light_slots[slot];
    const uint32_t d = approx_distance(wrap_sub(x, light.x), wrap_sub(y, light.y));
    if (d >= static_cast<uint32_t>(light.radius)) continue;
    if ((light.flags & LIGHT_SHADOWS) != 0 && !(front && lanes.clear[n] != 0)) {
      if (point == NO_POINT_YET) point = light_sample_point(x, y);
      int32_t answer = point >= 0 ? kept_line_answer(slot, lanes.line_epoch[n], point) : -1;
      if (answer < 0) answer = light_line_seen(slot, light.x, light.y, x, y, point);
      if (answer == 0) continue;
    }
    const uint32_t amount = seen_amount(slot, static_cast<uint32_t>(light_falloff(light, d)));
    if (amount != 0) add_light(static_cast<uint32_t>(light.color), amount);
  }
}

// Within a frame, the lights of a list: four at a time where they fit and there are enough
// of them to pay for it, else one by one.
void add_lights_of(int32_t x, int32_t y, const LightLanes& lanes, bool front) {
#if defined(__SSE2__)
  constexpr int32_t FEW_LIGHTS = 2;
  if (lanes.fit != 0 && lanes.count > FEW_LIGHTS) {
    add_lights_four_at_a_time(x, y, lanes, front);
    return;
  }
#endif
  add_lights_one_by_one(x, y, lanes, front);
}

uint32_t distance_factor(int32_t distance) {
  if (distance <= FOG_NEAR) return 256;
  if (distance >= FOG_FAR) return FOG_FLOOR;
  return 256 - static_cast<uint32_t>(distance - FOG_NEAR) * 224 / (FOG_FAR - FOG_NEAR);
}

// White light from the player's flashlight at (x, y): strongest on the view axis and at
// the player, 0 at its range and at the edge of its cone, none behind the player. clear:
// the line from the player is known clear (the sample lies in the face's front cell, off
// the grid lines, and the player's line to that cell is clear).
void add_flashlight(int32_t x, int32_t y, bool clear) {
  const int32_t ox = wrap_sub(x, player.x);
  const int32_t oy = wrap_sub(y, player.y);
  const uint32_t range = static_cast<uint32_t>(lights.flashlight_range);
  const uint32_t d = approx_distance(ox, oy);
  if (d >= range) return;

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
  // Worked out once the sample is known to lie in the cone.
  uint32_t strength = (range - d) * static_cast<uint32_t>(lights.flashlight_intensity) / range;
  strength = (static_cast<uint32_t>(half) - off_axis) * strength / static_cast<uint32_t>(half);
  // The player moves most frames, so the flashlight's lines are not kept.
  if (clear || light_visible(player.x, player.y, x, y)) add_light(0xFFFFFF, strength);
}

}  // namespace

void add_light(uint32_t color, uint32_t amount) {
  shading.light_b += (color & 255) * amount / 255;
  shading.light_g += ((color >> 8) & 255) * amount / 255;
  shading.light_r += ((color >> 16) & 255) * amount / 255;
}

namespace {

// Which lights shade_sample adds.
enum class Lights {
  All,        // every light, as listed now (also outside a frame)
  Face,       // within a frame, the lights of the face being shaded
  FaceFront,  // the same, for a sample in the face's front cell off the grid lines
};

// Light mode 2's light sources and flashlight at (x, y), onto the Lightmap's light.
void add_dynamic_lights(int32_t x, int32_t y, Lights which) {
  const bool front = which == Lights::FaceFront;
  if (which != Lights::All) {
    add_lights_of(x, y, shading.face_lights, front);
  } else if (shading.frame_active != 0) {
    add_lights_of(x, y, shading.frame_lights, false);
  } else {
    // The plain path: every light as it stands, one by one.
    int32_t slots[LIGHT_SLOTS];
    const int32_t count = list_lights(slots);
    for (int32_t n = 0; n < count; ++n) {
      const LightSource& light = lights.light_slots[slots[n]];
      const uint32_t amount = seen_amount(slots[n], static_cast<uint32_t>(light_at(light, x, y)));
      if (amount != 0) add_light(static_cast<uint32_t>(light.color), amount);
    }
  }
  if (lights.flashlight_on != 0) add_flashlight(x, y, front && shading.flashlight_clear != 0);
}

// shade_point, with the lights of the face being shaded for a sample that lies where the
// face's list holds (within a frame).
void shade_sample(int32_t x, int32_t y, int32_t distance, int32_t side, Lights which) {
  shading.shade_r = shading.shade_g = shading.shade_b = 256;
  if (lights.light_mode == LIGHT_MODE_FLAT) return;

  // A point outside the grid wraps into it.
  const uint32_t base =
      lights.lightmap[(cell_of(y) & (MAP_SIZE - 1)) * MAP_SIZE + (cell_of(x) & (MAP_SIZE - 1))];
  shading.light_b = base & 255;
  shading.light_g = (base >> 8) & 255;
  shading.light_r = base >> 16;
  if (lights.light_mode == LIGHT_MODE_DYNAMIC) add_dynamic_lights(x, y, which);

  uint32_t f = distance_factor(distance);
  if (side == 1) f = (f * SIDE_FACTOR) >> 8;
  const auto shade = [f](uint32_t light) { return ((light < 256 ? light : 256) * f) >> 8; };
  shading.shade_r = shade(shading.light_r);
  shading.shade_g = shade(shading.light_g);
  shading.shade_b = shade(shading.light_b);
}

// Within a light-mode-2 frame the lights stand still, so a sample at the point, distance
// and side of the one before gives what it gave, whichever lights were listed for it.
bool same_sample_again(int32_t x, int32_t y, int32_t distance, int32_t side) {
  if (shading.frame_active == 0) return false;
  if (shading.sample_valid != 0 && shading.sample_x == x && shading.sample_y == y &&
      shading.sample_distance == distance && shading.sample_side == side) {
    shading.light_r = shading.sample_light_r;
    shading.light_g = shading.sample_light_g;
    shading.light_b = shading.sample_light_b;
    shading.shade_r = shading.sample_shade_r;
    shading.shade_g = shading.sample_shade_g;
    shading.shade_b = shading.sample_shade_b;
    return true;
  }
  return false;
}

void keep_sample(int32_t x, int32_t y, int32_t distance, int32_t side) {
  if (shading.frame_active == 0) return;
  shading.sample_valid = 1;
  shading.sample_x = x;
  shading.sample_y = y;
  shading.sample_distance = distance;
  shading.sample_side = side;
  shading.sample_light_r = shading.light_r;
  shading.sample_light_g = shading.light_g;
  shading.sample_light_b = shading.light_b;
  shading.sample_shade_r = shading.shade_r;
  shading.sample_shade_g = shading.shade_g;
  shading.sample_shade_b = shading.shade_b;
}

// Positions within this of 0 are differenced without wrapping.
constexpr int32_t PLAIN_RANGE = 1 << 24;
bool plain(int32_t v) { return v > -PLAIN_RANGE && v < PLAIN_RANGE; }

// The largest radius the four-at-a-time sums take (LightLanes).
constexpr int32_t LANE_RADIUS_LIMIT = 32767;

// Lane n of `lanes` for the light of slot, and the lanes' fit for it.
void set_lane(LightLanes& lanes, int32_t n, int32_t slot) {
  const LightSource& light = lights.light_slots[slot];
  lanes.slots[n] = slot;
  lanes.x[n] = light.x;
  lanes.y[n] = light.y;
  lanes.radius[n] = light.radius;
  lanes.radius_f[n] = static_cast<float>(light.radius);
  lanes.intensity[n] = light.current_intensity;
  lanes.unshadowed[n] = (light.flags & LIGHT_SHADOWS) == 0 ? -1 : 0;
  const bool quartered = seen_quartered(slot);
  lanes.quartered[n] = quartered ? -1 : 0;
  if (quartered) lanes.any_quartered = 1;
  lanes.clear[n] = 0;
  lanes.line_epoch[n] = light_line_epoch(slot, light.x, light.y);
  const uint32_t colour = static_cast<uint32_t>(light.color);
  lanes.colour[n][0] = static_cast<uint16_t>(colour & 255);
  lanes.colour[n][1] = static_cast<uint16_t>((colour >> 8) & 255);
  lanes.colour[n][2] = static_cast<uint16_t>((colour >> 16) & 255);
  lanes.colour[n][3] = 0;
  if (light.current_intensity < 0 || light.current_intensity > 255 ||
      light.radius > LANE_RADIUS_LIMIT) {
    lanes.fit = 0;
  }
}

// Readies `lanes` for filling, and after it was filled with count lights closes the last
// group of four with lanes that reach nothing (the lanes past it are never read).
void start_lanes(LightLanes& lanes) {
  lanes.fit = 1;
  lanes.any_quartered = 0;
}
void close_lanes(LightLanes& lanes, int32_t count) {
  lanes.count = count;
  const int32_t groups_end = (count + 3) & ~3;  // the lanes read
  for (int32_t n = count; n < groups_end; ++n) {
    lanes.x[n] = lanes.y[n] = lanes.radius[n] = 0;
    lanes.radius_f[n] = 1.0f;
    lanes.intensity[n] = lanes.unshadowed[n] = lanes.quartered[n] = lanes.clear[n] = 0;
    for (uint16_t& channel : lanes.colour[n]) channel = 0;
  }
}

// The lights that may reach a sample of the face a ray found: the samples lie on the line
// across = const one map unit in front of the face, and along that line within along_lo ..
// along_hi while the list holds (side 0: across is x, along is y). A light is left out only
// when every such point is out of its reach: approx_distance is at least the larger of the
// two distances, and those are at least |across - light| and the distance of the light to
// the stretch. Each light kept notes whether its line to the face's front cell is clear.
void list_face_lights(int32_t side, int32_t across, int32_t along_lo, int32_t along_hi) {
  LightLanes& face = shading.face_lights;
  start_lanes(face);
  int32_t count = 0;
  for (int32_t n = 0; n < shading.frame_lights.count; ++n) {
    const int32_t slot = shading.frame_lights.slots[n];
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
    set_lane(face, count, slot);
    face.clear[count] =
        light_reaches_cell(light.x, light.y, shading.front_x, shading.front_y) != 0 ? -1 : 0;
    ++count;
  }
  close_lanes(face, count);
}

}  // namespace

void shade_point(int32_t x, int32_t y, int32_t distance, int32_t side) {
  shade_sample(x, y, distance, side, Lights::All);
}

void begin_shading_frame() {
  if (lights.light_mode != LIGHT_MODE_DYNAMIC) return;
  begin_light_frame();
  LightLanes& frame = shading.frame_lights;
  start_lanes(frame);
  int32_t slots[LIGHT_SLOTS];
  const int32_t count = list_lights(slots);
  for (int32_t n = 0; n < count; ++n) set_lane(frame, n, slots[n]);
  close_lanes(frame, count);
  shading.frame_active = 1;
  shading.face_valid = 0;
  shading.sample_valid = 0;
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
  Lights which = Lights::All;
  if (shading.frame_active != 0 && plain(cell_x) && plain(cell_y)) {
    const int32_t step = side == 0 ? step_x : step_y;
    if (shading.face_valid == 0 || shading.face_cell_x != cell_x || shading.face_cell_y != cell_y ||
        shading.face_side != side || shading.face_step != step) {
      shading.front_x = side == 0 ? cell_x - step : cell_x;
      shading.front_y = side == 0 ? cell_y : cell_y - step;
      shading.flashlight_clear =
          light_reaches_cell(player.x, player.y, shading.front_x, shading.front_y);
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
    if (along >= along_lo && along <= along_lo + CELL_SIZE + 2 * FACE_MARGIN) {
      // In the front cell, off its grid lines (across lies 1 in from the face).
      const bool front = cell_of(hx) == shading.front_x && cell_of(hy) == shading.front_y &&
                         (along & (CELL_SIZE - 1)) != 0;
      which = front ? Lights::FaceFront : Lights::Face;
    }
  }
  if (same_sample_again(hx, hy, depth, side)) return;
  shade_sample(hx, hy, depth, side, which);
  keep_sample(hx, hy, depth, side);
}

void shade_sprite(int32_t x, int32_t y, int32_t depth) { shade_point(x, y, depth, 0); }
