// Shading: the lighting state turned into three colour multipliers (0..256, 256 leaves a
// channel unchanged) for one sample point, and their application to texels. Renderers
// shade once per wall column, once per sprite and once per frame for ceiling and floor,
// then run every texel of that column, sprite or fill through the same multipliers.
//
// Light mode 0 leaves all three at 256 (the renderers darken by side and depth instead);
// mode 1 takes the Lightmap colour of the point's cell; mode 2 adds the light sources and
// the flashlight. Modes 1 and 2 then darken by distance and side.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lighting/light_state.h"
#include "math/fixed_point.h"

// Light sources side by side for the samples of one frame or of one face, four to a group;
// the lanes past the last light have radius 0 and so reach nothing. Within a frame in light
// mode 2 shade_point adds them from here.
struct LightLanes {
  int32_t count = 0;
  int32_t slots[LIGHT_SLOTS] = {};
  alignas(16) int32_t x[LIGHT_SLOTS] = {};
  alignas(16) int32_t y[LIGHT_SLOTS] = {};
  alignas(16) int32_t radius[LIGHT_SLOTS] = {};
  // For the sums four lights at a time, made when every light fits them (fit: a current
  // intensity of 0..255 and a radius below 32768): the radius as a float (1 past the last
  // light), the current intensity, -1 where the light casts no shadow, -1 where it is the
  // muzzle flash seen at a quarter (any_quartered when one is), -1 where its line to every
  // sample of the face's front cell off the grid lines is clear; each light's colour as
  // 16-bit lanes b, g, r, 0; the epoch of the line answers kept for it.
  int32_t fit = 0;
  int32_t any_quartered = 0;
  alignas(16) float radius_f[LIGHT_SLOTS] = {};
  alignas(16) int32_t intensity[LIGHT_SLOTS] = {};
  alignas(16) int32_t unshadowed[LIGHT_SLOTS] = {};
  alignas(16) int32_t quartered[LIGHT_SLOTS] = {};
  alignas(16) int32_t clear[LIGHT_SLOTS] = {};
  alignas(16) uint16_t colour[LIGHT_SLOTS][4] = {};
  uint32_t line_epoch[LIGHT_SLOTS] = {};
};

struct ShadeState {
  // The multipliers of the last shade_point, read by apply_shade.
  uint32_t shade_r = 256;
  uint32_t shade_g = 256;
  uint32_t shade_b = 256;
  // Light gathered inside one shade_point, a channel value each (255 full light); lights
  // that add up can take them past 256.
  uint32_t light_r = 0;
  uint32_t light_g = 0;
  uint32_t light_b = 0;
  // Within a frame in light mode 2 (begin_shading_frame .. end_shading_frame): the light
  // sources shade_point adds (live, not baked into the Lightmap, with a reach).
  int32_t frame_active = 0;
  LightLanes frame_lights;
  // Within such a frame, the face the last wall sample was on (its cell, side and step),
  // the cell in front of it, whether the flashlight's line to every sample of that cell off
  // the grid lines is clear, and the lights of frame_lights that may reach its samples.
  int32_t face_valid = 0;
  int32_t face_cell_x = 0, face_cell_y = 0, face_side = 0, face_step = 0;
  int32_t front_x = 0, front_y = 0;
  int32_t flashlight_clear = 0;
  LightLanes face_lights;
  // Within such a frame, the last sample shaded (its point, distance and side) and the light
  // and multipliers it gave: neighbouring columns of a near face often sample one point.
  int32_t sample_valid = 0;
  int32_t sample_x = 0, sample_y = 0, sample_distance = 0, sample_side = 0;
  uint32_t sample_light_r = 0, sample_light_g = 0, sample_light_b = 0;
  uint32_t sample_shade_r = 256, sample_shade_g = 256, sample_shade_b = 256;
};

extern ShadeState shading;

// The multipliers for a sample at (x, y) map units, distance map units from the eye (0:
// no fog) and side 1 for a face crossed along a line y = const (darker).
void shade_point(int32_t x, int32_t y, int32_t distance, int32_t side);

// The multipliers of a wall hit, from the ray's values: the hit cell, side, step
// directions, ray length raw (1/256 map unit), depth (map units) and Fixed16 direction.
// The sample lies one map unit in front of the face, in the open cell the ray came from.
void shade_wall(int32_t cell_x, int32_t cell_y, int32_t side, int32_t step_x, int32_t step_y,
                int32_t raw, int32_t depth, Fixed16 dir_x, Fixed16 dir_y);

// The multipliers of a sprite at world position (x, y) and depth (map units).
void shade_sprite(int32_t x, int32_t y, int32_t depth);

// render_view brackets a frame with these: the lights and the tile map cannot change while
// it draws, so in light mode 2 the live light sources are listed once and the light lines
// may be answered from a table of the tile map (begin_light_frame). Shading outside a
// bracket reads everything afresh.
void begin_shading_frame();
void end_shading_frame();

// Adds light of colour 0x00RRGGBB at strength amount (0..255) to light_r, light_g, light_b.
void add_light(uint32_t color, uint32_t amount);

// Three multipliers held in registers by the renderers' row loops: reading the globals per
// pixel would reload them after every frame-buffer store, which may alias them. With SSE2
// (every x86-64) they sit in one register as 16-bit lanes b, g, r, 0, so that a texel is
// shaded by one multiplication of all its channels at once.
#if defined(__SSE2__)
struct ShadeFactors {
  __m128i lanes;
};

inline ShadeFactors shade_factors(uint32_t r, uint32_t g, uint32_t b) {
  return ShadeFactors{_mm_setr_epi16(static_cast<int16_t>(b), static_cast<int16_t>(g),
                                     static_cast<int16_t>(r), 0, 0, 0, 0, 0)};
}

// Each channel times its multiplier, >> 8: the channels widened to 16-bit lanes, where
// C * m <= 255 * 256 fits, multiplied, shifted and narrowed back (no lane passes 255, so
// the narrowing saturates nothing). The top byte meets a multiplier of 0.
inline uint32_t shade_texel(uint32_t texel, ShadeFactors f) {
  const __m128i channels =
      _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(texel)), _mm_setzero_si128());
  const __m128i shaded = _mm_srli_epi16(_mm_mullo_epi16(channels, f.lanes), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(shaded, shaded)));
}

// Four texels at once, the same integers as shade_texel gives each: two texels to a
// register of 16-bit lanes, both times the multipliers (b, g, r, 0 twice).
inline __m128i shade_four_texels(__m128i texels, ShadeFactors f) {
  const __m128i twice = _mm_unpacklo_epi64(f.lanes, f.lanes);
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), twice), 8);
  const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), twice), 8);
  return _mm_packus_epi16(low, high);
}
// The same for four texels held as two pairs, each in the low 64 bits of its register (the
// first two texels, the last two), as a row loop reads them.
inline __m128i shade_texel_pairs(__m128i first_two, __m128i last_two, ShadeFactors f) {
  const __m128i twice = _mm_unpacklo_epi64(f.lanes, f.lanes);
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(first_two, zero), twice), 8);
  const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(last_two, zero), twice), 8);
  return _mm_packus_epi16(low, high);
}
#else
struct ShadeFactors {
  uint32_t r, g, b;
};

inline ShadeFactors shade_factors(uint32_t r, uint32_t g, uint32_t b) {
  return ShadeFactors{r, g, b};
}

// Each channel times its multiplier, >> 8. With multipliers at most 256 no channel passes
// 255 and the top byte is 0. Green and red are multiplied in place and masked: G * m is
// below 65536, so ((G * m) >> 8) << 8 is (G << 8) * m >> 8 with the low byte cleared.
inline uint32_t shade_texel(uint32_t texel, ShadeFactors f) {
  const uint32_t b = ((texel & 0xFF) * f.b) >> 8;
  const uint32_t g = (((texel & 0xFF00) * f.g) >> 8) & 0xFF00;
  const uint32_t r = (((texel & 0xFF0000) * f.r) >> 8) & 0xFF0000;
  return r | g | b;
}
#endif

inline ShadeFactors current_shade() {
  return shade_factors(shading.shade_r, shading.shade_g, shading.shade_b);
}

// A texel through the multipliers of the last shade_point.
inline uint32_t apply_shade(uint32_t texel) { return shade_texel(texel, current_shade()); }
