// draw_glass: the pane texture over each column's recorded glass face, opaque on its
// frame and blended half and half with the screen inside it, glinting on the diagonals.
#include "render/glass.h"

#include <bit>

#include "render/colour_ops.h"
#include "render/four_rows.h"
#include "render/frame_buffer.h"
#include "render/wall_caster.h"

namespace {

constexpr int32_t GLASS_SLOT = 8;
// Texels 6..121 on both axes are the pane; the 6 texels round them are its frame.
constexpr uint32_t PANE_FIRST = 6;
constexpr uint32_t PANE_END = 122;
// The streaks add 32 red, 48 green and 64 blue, on the same diagonals as the light streaks
// of the procedural glass texture: (u + v) AND 63 in 0..3 or 24..27.
constexpr uint32_t GLINT = 0x203040;

// Bit s of GLINT_DIAGONALS is set for the s = (u + v) AND 63 that lie on a streak.
constexpr uint64_t GLINT_DIAGONALS = 0x0F00000Fu;

// The column's texels after its side and depth darkening, from the wall textures halved
// HALVINGS times (0..2); for HALVINGS 3 the dark grey of a far pane, whatever its side.
template <int32_t HALVINGS>
uint32_t darkened(const uint32_t* texture_column, uint32_t tv) {
  if constexpr (HALVINGS == 3) {
    return FLAT_DARK_COLOUR;
  } else {
    return texture_column[tv];
  }
}

// Rows of the frame: the texel itself, opaque.
template <int32_t HALVINGS>
uint32_t* draw_frame_rows(uint32_t* pixel, const uint32_t* texture_column, uint32_t& v,
                          uint32_t vstep, int32_t rows) {
  for (; rows > 0; --rows) {
    *pixel = darkened<HALVINGS>(texture_column, v >> 16);
    pixel += FB_WIDTH;
    v += vstep;
  }
  return pixel;
}

// Rows of the pane: an even blend of the pixel already there and the texel, and on the
// streaks the glint. The blend's channels are at most 254, so only the glint can pass 255
// (with a bright slot 8 from a texture pack): the plain sum is kept unless a channel
// carried into the next one, and then each channel stops at 255 instead. The streaks of
// this column lie where bit (tv AND 63) of the diagonals turned by u is set.
template <int32_t HALVINGS>
uint32_t* draw_pane_rows(uint32_t* pixel, const uint32_t* texture_column, uint32_t u, uint32_t& v,
                         uint32_t vstep, int32_t rows) {
#if defined(__SSE2__)
  // Four rows at a time. A streak is (u + tv) AND 60 at 0 or 24, and adding the glint with
  // each channel stopping at 255 is the unsigned saturating byte sum (the top bytes are 0).
  if (rows >= 4) {
    __m128i positions = four_row_positions(v, vstep);
    const __m128i four_steps = _mm_set1_epi32(static_cast<int32_t>(4 * vstep));
    const __m128i even = _mm_set1_epi32(0xFEFEFE);
    const __m128i u_lanes = _mm_set1_epi32(static_cast<int32_t>(u));
    const __m128i streak_bits = _mm_set1_epi32(60);
    const __m128i second_streak = _mm_set1_epi32(24);
    const __m128i glint = _mm_set1_epi32(GLINT);
    for (; rows >= 4; rows -= 4) {
      const __m128i tv = _mm_srli_epi32(positions, 16);  // 6..121 on these rows
      __m128i texel_half;
      if constexpr (HALVINGS == 3) {
        texel_half = _mm_set1_epi32(static_cast<int32_t>(halve_channels(FLAT_DARK_COLOUR)));
      } else {
        // The texture rows are the upper halves of the lanes of positions.
        const __m128i texels = _mm_setr_epi32(
            static_cast<int32_t>(texture_column[_mm_extract_epi16(positions, 1)]),
            static_cast<int32_t>(texture_column[_mm_extract_epi16(positions, 3)]),
            static_cast<int32_t>(texture_column[_mm_extract_epi16(positions, 5)]),
            static_cast<int32_t>(texture_column[_mm_extract_epi16(positions, 7)]));
        texel_half = _mm_srli_epi32(_mm_and_si128(texels, even), 1);
      }
      const __m128i behind = _mm_srli_epi32(_mm_and_si128(load_four_rows(pixel), even), 1);
      const __m128i streak = _mm_and_si128(_mm_add_epi32(tv, u_lanes), streak_bits);
      const __m128i on_streak = _mm_or_si128(_mm_cmpeq_epi32(streak, _mm_setzero_si128()),
                                             _mm_cmpeq_epi32(streak, second_streak));
      const __m128i out =
          _mm_adds_epu8(_mm_add_epi32(behind, texel_half), _mm_and_si128(on_streak, glint));
      store_four_rows(pixel, out);
      pixel += 4 * FB_WIDTH;
      positions = _mm_add_epi32(positions, four_steps);
    }
    v = static_cast<uint32_t>(_mm_cvtsi128_si32(positions));
  }
#endif
  const uint64_t streaks = std::rotr(GLINT_DIAGONALS, static_cast<int>(u & 63));
  for (; rows > 0; --rows) {
    const uint32_t tv = v >> 16;  // 6..121 on these rows, no wrap
    uint32_t out = halve_channels(*pixel) + halve_channels(darkened<HALVINGS>(texture_column, tv));
    if ((streaks >> (tv & 63)) & 1) {
      const uint32_t sum = out + GLINT;
      const uint32_t carries = (sum ^ out ^ GLINT) & 0x01010100u;
      out = carries == 0 ? sum : add_channels_saturated(out, GLINT);
    }
    *pixel = out;
    pixel += FB_WIDTH;
    v += vstep;
  }
  return pixel;
}

// The rows of a column before texture row `row`: v starts at v and grows by vstep, never
// past 128 << 16, so the texture row v >> 16 only grows down the column.
int32_t rows_before(uint32_t row, uint32_t v, uint32_t vstep, int32_t rows) {
  const uint32_t target = row << 16;
  if (v >= target) return 0;
  const uint32_t n = (target - v + vstep - 1) / vstep;
  return n < static_cast<uint32_t>(rows) ? static_cast<int32_t>(n) : rows;
}

// One column of a pane. Its darkening is a template argument; the rows split into the
// frame above the pane, the pane, and the frame below, so the pane's rows test nothing
// but the streaks. A column whose u lies in the frame is frame all the way down.
template <int32_t HALVINGS>
void draw_glass_column(uint32_t* pixel, const uint32_t* texture_column, uint32_t u, uint32_t v,
                       uint32_t vstep, int32_t rows) {
  if (u < PANE_FIRST || u >= PANE_END) {
    draw_frame_rows<HALVINGS>(pixel, texture_column, v, vstep, rows);
    return;
  }
  const int32_t above = rows_before(PANE_FIRST, v, vstep, rows);
  const int32_t through = rows_before(PANE_END, v, vstep, rows);
  pixel = draw_frame_rows<HALVINGS>(pixel, texture_column, v, vstep, above);
  pixel = draw_pane_rows<HALVINGS>(pixel, texture_column, u, v, vstep, through - above);
  draw_frame_rows<HALVINGS>(pixel, texture_column, v, vstep, rows - through);
}

}  // namespace

void draw_glass() {
  make_wall_textures();  // render_view has made them; a pass called alone may need them
  for (int32_t c = 0; c < FB_WIDTH; ++c) {
    const int32_t depth = column_buffers.glass_depth[c];
    if (depth == 0) continue;
    const int32_t top = column_buffers.glass_top[c];
    const int32_t height = column_buffers.glass_height[c];
    const uint32_t u = static_cast<uint32_t>(column_buffers.glass_u[c]) & 127;
    const uint32_t vstep = TEXTURE_SPAN / static_cast<uint32_t>(height);
    // 0 on the top row of a whole face; a face taller than the screen starts part-way down.
    const uint32_t v = static_cast<uint32_t>(top - VIEW_HORIZON + (height >> 1)) * vstep;
    const int32_t rows = column_buffers.glass_bottom[c] - top + 1;
    uint32_t* pixel = frame_buffer + top * FB_WIDTH + c;
    // Glass darkens by depth as flat-lit walls do, in every light mode: a far pane's texel
    // is dark grey whatever its side; nearer ones are halved once for a y side and once
    // more from FLAT_FADE_DEPTH. Its texels come from the wall textures halved so.
    const int32_t side = column_buffers.glass_side[c];
    const int32_t halvings =
        depth >= FLAT_DARK_DEPTH ? 3 : side + (depth >= FLAT_FADE_DEPTH ? 1 : 0);
    const uint32_t* texture_column =
        wall_textures.columns[halvings < 3 ? halvings : 0][GLASS_SLOT][u];
    switch (halvings) {
      case 0:
        draw_glass_column<0>(pixel, texture_column, u, v, vstep, rows);
        break;
      case 1:
        draw_glass_column<1>(pixel, texture_column, u, v, vstep, rows);
        break;
      case 2:
        draw_glass_column<2>(pixel, texture_column, u, v, vstep, rows);
        break;
      default:
        draw_glass_column<3>(pixel, texture_column, u, v, vstep, rows);
        break;
    }
  }
}
