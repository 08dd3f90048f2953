// draw_sprites: projection, ordering, clipping and the row loops of the sprite pass.
#include "render/sprites.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "assets/texture_bank.h"
#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "render/colour_ops.h"
#include "render/four_rows.h"
#include "render/frame_buffer.h"
#include "render/sprite_runs.h"
#include "render/wall_caster.h"

SpriteState sprite_state;

namespace {

// Entities this close to the camera plane, or behind it, are not drawn.
constexpr int32_t NEAR_PLANE = 8;
constexpr int32_t FOCAL_LENGTH = 239;          // pixels, the same projection as the walls
constexpr uint32_t CELL_HEIGHT_SCALE = 15296;  // a cell is 15296 / depth pixels tall
constexpr int32_t VIEW_CENTRE = 160;
constexpr int32_t LAST_COLUMN = FB_WIDTH - 1;
constexpr int32_t LAST_ROW = FB_HEIGHT - 1;

// How a sprite's opaque texels reach the screen; fixed for the whole sprite.
enum class Look { Plain, Halved, Dark, Shaded };

// Rows of one opaque run of a sprite column: every texel is known not to be the key, so a
// row is a table read, a texel read, the look's few operations and a store. The look is a
// template argument; a dark sprite reads no texels at all.
template <Look LOOK>
void draw_opaque_rows(uint32_t* pixel, const uint32_t* texture_column, const uint32_t* row_offsets,
                      int32_t rows, ShadeFactors shade) {
#pragma GCC unroll 8
  for (; rows > 0; --rows) {
    if constexpr (LOOK == Look::Dark) {
      *pixel = FLAT_DARK_COLOUR;
    } else {
      const uint32_t texel = texture_column[*row_offsets++];
      if constexpr (LOOK == Look::Plain) *pixel = texel;
      if constexpr (LOOK == Look::Halved) *pixel = halve_channels(texel);
      if constexpr (LOOK == Look::Shaded) *pixel = shade_texel(texel, shade);
    }
    pixel += FB_WIDTH;
  }
}

// Rows of one opaque run from the slot's palette indices: each texel's colour as the look
// makes it, made once for the sprite.
void draw_paletted_rows(uint32_t* pixel, const uint8_t* index_column, const uint32_t* row_offsets,
                        int32_t rows, const uint32_t* colours) {
#pragma GCC unroll 8
  for (; rows > 0; --rows) {
    *pixel = colours[index_column[*row_offsets++]];
    pixel += FB_WIDTH;
  }
}

// Where a sprite lands on screen, all clipped to the view.
struct SpriteRect {
  int32_t depth;
  int32_t left, top;  // the unclipped corner the texture is measured from
  int32_t x0, x1, y0, y1;
  uint32_t step;  // texture step per pixel, Fixed16, both axes
};

// Farthest first by squared distance, compared unsigned, equal distances in index order:
// the order an insertion sort of the indices in turn gives when an entry passes an earlier
// one only when strictly farther. It is one total order, so sorting from any arrangement
// gives the same result, and the sort starts from the last call's order when that still
// holds each index below count once: the entities move little between frames, and not at
// all between the two passes, so the order is mostly sorted already.
bool drawn_before(int32_t a, int32_t b) {
  const uint32_t da = world.entities[a].distance2;
  const uint32_t db = world.entities[b].distance2;
  return da > db || (da == db && a < b);
}

void sort_by_distance(int32_t count) {
  int32_t* order = sprite_state.sprite_order;
  uint32_t seen = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t index = static_cast<uint32_t>(order[i]);
    if (index < static_cast<uint32_t>(count)) seen |= 1u << index;
  }
  const uint32_t all = count == 32 ? 0xFFFFFFFFu : (1u << count) - 1;
  if (seen != all) {
    for (int32_t i = 0; i < count; ++i) order[i] = i;
  }
  for (int32_t i = 1; i < count; ++i) {
    const int32_t index = order[i];
    int32_t j = i - 1;
    while (j >= 0 && drawn_before(index, order[j])) {
      order[j + 1] = order[j];
      --j;
    }
    order[j + 1] = index;
  }
}

// The camera-space projection of e with C and S the cosine and negated sine of the view
// angle; 0 when the sprite is too near, behind the camera or off screen.
int project(const EntityRecord& e, Fixed16 c, Fixed16 s, SpriteRect& rect) {
  const int32_t dx = wrap_sub(e.x, player.x);
  const int32_t dy = wrap_sub(e.y, player.y);
  const int32_t depth = wrap_sub(fixed_mul(dx, c), fixed_mul(dy, s));
  if (depth <= NEAR_PLANE) return 0;
  const int32_t lateral = wrap_add(fixed_mul(dx, s), fixed_mul(dy, c));  // + is right
  const int32_t screen_x = wrap_add(wrap_mul(lateral, FOCAL_LENGTH) / depth, VIEW_CENTRE);
  const int32_t size = static_cast<int32_t>(CELL_HEIGHT_SCALE / static_cast<uint32_t>(depth));
  int32_t w = fixed_mul(size, e.scale == 0 ? FIXED_ONE : e.scale);
  if (w <= 0) w = 1;
  rect.depth = depth;
  rect.left = wrap_sub(screen_x, w >> 1);
  const int32_t bottom = VIEW_HORIZON + (size >> 1);  // the floor line at that depth
  rect.top = wrap_sub(bottom, w);
  rect.x0 = rect.left < 0 ? 0 : rect.left;
  const int32_t right = wrap_add(rect.left, w - 1);
  rect.x1 = right > LAST_COLUMN ? LAST_COLUMN : right;
  if (rect.x0 > rect.x1) return 0;
  rect.y0 = rect.top < 0 ? 0 : rect.top;
  rect.y1 = bottom > LAST_ROW ? LAST_ROW : bottom;
  if (rect.y0 > rect.y1) return 0;
  rect.step = TEXTURE_SPAN / static_cast<uint32_t>(w);
  return 1;
}

// The texture row v >> 16 only grows down the sprite, from the clipped top row's place in
// the texture; it reaches 128 only on the floor row of a sprite whose size divides the
// texture's 128 << 16 exactly, and that row shows texture row 0 (the row is masked). Where
// the screen rows of texture row t begin is needed only where a run of the slot begins or
// ends (its edges).
void fill_sprite_rows(const SpriteRect& rect, const SlotRuns& runs, SpriteRows& table) {
  const uint32_t step = rect.step;
  const uint32_t v0 = static_cast<uint32_t>(wrap_sub(rect.y0, rect.top)) * step;
  const int32_t rows = rect.y1 - rect.y0 + 1;
  // ((v >> 16) AND 127) * 128 is (v >> 9) AND 0x3F80.
#if defined(__SSE2__)
  __m128i v = four_row_positions(v0, step);
  const __m128i four_steps = _mm_set1_epi32(static_cast<int32_t>(4 * step));
  const __m128i row_mask = _mm_set1_epi32(0x3F80);
  for (int32_t r = 0; r < rows; r += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(table.offsets + r),
                     _mm_and_si128(_mm_srli_epi32(v, 9), row_mask));
    v = _mm_add_epi32(v, four_steps);
  }
#else
  uint32_t v = v0;
  for (int32_t r = 0; r < rows; ++r) {
    table.offsets[r] = (v >> 9) & 0x3F80;
    v += step;
  }
#endif
  // The first row whose v reaches t << 16: ceil(((t << 16) - v0) / step), 0 if v0 is there
  // already, at most rows (never, for a sprite so wide that its step is 0).
  for (int32_t k = 0; k < runs.edge_count; ++k) {
    const uint32_t t = runs.edges[k];
    const uint32_t target = t << 16;
    uint32_t first = 0;
    if (target > v0) {
      first = step == 0 ? static_cast<uint32_t>(rows) : (target - v0 - 1) / step + 1;
      if (first > static_cast<uint32_t>(rows)) first = static_cast<uint32_t>(rows);
    }
    table.first_row[t] = static_cast<int32_t>(first);
  }
}

// One column: the screen rows of each opaque run of its texture column, and the floor row
// if it shows texture row 0 again, each span drawn by draw(first pixel, first row offset,
// rows).
template <typename DrawRows>
void draw_sprite_column(uint32_t* top_pixel, const SpriteRows& table, const SpriteRun* runs,
                        int32_t count, DrawRows draw) {
  for (int32_t k = 0; k < count; ++k) {
    const int32_t begin = table.first_row[runs[k].first];
    const int32_t end = table.first_row[runs[k].last + 1];
    draw(top_pixel + begin * FB_WIDTH, table.offsets + begin, end - begin);
  }
  if (count > 0 && runs[0].first == 0) {
    const int32_t begin = table.first_row[TEXTURE_SIZE];
    const int32_t end = table.first_row[TEXTURE_SIZE + 1];
    draw(top_pixel + begin * FB_WIDTH, table.offsets + begin, end - begin);
  }
}

// The colours of a slot's palette as the look makes them.
template <Look LOOK>
void make_colours(const SlotRuns& runs, ShadeFactors shade, uint32_t* colours) {
  const int32_t count = runs.palette_count;
  if constexpr (LOOK == Look::Halved) {
    for (int32_t i = 0; i < count; ++i) colours[i] = halve_channels(runs.palette[i]);
  } else {
#if defined(__SSE2__)
    for (int32_t i = 0; i < count; i += 4) {
      const __m128i texels = _mm_load_si128(reinterpret_cast<const __m128i*>(runs.palette + i));
      _mm_store_si128(reinterpret_cast<__m128i*>(colours + i), shade_four_texels(texels, shade));
    }
#else
    for (int32_t i = 0; i < count; ++i) colours[i] = shade_texel(runs.palette[i], shade);
#endif
  }
}

// Pass 1 walks every column of the sprite, draws those behind glass or without it, and notes
// the span of the ones in front of glass; pass 2 walks only that span.
template <Look LOOK>
void draw_sprite_columns(int32_t index, const SpriteRect& rect, SpritePass pass) {
  const EntityRecord& e = world.entities[index];
  const int32_t slot = static_cast<int32_t>(e.texture & (TEXTURE_SLOTS - 1));
  const uint32_t* texture = texture_bank.slots[slot];
  const bool first_pass = pass == SPRITE_PASS_BEHIND_GLASS;
  int32_t from = rect.x0;
  int32_t to = rect.x1;
  if (!first_pass) {
    from = sprite_state.before_glass_first[index];
    to = sprite_state.before_glass_last[index];
  }
  int32_t before_first = FB_WIDTH;
  int32_t before_last = -1;
  uint32_t* const top_row = frame_buffer + rect.y0 * FB_WIDTH;
  SpriteRows& table = sprite_state.rows[index];
  const SlotRuns* runs = nullptr;
  ShadeFactors shade = shade_factors(256, 256, 256);
  // A shaded or halved sprite of a slot with a palette draws from the palette's colours,
  // shaded or halved once.
  constexpr bool MAY_USE_PALETTE = LOOK == Look::Shaded || LOOK == Look::Halved;
  alignas(16) uint32_t colours[MAX_PALETTE_COLOURS];
  bool paletted = false;
  for (int32_t c = from; c <= to; ++c) {
    if (rect.depth >= column_buffers.wall_depth[c]) continue;
    const int32_t glass = column_buffers.glass_depth[c];
    const bool behind_glass = glass == 0 || rect.depth >= glass;
    if (behind_glass != first_pass) {
      if (before_first == FB_WIDTH) before_first = c;
      before_last = c;
      continue;
    }
    // Set up on the first column drawn, so a sprite hidden in this pass costs neither the
    // row table nor its shading; the multipliers are the same for every column.
    if (runs == nullptr) {
      runs = &sprite_runs(slot);
      if (sprite_state.rows_made[index] == 0) {
        fill_sprite_rows(rect, *runs, table);
        sprite_state.rows_made[index] = 1;
      }
      if constexpr (LOOK == Look::Shaded) {
        shade_sprite(e.x, e.y, rect.depth);
        shade = current_shade();
      }
      if constexpr (MAY_USE_PALETTE) {
        paletted = runs->palette_count > 0;
        if (paletted) make_colours<LOOK>(*runs, shade, colours);
      }
    }
    const uint32_t u = ((static_cast<uint32_t>(wrap_sub(c, rect.left)) * rect.step) >> 16) & 127;
    if (MAY_USE_PALETTE && paletted) {
      const uint8_t* index_column = runs->indices + u;
      draw_sprite_column(
          top_row + c, table, runs->runs[u], runs->count[u],
          [index_column, &colours](uint32_t* pixel, const uint32_t* offsets, int32_t rows) {
            draw_paletted_rows(pixel, index_column, offsets, rows, colours);
          });
    } else {
      const uint32_t* texture_column = texture + u;
      draw_sprite_column(
          top_row + c, table, runs->runs[u], runs->count[u],
          [texture_column, shade](uint32_t* pixel, const uint32_t* offsets, int32_t rows) {
            draw_opaque_rows<LOOK>(pixel, texture_column, offsets, rows, shade);
          });
    }
  }
  if (first_pass) {
    sprite_state.before_glass_first[index] = static_cast<int16_t>(before_first);
    sprite_state.before_glass_last[index] = static_cast<int16_t>(before_last);
  }
}

}  // namespace

void draw_sprites(SpritePass pass) {
  const int32_t count = world.entity_count < MAX_ENTITIES ? world.entity_count : MAX_ENTITIES;
  if (count <= 0) return;
  const int32_t a = (ANGLE_STEPS - player.angle) & ANGLE_MASK;
  const Fixed16 c = cos_table[a];
  const Fixed16 s = sin_table[a];  // the negated sine of the view angle
  for (int32_t i = 0; i < count; ++i) {
    EntityRecord& e = world.entities[i];
    const int32_t dx = wrap_sub(e.x, player.x);
    const int32_t dy = wrap_sub(e.y, player.y);
    e.distance2 = static_cast<uint32_t>(wrap_add(wrap_mul(dx, dx), wrap_mul(dy, dy)));
  }
  sort_by_distance(count);
  if (pass == SPRITE_PASS_BEHIND_GLASS) {
    for (int32_t i = 0; i < count; ++i) {
      sprite_state.before_glass_first[i] = FB_WIDTH;
      sprite_state.before_glass_last[i] = -1;
      sprite_state.rows_made[i] = 0;
    }
  }

  for (int32_t n = 0; n < count; ++n) {
    const int32_t index = sprite_state.sprite_order[n];
    const EntityRecord& e = world.entities[index];
    if (e.texture == 0) continue;
    if (pass == SPRITE_PASS_BEFORE_GLASS &&
        sprite_state.before_glass_first[index] > sprite_state.before_glass_last[index]) {
      continue;
    }
    SpriteRect rect;
    if (!project(e, c, s, rect)) continue;
    if (lights.light_mode != LIGHT_MODE_FLAT) {
      draw_sprite_columns<Look::Shaded>(index, rect, pass);
    } else if (rect.depth < FLAT_FADE_DEPTH) {
      draw_sprite_columns<Look::Plain>(index, rect, pass);
    } else if (rect.depth < FLAT_DARK_DEPTH) {
      draw_sprite_columns<Look::Halved>(index, rect, pass);
    } else {
      draw_sprite_columns<Look::Dark>(index, rect, pass);
    }
  }
}
