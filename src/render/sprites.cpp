// draw_sprites: projection, ordering, clipping and the row loops of the sprite pass.
#include "render/sprites.h"

#include "lighting/light_state.h"
#include "lighting/shading.h"
#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "render/colour_ops.h"
#include "render/frame_buffer.h"
#include "render/texture_bank.h"
#include "render/wall_caster.h"

SpriteState sprite_state;

namespace {

// Entities this close to the camera plane, or behind it, are not drawn.
constexpr int32_t NEAR_PLANE = 8;
constexpr int32_t FOCAL_LENGTH = 239;  // pixels, the same projection as the walls
constexpr uint32_t CELL_HEIGHT_SCALE = 15296;  // a cell is 15296 / depth pixels tall
constexpr int32_t VIEW_CENTRE = 160;
constexpr int32_t LAST_COLUMN = FB_WIDTH - 1;
constexpr int32_t LAST_ROW = FB_HEIGHT - 1;

// How a sprite's opaque texels reach the screen; fixed for the whole sprite.
enum class Look { Plain, Halved, Dark, Shaded };

// One column of a sprite. The look is a template argument and the texture rows come
// from the sprite's row table, so a row is a table read, a texel read, the key test and
// the look's few operations; keyed texels leave the pixel. Most texels of a slim sprite
// are keyed, which is why the row's own work is kept this small.
template <Look LOOK>
void draw_sprite_rows(uint32_t* pixel, const uint32_t* texture_column,
                      const uint32_t* row_offsets, int32_t rows, ShadeFactors shade) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint32_t texel = texture_column[row_offsets[r]];
    if (texel != TEXTURE_TRANSPARENT_KEY) {
      if constexpr (LOOK == Look::Plain) *pixel = texel;
      if constexpr (LOOK == Look::Halved) *pixel = halve_channels(texel);
      if constexpr (LOOK == Look::Dark) *pixel = FLAT_DARK_COLOUR;
      if constexpr (LOOK == Look::Shaded) *pixel = shade_texel(texel, shade);
    }
    pixel += FB_WIDTH;
  }
}

// Where a sprite lands on screen, all clipped to the view.
struct SpriteRect {
  int32_t depth;
  int32_t left, top;  // the unclipped corner the texture is measured from
  int32_t x0, x1, y0, y1;
  uint32_t step;      // texture step per pixel, Fixed16, both axes
};

// Farthest first by squared distance, compared unsigned; an entry passes an earlier one
// only when strictly farther, so equal distances keep index order.
void sort_by_distance(int32_t count) {
  int32_t* order = sprite_state.sprite_order;
  for (int32_t i = 1; i < count; ++i) {
    const int32_t index = order[i];
    const uint32_t d2 = world.entities[index].distance2;
    int32_t j = i - 1;
    while (j >= 0 && world.entities[order[j]].distance2 < d2) {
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

// The texel offset of each drawn row in a texture column: the same for every column of the
// sprite, so it is worked out once. v starts at the clipped top row's place in the texture.
void fill_row_offsets(const SpriteRect& rect, uint32_t* row_offsets) {
  uint32_t v = static_cast<uint32_t>(wrap_sub(rect.y0, rect.top)) * rect.step;
  const int32_t rows = rect.y1 - rect.y0 + 1;
  for (int32_t r = 0; r < rows; ++r) {
    row_offsets[r] = ((v >> 16) & 127) * TEXTURE_SIZE;
    v += rect.step;
  }
}

template <Look LOOK>
void draw_sprite_columns(const EntityRecord& e, const SpriteRect& rect, SpritePass pass) {
  const uint32_t* texture = texture_bank.slots[e.texture & (TEXTURE_SLOTS - 1)];
  const int32_t rows = rect.y1 - rect.y0 + 1;
  uint32_t row_offsets[FB_HEIGHT];
  ShadeFactors shade{256, 256, 256};
  bool first = true;
  for (int32_t c = rect.x0; c <= rect.x1; ++c) {
    const int32_t glass = column_buffers.glass_depth[c];
    const bool behind_glass = glass == 0 || rect.depth >= glass;
    if (behind_glass != (pass == SPRITE_PASS_BEHIND_GLASS)) continue;
    if (rect.depth >= column_buffers.wall_depth[c]) continue;
    // Set up on the first column drawn, so a sprite hidden in this pass costs neither the
    // row table nor its shading; the multipliers are the same for every column.
    if (first) {
      first = false;
      fill_row_offsets(rect, row_offsets);
      if constexpr (LOOK == Look::Shaded) {
        shade_sprite(e.x, e.y, rect.depth);
        shade = current_shade();
      }
    }
    const uint32_t u = ((static_cast<uint32_t>(wrap_sub(c, rect.left)) * rect.step) >> 16) & 127;
    draw_sprite_rows<LOOK>(frame_buffer + rect.y0 * FB_WIDTH + c, texture + u, row_offsets, rows,
                           shade);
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
    sprite_state.sprite_order[i] = i;
  }
  sort_by_distance(count);

  for (int32_t n = 0; n < count; ++n) {
    const EntityRecord& e = world.entities[sprite_state.sprite_order[n]];
    if (e.texture == 0) continue;
    SpriteRect rect;
    if (!project(e, c, s, rect)) continue;
    if (lights.light_mode != LIGHT_MODE_FLAT) {
      draw_sprite_columns<Look::Shaded>(e, rect, pass);
    } else if (rect.depth < FLAT_FADE_DEPTH) {
      draw_sprite_columns<Look::Plain>(e, rect, pass);
    } else if (rect.depth < FLAT_DARK_DEPTH) {
      draw_sprite_columns<Look::Halved>(e, rect, pass);
    } else {
      draw_sprite_columns<Look::Dark>(e, rect, pass);
    }
  }
}
