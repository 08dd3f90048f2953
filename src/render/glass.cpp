// draw_glass: the pane texture over each column's recorded glass face, opaque on its
// frame and blended half and half with the screen inside it, glinting on the diagonals.
#include "render/glass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/colour_ops.h"
#include "render/four_rows.h"
#include "render/frame_buffer.h"
#include "render/wall_caster.h"

namespace {

constexpr int32_t GLASS_SLOT = 8;
constexpr uint32_t PANE_FIRST = GLASS_PANE_FIRST;
constexpr uint32_t PANE_END = GLASS_PANE_END;
// The streaks add 32 red, 48 green and 64 blue, on the same diagonals as the light streaks
// of the procedural glass texture: (u + v) AND 63 in 0..3 or 24..27.
constexpr uint32_t GLINT = 0x203040;

bool on_pane(uint32_t u, uint32_t v) {
  return u >= PANE_FIRST && u < PANE_END && v >= PANE_FIRST && v < PANE_END;
}

bool on_streak(int32_t u, int32_t v) {
  const int32_t s = (u + v) & 63;
  return s < 4 || (s >= 24 && s < 28);
}

// A pixel of the pane over `behind`, from its entry of the glass texels: half of behind
// plus the entry, each channel stopping at 255. Half of the texel is at most 127 a channel
// and the glint at most 64, so the entry carries nothing, and half of behind plus half of
// the texel is at most 254: only the glint can pass 255 (with a bright slot 8 from a
// texture pack). That is the even blend with the glint added after it, each channel of the
// sum stopping at 255. The plain sum is kept unless a channel carried into the next one.
uint32_t pane_pixel(uint32_t behind, uint32_t entry) {
  const uint32_t half = halve_channels(behind);
  const uint32_t sum = half + entry;
  const uint32_t carries = (sum ^ half ^ entry) & 0x01010100u;
  return carries == 0 ? sum : add_channels_saturated(half, entry);
}

// Rows of the frame: the entry itself, opaque. v grows by vstep from row to row.
void draw_frame_rows(uint32_t* pixel, const uint32_t* entries, uint32_t v, uint32_t vstep,
                     int32_t rows) {
  for (; rows > 0; --rows) {
    *pixel = entries[v >> 16];
    pixel += FB_WIDTH;
    v += vstep;
  }
}

// Rows of the pane.
void draw_pane_rows(uint32_t* pixel, const uint32_t* entries, uint32_t v, uint32_t vstep,
                    int32_t rows) {
#if defined(__SSE2__)
  // Four rows at a time, their texture rows read from the upper halves of the lanes; the
  // saturating byte sum is each channel stopping at 255 (the top bytes are 0).
  if (rows >= 4) {
    __m128i positions = four_row_positions(v, vstep);
    const __m128i four_steps = _mm_set1_epi32(static_cast<int32_t>(4 * vstep));
    const __m128i even = _mm_set1_epi32(0xFEFEFE);
    for (; rows >= 4; rows -= 4) {
      const __m128i texels =
          _mm_setr_epi32(static_cast<int32_t>(entries[_mm_extract_epi16(positions, 1)]),
                         static_cast<int32_t>(entries[_mm_extract_epi16(positions, 3)]),
                         static_cast<int32_t>(entries[_mm_extract_epi16(positions, 5)]),
                         static_cast<int32_t>(entries[_mm_extract_epi16(positions, 7)]));
      const __m128i half = _mm_srli_epi32(_mm_and_si128(load_four_rows(pixel), even), 1);
      store_four_rows(pixel, _mm_adds_epu8(half, texels));
      pixel += 4 * FB_WIDTH;
      positions = _mm_add_epi32(positions, four_steps);
    }
    v = static_cast<uint32_t>(_mm_cvtsi128_si32(positions));
  }
#endif
  for (; rows > 0; --rows) {
    *pixel = pane_pixel(*pixel, entries[v >> 16]);
    pixel += FB_WIDTH;
    v += vstep;
  }
}

// The rows of a column before texture row `row`: v starts at v and grows by vstep, never
// past 128 << 16, so the texture row v >> 16 only grows down the column.
int32_t rows_before(uint32_t row, uint32_t v, uint32_t vstep, int32_t rows) {
  const uint32_t target = row << 16;
  if (v >= target) return 0;
  const uint32_t n = (target - v + vstep - 1) / vstep;
  return n < static_cast<uint32_t>(rows) ? static_cast<int32_t>(n) : rows;
}

// What draw_glass needs of a column with glass.
struct GlassColumn {
  const uint32_t* entries;  // its glass texels
  uint32_t v, vstep;        // the texture position on its top row, and its step
  int32_t top, bottom;
  int32_t pane_u;  // 1 when its texture column crosses the pane
};

inline GlassColumn glass_column(int32_t c) {
  GlassColumn g;
  const int32_t depth = column_buffers.glass_depth[c];
  const int32_t height = column_buffers.glass_height[c];
  const int32_t u = column_buffers.glass_u[c] & (TEXTURE_SIZE - 1);
  // Glass darkens by depth as flat-lit walls do, in every light mode: a far pane's texel
  // is dark grey whatever its side; nearer ones are halved once for a y side and once
  // more from FLAT_FADE_DEPTH.
  const int32_t halvings = depth >= FLAT_DARK_DEPTH
                               ? 3
                               : column_buffers.glass_side[c] + (depth >= FLAT_FADE_DEPTH ? 1 : 0);
  g.entries = wall_textures.glass[halvings][u];
  g.vstep = TEXTURE_SPAN / static_cast<uint32_t>(height);
  g.top = column_buffers.glass_top[c];
  g.bottom = column_buffers.glass_bottom[c];
  // 0 on the top row of a whole face; a face taller than the screen starts part-way down.
  g.v = static_cast<uint32_t>(g.top - VIEW_HORIZON + (height >> 1)) * g.vstep;
  g.pane_u = static_cast<uint32_t>(u) >= PANE_FIRST && static_cast<uint32_t>(u) < PANE_END;
  return g;
}

// Rows from .. to - 1 (counted from the column's top) of column c: the rows split into the
// frame above the pane, the pane, and the frame below, so the pane's rows test nothing. A
// column whose u lies in the frame is frame all the way down.
void draw_column_span(int32_t c, const GlassColumn& g, int32_t from, int32_t to) {
  if (from >= to) return;
  if (to - from < 8) {
    // A few rows: each tests whether it lies on the pane.
    uint32_t* pixel = frame_buffer + (g.top + from) * FB_WIDTH + c;
    uint32_t v = g.v + static_cast<uint32_t>(from) * g.vstep;
    for (int32_t r = from; r < to; ++r) {
      const uint32_t tv = v >> 16;
      const uint32_t entry = g.entries[tv];
      const bool pane = g.pane_u != 0 && tv >= PANE_FIRST && tv < PANE_END;
      *pixel = pane ? pane_pixel(*pixel, entry) : entry;
      pixel += FB_WIDTH;
      v += g.vstep;
    }
    return;
  }
  const int32_t rows = g.bottom - g.top + 1;
  int32_t above = rows;
  int32_t through = rows;
  if (g.pane_u != 0) {
    above = rows_before(PANE_FIRST, g.v, g.vstep, rows);
    through = rows_before(PANE_END, g.v, g.vstep, rows);
  }
  const auto span = [&](int32_t begin, int32_t end, bool pane) {
    if (begin < from) begin = from;
    if (end > to) end = to;
    if (begin >= end) return;
    uint32_t* pixel = frame_buffer + (g.top + begin) * FB_WIDTH + c;
    const uint32_t v = g.v + static_cast<uint32_t>(begin) * g.vstep;
    if (pane) {
      draw_pane_rows(pixel, g.entries, v, g.vstep, end - begin);
    } else {
      draw_frame_rows(pixel, g.entries, v, g.vstep, end - begin);
    }
  };
  span(0, above, false);
  span(above, through, true);
  span(through, rows, false);
}

#if defined(__SSE2__)
// Four neighbouring columns drawn a frame row at a time: each lane's texture column, its
// position and step, the bounds of v on its pane (a lane whose column misses the pane never
// passes them), -1 in the lanes whose columns cross the pane, and the leftmost pixel of the
// next row.
struct FourLanes {
  const uint32_t* entries[4];
  __m128i positions, steps, pane_from, pane_end, crossing;
  uint32_t* pixel;
};

// How draw_lane_rows knows which lanes lie on the pane.
enum class LaneRows {
  Tested,    // each lane while its v lies within the pane's bounds
  Crossing,  // the lanes whose columns cross the pane, on every row
  All,       // every lane, on every row
  None,      // none: every lane is frame
};

// Rows of four lanes: the pixels behind read and written four at once, on the pane blended,
// on the frame the texel itself.
template <LaneRows PANE>
void draw_lane_rows(FourLanes& f, int32_t rows) {
  const __m128i even = _mm_set1_epi32(0xFEFEFE);
  __m128i positions = f.positions;
  uint32_t* pixel = f.pixel;
  const auto row = [&](uint32_t* at_pixel) {
    const __m128i a = _mm_loadu_si32(f.entries[0] + _mm_extract_epi16(positions, 1));
    const __m128i b = _mm_loadu_si32(f.entries[1] + _mm_extract_epi16(positions, 3));
    const __m128i d = _mm_loadu_si32(f.entries[2] + _mm_extract_epi16(positions, 5));
    const __m128i e = _mm_loadu_si32(f.entries[3] + _mm_extract_epi16(positions, 7));
    const __m128i texels = _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(d, e));
    __m128i* at = reinterpret_cast<__m128i*>(at_pixel);
    if constexpr (PANE == LaneRows::None) {
      _mm_storeu_si128(at, texels);
    } else {
      __m128i half = _mm_srli_epi32(_mm_and_si128(_mm_loadu_si128(at), even), 1);
      // A frame lane adds nothing to its texel, top byte included.
      if constexpr (PANE == LaneRows::Tested) {
        const __m128i pane = _mm_and_si128(_mm_cmpgt_epi32(positions, f.pane_from),
                                           _mm_cmpgt_epi32(f.pane_end, positions));
        half = _mm_and_si128(pane, half);
      }
      if constexpr (PANE == LaneRows::Crossing) half = _mm_and_si128(f.crossing, half);
      _mm_storeu_si128(at, _mm_adds_epu8(half, texels));
    }
    positions = _mm_add_epi32(positions, f.steps);
  };
  // Two rows a turn.
  for (; rows >= 2; rows -= 2) {
    row(pixel);
    row(pixel + FB_WIDTH);
    pixel += 2 * FB_WIDTH;
  }
  if (rows > 0) {
    row(pixel);
    pixel += FB_WIDTH;
  }
  f.positions = positions;
  f.pixel = pixel;
}

// Four neighbouring columns with glass: the rows all four cover drawn a frame row at a time,
// each lane stepping its own texture column, and those on which every lane crossing the
// pane lies on it without a test; the few rows above and below that only some cover,
// column by column.
void draw_four_columns(int32_t c, const GlassColumn* g) {
  int32_t first = g[0].top, last = g[0].bottom;
  for (int32_t k = 1; k < 4; ++k) {
    if (g[k].top > first) first = g[k].top;
    if (g[k].bottom < last) last = g[k].bottom;
  }
  if (first > last) {
    for (int32_t k = 0; k < 4; ++k) draw_column_span(c + k, g[k], 0, g[k].bottom - g[k].top + 1);
    return;
  }
  const int32_t rows = last - first + 1;
  // The rows of the shared stretch on which every lane crossing the pane lies on it: from
  // the last of them to reach texture row PANE_FIRST to the first to reach PANE_END.
  int32_t pane_first = rows, pane_end = rows;
  int32_t crossing_lanes = 0;
  alignas(16) int32_t v[4], step[4], from[4], end[4], crossing[4];
  for (int32_t k = 0; k < 4; ++k) {
    const GlassColumn& col = g[k];
    const int32_t above = first - col.top;
    if (above > 0) draw_column_span(c + k, col, 0, above);
    if (col.bottom > last)
      draw_column_span(c + k, col, last + 1 - col.top, col.bottom - col.top + 1);
    const uint32_t at = col.v + static_cast<uint32_t>(above) * col.vstep;
    v[k] = static_cast<int32_t>(at);
    step[k] = static_cast<int32_t>(col.vstep);
    // v is at most 128 << 16 on these rows, so a signed comparison serves.
    from[k] = col.pane_u != 0 ? static_cast<int32_t>(PANE_FIRST << 16) - 1 : 0x7FFFFFFF;
    end[k] = static_cast<int32_t>(PANE_END << 16);
    crossing[k] = col.pane_u != 0 ? -1 : 0;
    if (col.pane_u == 0) continue;
    const int32_t lane_first = rows_before(PANE_FIRST, at, col.vstep, rows);
    const int32_t lane_end = rows_before(PANE_END, at, col.vstep, rows);
    if (crossing_lanes == 0 || lane_first > pane_first) pane_first = lane_first;
    if (crossing_lanes == 0 || lane_end < pane_end) pane_end = lane_end;
    ++crossing_lanes;
  }
  if (pane_end < pane_first) pane_end = pane_first;
  const auto lanes = [](const int32_t* values) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(values));
  };
  FourLanes f{{g[0].entries, g[1].entries, g[2].entries, g[3].entries},
              lanes(v),
              lanes(step),
              lanes(from),
              lanes(end),
              lanes(crossing),
              frame_buffer + first * FB_WIDTH + c};
  if (crossing_lanes == 0) {
    draw_lane_rows<LaneRows::None>(f, rows);
    return;
  }
  draw_lane_rows<LaneRows::Tested>(f, pane_first);
  if (crossing_lanes == 4) {
    draw_lane_rows<LaneRows::All>(f, pane_end - pane_first);
  } else {
    draw_lane_rows<LaneRows::Crossing>(f, pane_end - pane_first);
  }
  draw_lane_rows<LaneRows::Tested>(f, rows - pane_end);
}
#endif

}  // namespace

void make_glass_texels() {
  for (int32_t halvings = 0; halvings < 4; ++halvings) {
    for (int32_t u = 0; u < TEXTURE_SIZE; ++u) {
      const uint32_t* texels = wall_textures.columns[halvings < 3 ? halvings : 0][GLASS_SLOT][u];
      uint32_t* entries = wall_textures.glass[halvings][u];
      for (int32_t v = 0; v <= TEXTURE_SIZE; ++v) {
        const uint32_t texel = halvings < 3 ? texels[v] : FLAT_DARK_COLOUR;
        const int32_t row = v & (TEXTURE_SIZE - 1);
        entries[v] = !on_pane(static_cast<uint32_t>(u), static_cast<uint32_t>(row))
                         ? texel
                         : halve_channels(texel) + (on_streak(u, row) ? GLINT : 0);
      }
    }
  }
}

void draw_glass() {
  make_wall_textures();  // render_view has made them; a pass called alone may need them
  int32_t c = 0;
  while (c < FB_WIDTH) {
    if (column_buffers.glass_depth[c] == 0) {
      ++c;
      continue;
    }
#if defined(__SSE2__)
    if (c + 4 <= FB_WIDTH && column_buffers.glass_depth[c + 1] != 0 &&
        column_buffers.glass_depth[c + 2] != 0 && column_buffers.glass_depth[c + 3] != 0) {
      const GlassColumn four[4] = {glass_column(c), glass_column(c + 1), glass_column(c + 2),
                                   glass_column(c + 3)};
      draw_four_columns(c, four);
      c += 4;
      continue;
    }
#endif
    const GlassColumn g = glass_column(c);
    draw_column_span(c, g, 0, g.bottom - g.top + 1);
    ++c;
  }
}
