// The minimap: a 66x66 box at (250, 10) holding the 32x32 cells at two pixels each, the
// doors in their own colours, every other non-empty code grey; the player is a 2x2 marker
// and its heading one red pixel six pixels ahead.
//
// The box with its cells changes only when a tile does, so it is kept as a picture, made
// from a copy of the tile map and made again when the tile map no longer matches that copy
// (a door, any tile written, a level loaded); each frame copies it and draws the player's
// marker over it.
#include "hud/minimap.h"

#include <cstring>

#include "math/angle_tables.h"
#include "math/fixed_point.h"
#include "render/frame_buffer.h"
#include "state/input_state.h"
#include "state/tile_map.h"
#include "state/world_state.h"

MinimapPicture minimap_picture;

namespace {

constexpr int32_t BOX_LEFT = 250;
constexpr int32_t BOX_TOP = 10;
constexpr int32_t MAP_LEFT = BOX_LEFT + 1;  // first cell column, inside the box's outline
constexpr int32_t MAP_TOP = BOX_TOP + 1;
constexpr int32_t HEADING_LENGTH = 6;

uint32_t cell_colour(int32_t code) {
  if (code == TILE_DOOR_CLOSED) return 0xE0A000;
  if (code == TILE_DOOR_OPEN) return 0x00FF00;
  return 0x808080;
}

// The box, its outline and the cells, drawn into the frame as the minimap always drew them,
// then kept.
void make_picture() {
  MinimapPicture& picture = minimap_picture;
  std::memcpy(picture.tiles, world.tiles, sizeof picture.tiles);
  fill_rect(BOX_LEFT, BOX_TOP, MINIMAP_BOX_SIZE, MINIMAP_BOX_SIZE, 0x101010);
  frame_rect(BOX_LEFT, BOX_TOP, MINIMAP_BOX_SIZE, MINIMAP_BOX_SIZE, 0xFFD000);
  for (int32_t r = 0; r < MAP_SIZE; ++r) {
    for (int32_t c = 0; c < MAP_SIZE; ++c) {
      const int32_t code = tile_at(c, r);
      if (code == TILE_EMPTY) continue;
      fill_rect(MAP_LEFT + 2 * c, MAP_TOP + 2 * r, 2, 2, cell_colour(code));
    }
  }
  for (int32_t row = 0; row < MINIMAP_BOX_SIZE; ++row) {
    std::memcpy(picture.pixels[row], frame_buffer + (BOX_TOP + row) * FB_WIDTH + BOX_LEFT,
                sizeof picture.pixels[row]);
  }
  picture.made = 1;
  picture.times_made += 1;
}

}  // namespace

void draw_minimap() {
  if (input.minimap_on == 0) return;
  MinimapPicture& picture = minimap_picture;
  if (picture.made == 0 || std::memcmp(picture.tiles, world.tiles, sizeof picture.tiles) != 0) {
    make_picture();
  } else {
    for (int32_t row = 0; row < MINIMAP_BOX_SIZE; ++row) {
      std::memcpy(frame_buffer + (BOX_TOP + row) * FB_WIDTH + BOX_LEFT, picture.pixels[row],
                  sizeof picture.pixels[row]);
    }
  }
  // Two minimap pixels per 64 map units.
  const int32_t px = wrap_add(MAP_LEFT, player.x >> 5);
  const int32_t py = wrap_add(MAP_TOP, player.y >> 5);
  fill_rect(px, py, 2, 2, 0xFFFF00);
  const int32_t a = player.angle & ANGLE_MASK;
  put_pixel(wrap_add(px, fixed_mul_small(HEADING_LENGTH, cos_table[a])),
            wrap_add(py, fixed_mul_small(HEADING_LENGTH, sin_table[a])), 0xFF0000);
}
