// render_view: ceiling and floor fills, then per screen column a grid-stepping ray through
// the TileMap, the nearest glass face recorded for the glass pass, and one wall slice;
// then the two sprite passes around the glass pass.
#include "render/wall_caster.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "assets/texture_bank.h"
#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "math/grid_step.h"
#include "render/colour_ops.h"
#include "render/frame_buffer.h"
#include "render/four_rows.h"
#include "render/glass.h"
#include "render/sprites.h"
#include "state/tile_map.h"
#include "state/world_state.h"

ColumnBuffers column_buffers;
WallTextures wall_textures;

namespace {


constexpr int32_t VIEW_ROWS = FB_HEIGHT;
constexpr int32_t LAST_ROW = VIEW_ROWS - 1;

// A face one cell high at perpendicular distance p (1/256 map unit) is 3915776 / p pixels
// tall: 239 pixels, the focal length of the 320-pixel view, at one cell (p = 64 * 256).
constexpr uint32_t FACE_HEIGHT_SCALE = 3915776;
constexpr uint32_t FLASH_BOOST = 0x202020;        // added to each channel of ceiling and floor
constexpr uint32_t FLASH_BOOST_FEWER = 0x080808;  // a quarter of it

// What the renderer needs of a face the ray has just crossed.
struct Face {
  int32_t depth;   // map units, >= 1
  int32_t height;  // projected height in pixels, >= 1
  int32_t top;     // first and last screen rows covered
  int32_t bottom;
  int32_t u;  // texture column 0..127
};

// side 0: the ray crossed a line x = const last, side 1 a line y = const; raw is the ray
// length to that line in 1/256 map unit.
Face face_geometry(int32_t column, int32_t side, int32_t raw, Fixed16 dir_x, Fixed16 dir_y) {
  Face face;
  // Distance along the camera axis, not along the ray, so straight walls stay straight.
  int32_t perp = mul_shift(raw, column_cos[column], 16);
  if (perp <= 1) perp = 1;
  face.depth = wrap_add(perp, 128) >> 8;
  if (face.depth == 0) face.depth = 1;
  face.height = static_cast<int32_t>(FACE_HEIGHT_SCALE / static_cast<uint32_t>(perp));
  if (face.height == 0) face.height = 1;
  const int32_t half = face.height >> 1;
  face.top = VIEW_HORIZON - half;
  if (face.top < 0) face.top = 0;
  face.bottom = VIEW_HORIZON + half;
  if (face.bottom > LAST_ROW) face.bottom = LAST_ROW;

  // Where along the face the ray hit, in Fixed16 map units; two texels per map unit, so one
  // texture spans one cell. Faces seen from the other side are mirrored so that a texture
  // reads left to right from every direction.
  const int32_t along = side == 0 ? wrap_add(mul_shift(raw, dir_y, 8), wrap_mul(player.y, 65536))
                                  : wrap_add(mul_shift(raw, dir_x, 8), wrap_mul(player.x, 65536));
  face.u = static_cast<int32_t>((static_cast<uint32_t>(along) >> 15) & 127);
  if ((side == 0 && dir_x > 0) || (side == 1 && dir_y < 0)) face.u = 127 - face.u;
  return face;
}

// The texels of one texture column, shaded for the column being drawn: made from a
// contiguous column of the wall textures, four texels at a time, for the texture rows the
// slice shows, then read by the rows with no work per pixel but the read. Columns side by
// side on one face often show the same texture column in the same light; the texels made
// for one are then used again for the next. Index 128 is texture row 0 again, as in the
// wall textures.
struct LitColumn {
  alignas(16) uint32_t texels[WALL_COLUMN_STRIDE];
  const uint32_t* source = nullptr;  // the texture column they were made from
  uint32_t r = 0, g = 0, b = 0;      // and the multipliers
  int32_t first = 1, last = 0;       // the texture rows made
};

// Texture rows first..last (last at most 128) of the column, times the multipliers.
void make_lit_column(LitColumn& lit, const uint32_t* column, int32_t first, int32_t last) {
  const uint32_t r = shading.shade_r, g = shading.shade_g, b = shading.shade_b;
  if (lit.source == column && lit.r == r && lit.g == g && lit.b == b && lit.first <= first &&
      last <= lit.last) {
    return;
  }
  const ShadeFactors shade = current_shade();
  int32_t t = first & ~3;
#if defined(__SSE2__)
  for (; t <= last; t += 4) {
    const __m128i texels = _mm_load_si128(reinterpret_cast<const __m128i*>(column + t));
    _mm_store_si128(reinterpret_cast<__m128i*>(lit.texels + t), shade_four_texels(texels, shade));
  }
#else
  for (; t <= last; ++t) lit.texels[t] = shade_texel(column[t], shade);
#endif
  lit.source = column;
  lit.r = r;
  lit.g = g;
  lit.b = b;
  lit.first = first;
  lit.last = last;
}

// The per-pixel loops. Every choice that is fixed for a column (texture, side, depth band,
// light) is made before them: a row reads its texel from a column of the wall textures
// (already halved as flat light wants it) or of a lit column, or shades it on the way.
void draw_column_rows(uint32_t* pixel, const uint32_t* column, uint32_t v, uint32_t vstep,
                      int32_t rows) {
#if defined(__SSE2__)
  // Eight rows a turn: the v of eight rows in two registers, where the texture row v >> 16
  // (at most 128) is the upper 16-bit half of each lane, read out as it stands.
  if (rows >= 8) {
    __m128i first = four_row_positions(v, vstep);
    __m128i second = _mm_add_epi32(first, _mm_set1_epi32(static_cast<int32_t>(4 * vstep)));
    const __m128i eight_steps = _mm_set1_epi32(static_cast<int32_t>(8 * vstep));
    for (; rows >= 8; rows -= 8) {
      pixel[0] = column[_mm_extract_epi16(first, 1)];
      pixel[FB_WIDTH] = column[_mm_extract_epi16(first, 3)];
      pixel[2 * FB_WIDTH] = column[_mm_extract_epi16(first, 5)];
      pixel[3 * FB_WIDTH] = column[_mm_extract_epi16(first, 7)];
      pixel[4 * FB_WIDTH] = column[_mm_extract_epi16(second, 1)];
      pixel[5 * FB_WIDTH] = column[_mm_extract_epi16(second, 3)];
      pixel[6 * FB_WIDTH] = column[_mm_extract_epi16(second, 5)];
      pixel[7 * FB_WIDTH] = column[_mm_extract_epi16(second, 7)];
      pixel += 8 * FB_WIDTH;
      first = _mm_add_epi32(first, eight_steps);
      second = _mm_add_epi32(second, eight_steps);
    }
    v = static_cast<uint32_t>(_mm_cvtsi128_si32(first));
  }
#endif
#pragma GCC unroll 4
  for (; rows > 0; --rows) {
    *pixel = column[v >> 16];
    pixel += FB_WIDTH;
    v += vstep;
  }
}

void draw_shaded_rows(uint32_t* pixel, const uint32_t* column, uint32_t v, uint32_t vstep,
                      int32_t rows, ShadeFactors shade) {
#if defined(__SSE2__)
  // Eight rows a turn, their texture rows read from the lanes as in draw_column_rows, each
  // four texels read as two pairs and shaded by one multiplication a pair.
  if (rows >= 8) {
    __m128i first = four_row_positions(v, vstep);
    __m128i second = _mm_add_epi32(first, _mm_set1_epi32(static_cast<int32_t>(4 * vstep)));
    const __m128i eight_steps = _mm_set1_epi32(static_cast<int32_t>(8 * vstep));
    const auto texel = [column](int32_t row) { return _mm_loadu_si32(column + row); };
    for (; rows >= 8; rows -= 8) {
      const __m128i a = _mm_unpacklo_epi32(texel(_mm_extract_epi16(first, 1)),
                                           texel(_mm_extract_epi16(first, 3)));
      const __m128i b = _mm_unpacklo_epi32(texel(_mm_extract_epi16(first, 5)),
                                           texel(_mm_extract_epi16(first, 7)));
      const __m128i c = _mm_unpacklo_epi32(texel(_mm_extract_epi16(second, 1)),
                                           texel(_mm_extract_epi16(second, 3)));
      const __m128i d = _mm_unpacklo_epi32(texel(_mm_extract_epi16(second, 5)),
                                           texel(_mm_extract_epi16(second, 7)));
      store_four_rows(pixel, shade_texel_pairs(a, b, shade));
      store_four_rows(pixel + 4 * FB_WIDTH, shade_texel_pairs(c, d, shade));
      pixel += 8 * FB_WIDTH;
      first = _mm_add_epi32(first, eight_steps);
      second = _mm_add_epi32(second, eight_steps);
    }
    v = static_cast<uint32_t>(_mm_cvtsi128_si32(first));
  }
#endif
#pragma GCC unroll 4
  for (; rows > 0; --rows) {
    *pixel = shade_texel(column[v >> 16], shade);
    pixel += FB_WIDTH;
    v += vstep;
  }
}

void draw_flat_rows(uint32_t* pixel, uint32_t colour, int32_t rows) {
  for (; rows > 0; --rows) {
    *pixel = colour;
    pixel += FB_WIDTH;
  }
}

// The texture row on the face's first drawn row: 0 for a whole face; a face taller than
// the screen starts part-way down.
uint32_t first_texture_row(const Face& face, uint32_t vstep) {
  return static_cast<uint32_t>(face.top - VIEW_HORIZON + (face.height >> 1)) * vstep;
}

// Flat light: halved once for a y side and once more from FLAT_FADE_DEPTH, read from the
// wall textures halved so; one dark grey from FLAT_DARK_DEPTH on, whatever the side.
void draw_flat_lit_slice(uint32_t* pixel, int32_t slot, const Face& face, int32_t side) {
  const int32_t rows = face.bottom - face.top + 1;
  if (face.depth >= FLAT_DARK_DEPTH) {
    draw_flat_rows(pixel, FLAT_DARK_COLOUR, rows);
    return;
  }
  const int32_t halvings = side + (face.depth >= FLAT_FADE_DEPTH ? 1 : 0);
  const uint32_t vstep = TEXTURE_SPAN / static_cast<uint32_t>(face.height);
  draw_column_rows(pixel, wall_textures.columns[halvings][slot][face.u],
                   first_texture_row(face, vstep), vstep, rows);
}

// Light modes 1 and 2: every texel times the multipliers shade_wall left for the column;
// through a lit column when the rows outweigh the texture rows to be shaded (a near face
// shows each texture row on several screen rows), else texel by texel.
void draw_shaded_slice(uint32_t* pixel, int32_t slot, const Face& face, LitColumn& lit) {
  const uint32_t* column = wall_textures.columns[0][slot][face.u];
  const int32_t rows = face.bottom - face.top + 1;
  const uint32_t vstep = TEXTURE_SPAN / static_cast<uint32_t>(face.height);
  const uint32_t v = first_texture_row(face, vstep);
  const int32_t first = static_cast<int32_t>(v >> 16);
  const int32_t last = static_cast<int32_t>((v + static_cast<uint32_t>(rows - 1) * vstep) >> 16);
  if (3 * rows > (last - first) + 24) {
    make_lit_column(lit, column, first, last);
    draw_column_rows(pixel, lit.texels, v, vstep, rows);
  } else {
    draw_shaded_rows(pixel, column, v, vstep, rows, current_shade());
  }
}

// The column has glass whose texture column lies in the pane's frame.
bool glass_frame_column(int32_t column) {
  const uint32_t u = static_cast<uint32_t>(column_buffers.glass_u[column]);
  return column_buffers.glass_depth[column] != 0 && (u < GLASS_PANE_FIRST || u >= GLASS_PANE_END);
}

void record_glass(int32_t column, const Face& face, int32_t side) {
  column_buffers.glass_depth[column] = face.depth;
  column_buffers.glass_top[column] = face.top;
  column_buffers.glass_bottom[column] = face.bottom;
  column_buffers.glass_height[column] = face.height;
  column_buffers.glass_u[column] = face.u;
  column_buffers.glass_side[column] = side;
}

// One column: walk the grid from the player's cell to the first solid cell, remembering the
// nearest glass face passed on the way, then draw that cell's wall slice, flat lit or
// shaded (the light mode is the same for every column).
// The tile map inside a border of wall cells, as tile_at reads the cells just outside the
// grid: a ray from inside the grid ends on the border at the latest, so its walk reads the
// cells by index without testing the bounds. Made for each frame from the tile map.
constexpr int32_t WALLED_SIZE = MAP_SIZE + 2;
struct WalledMap {
  uint8_t cells[WALLED_SIZE * WALLED_SIZE];
};

void make_walled_map(WalledMap& map) {
  std::memset(map.cells, 1, WALLED_SIZE);
  for (int32_t row = 0; row < MAP_SIZE; ++row) {
    uint8_t* line = map.cells + (row + 1) * WALLED_SIZE;
    line[0] = 1;
    std::memcpy(line + 1, world.tiles + row * MAP_SIZE, MAP_SIZE);
    line[MAP_SIZE + 1] = 1;
  }
  std::memset(map.cells + (MAP_SIZE + 1) * WALLED_SIZE, 1, WALLED_SIZE);
}

// The cell a ray enters: by index in the walled map when the walk started inside the grid
// (WALLED), else by tile_at.
template <bool WALLED>
struct CellReader {
  const uint8_t* walled;
  int32_t at;

  void cross_x(int32_t step) {
    if constexpr (WALLED) at += step;
  }
  void cross_y(int32_t step) {
    if constexpr (WALLED) at += step * WALLED_SIZE;
  }
  int32_t tile(const GridWalk& walk) const {
    if constexpr (WALLED) return walled[at];
    return tile_at(walk.cell_x, walk.cell_y);
  }
};

template <bool FLAT_LIGHT, bool WALLED>
void cast_column(int32_t column, LitColumn& lit, const WalledMap& walled) {
  const int32_t angle = wrap_add(column_angle[column], player.angle) & ANGLE_MASK;
  const Fixed16 dir_x = cos_table[angle];
  const Fixed16 dir_y = sin_table[angle];
  GridWalk walk = start_grid_walk(player.x, player.y, dir_x, dir_y);
  CellReader<WALLED> cells{walled.cells, (walk.cell_y + 1) * WALLED_SIZE + walk.cell_x + 1};

  column_buffers.glass_depth[column] = 0;
  int32_t side = 0;
  int32_t tile = 0;
  int32_t raw = 0;  // ray length to the face crossed last
  // No step limit: everything outside the grid reads as a wall, so every ray ends at the
  // latest one cell past the edge. Ties cross the y line.
  for (;;) {
    if (walk.side_x < walk.side_y) {
      raw = walk.cross_x();
      cells.cross_x(walk.step_x);
      side = 0;
    } else {
      raw = walk.cross_y();
      cells.cross_y(walk.step_y);
      side = 1;
    }
    tile = cells.tile(walk);
    if (tile == TILE_EMPTY) continue;  // most cells a ray crosses
    if (tile == TILE_GLASS) {
      if (column_buffers.glass_depth[column] == 0) {
        record_glass(column, face_geometry(column, side, raw, dir_x, dir_y), side);
      }
      continue;
    }
    if (is_solid_tile(tile)) break;
  }

  const Face face = face_geometry(column, side, raw, dir_x, dir_y);
  column_buffers.wall_depth[column] = face.depth;
  // A glass face in front whose texture column lies in the pane's frame covers the wall
  // with opaque texels: it is nearer, so at least as tall, and the glass pass draws every
  // row of it.
  if (glass_frame_column(column)) return;
  const int32_t slot = tile == TILE_PORTAL ? WALL_TEXTURE_PORTAL : tile & (TEXTURE_SLOTS - 1);
  uint32_t* pixel = frame_buffer + face.top * FB_WIDTH + column;
  if constexpr (FLAT_LIGHT) {
    draw_flat_lit_slice(pixel, slot, face, side);
  } else {
    shade_wall(walk.cell_x, walk.cell_y, side, walk.step_x, walk.step_y, raw, face.depth, dir_x,
               dir_y);
    draw_shaded_slice(pixel, slot, face, lit);
  }
}

}  // namespace

void make_wall_textures() {
  const uint32_t count = texture_bank_change_count();
  if (wall_textures.made_at == count) return;
  for (int32_t slot = 0; slot <= WALL_TEXTURE_PORTAL; ++slot) {
    const uint32_t* texels =
        slot == WALL_TEXTURE_PORTAL ? texture_bank.portal : texture_bank.slots[slot];
    for (int32_t u = 0; u < TEXTURE_SIZE; ++u) {
      uint32_t* plain = wall_textures.columns[0][slot][u];
      uint32_t* halved = wall_textures.columns[1][slot][u];
      uint32_t* quarter = wall_textures.columns[2][slot][u];
      for (int32_t v = 0; v <= TEXTURE_SIZE; ++v) {
        const uint32_t texel = texels[texel_index(u, v & (TEXTURE_SIZE - 1))];
        plain[v] = texel;
        halved[v] = halve_channels_times<1>(texel);
        quarter[v] = halve_channels_times<2>(texel);
      }
    }
  }
  make_glass_texels();
  wall_textures.made_at = count;
}

void render_view() {
  begin_shading_frame();
  // Ceiling and floor take the light at the player's own position, without fog or side.
  shade_point(player.x, player.y, 0, 0);
  uint32_t ceiling = apply_shade(static_cast<uint32_t>(world.ceiling_color));
  uint32_t floor = apply_shade(static_cast<uint32_t>(world.floor_color));
  // The muzzle flash brightens them in flat light (a quarter as much with fewer flashes);
  // in the other modes it is a light source.
  if (lights.light_mode == LIGHT_MODE_FLAT && stats.muzzle_flash_timer != 0) {
    const uint32_t boost = view_settings.fewer_flashes != 0 ? FLASH_BOOST_FEWER : FLASH_BOOST;
    ceiling = add_channels_saturated(ceiling, boost);
    floor = add_channels_saturated(floor, boost);
  }
  fill_span(frame_buffer, VIEW_HORIZON * FB_WIDTH, ceiling);
  fill_span(frame_buffer + VIEW_HORIZON * FB_WIDTH, (VIEW_ROWS - VIEW_HORIZON) * FB_WIDTH, floor);

  make_wall_textures();
  LitColumn lit;
  WalledMap walled;
  if (static_cast<uint32_t>(cell_of(player.x)) < static_cast<uint32_t>(MAP_SIZE) &&
      static_cast<uint32_t>(cell_of(player.y)) < static_cast<uint32_t>(MAP_SIZE)) {
    make_walled_map(walled);
    if (lights.light_mode == LIGHT_MODE_FLAT) {
      for (int32_t column = 0; column < VIEW_COLUMNS; ++column) {
        cast_column<true, true>(column, lit, walled);
      }
    } else {
      for (int32_t column = 0; column < VIEW_COLUMNS; ++column) {
        cast_column<false, true>(column, lit, walled);
      }
    }
  } else if (lights.light_mode == LIGHT_MODE_FLAT) {
    for (int32_t column = 0; column < VIEW_COLUMNS; ++column) {
      cast_column<true, false>(column, lit, walled);
    }
  } else {
    for (int32_t column = 0; column < VIEW_COLUMNS; ++column) {
      cast_column<false, false>(column, lit, walled);
    }
  }

  // Sprites behind glass (and in columns without it) first, then the glass over them, then
  // the sprites in front of the glass, untinted.
  draw_sprites(SPRITE_PASS_BEHIND_GLASS);
  draw_glass();
  draw_sprites(SPRITE_PASS_BEFORE_GLASS);
  end_shading_frame();
}
