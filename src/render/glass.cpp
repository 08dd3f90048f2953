// draw_glass: the pane texture over each column's recorded glass face, opaque on its
// frame and blended half and half with the screen inside it, glinting on the diagonals.
#include "render/glass.h"

#include "render/colour_ops.h"
#include "render/frame_buffer.h"
#include "render/texture_bank.h"
#include "render/wall_caster.h"

namespace {

constexpr int32_t GLASS_SLOT = 8;
constexpr uint32_t TEXTURE_SPAN = 128u << 16;
// Texels 6..121 on both axes are the pane; the 6 texels round them are its frame.
constexpr uint32_t PANE_FIRST = 6;
constexpr uint32_t PANE_END = 122;
// Glass darkens by depth as flat-lit walls do: halved from 350, dark grey from 700.
constexpr int32_t FADE_DEPTH = 350;
constexpr int32_t DARK_DEPTH = 700;
constexpr uint32_t DARK_GLASS = 0x111111;
// The streaks add 32 red, 48 green and 64 blue, on the same diagonals as the light streaks
// of the procedural glass texture: (u + v) AND 63 in 0..3 or 24..27.
constexpr uint32_t GLINT = 0x203040;

constexpr bool on_glint(uint32_t u, uint32_t tv) {
  const uint32_t s = (u + tv) & 63;
  return s < 4 || (s >= 24 && s < 28);
}

// The texel after the column's side and depth darkening: halved HALVINGS times (0..2), or
// for HALVINGS 3 the dark grey of a far pane, whatever its side.
template <int32_t HALVINGS>
uint32_t darken(uint32_t texel) {
  if constexpr (HALVINGS == 3) {
    return DARK_GLASS;
  } else {
    constexpr uint32_t mask = HALVINGS == 0 ? 0xFFFFFFFFu : HALVINGS == 1 ? 0xFEFEFEu : 0xFCFCFCu;
    return (texel & mask) >> HALVINGS;
  }
}

// One column of a pane. Everything fixed for the column (its darkening, whether u lies
// inside the frame) is a template argument; a row is a texel read, the darkening, and on
// the pane a frame read, the blend and the glint test.
template <int32_t HALVINGS, bool INSIDE_U>
void draw_glass_rows(uint32_t* pixel, const uint32_t* texture_column, uint32_t u, uint32_t v,
                     uint32_t vstep, int32_t rows) {
  for (; rows > 0; --rows) {
    const uint32_t tv = (v >> 16) & 127;
    const uint32_t texel = darken<HALVINGS>(texture_column[tv * TEXTURE_SIZE]);
    if (INSIDE_U && tv >= PANE_FIRST && tv < PANE_END) {
      uint32_t out = halve_channels(*pixel) + halve_channels(texel);
      // The blend's channels are at most 254, so only the glint can pass 255 (with a
      // bright slot 8 from a texture pack); such a channel stops at 255.
      if (on_glint(u, tv)) out = add_channels_saturated(out, GLINT);
      *pixel = out;
    } else {
      *pixel = texel;
    }
    pixel += FB_WIDTH;
    v += vstep;
  }
}

template <int32_t HALVINGS>
void draw_glass_column(uint32_t* pixel, const uint32_t* texture_column, uint32_t u, uint32_t v,
                       uint32_t vstep, int32_t rows) {
  if (u >= PANE_FIRST && u < PANE_END) {
    draw_glass_rows<HALVINGS, true>(pixel, texture_column, u, v, vstep, rows);
  } else {
    draw_glass_rows<HALVINGS, false>(pixel, texture_column, u, v, vstep, rows);
  }
}

}  // namespace

void draw_glass() {
  const uint32_t* texture = texture_bank.slots[GLASS_SLOT];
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
    const uint32_t* texture_column = texture + u;
    // A far pane's texel is dark grey whatever its side; nearer ones are halved once for a
    // y side and once more from FADE_DEPTH.
    const int32_t halvings =
        depth >= DARK_DEPTH ? 3 : column_buffers.glass_side[c] + (depth >= FADE_DEPTH ? 1 : 0);
    switch (halvings) {
      case 0: draw_glass_column<0>(pixel, texture_column, u, v, vstep, rows); break;
      case 1: draw_glass_column<1>(pixel, texture_column, u, v, vstep, rows); break;
      case 2: draw_glass_column<2>(pixel, texture_column, u, v, vstep, rows); break;
      default: draw_glass_column<3>(pixel, texture_column, u, v, vstep, rows); break;
    }
  }
}
