// shade_point and its two front ends for walls and sprites: the Lightmap colour of the
// sample's cell, in light mode 2 the light sources and the flashlight on top, then the
// distance and side darkening.
#include "lighting/shading.h"

#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "world/world_state.h"

ShadeState shading;

namespace {

// The distance fog: full light up to FOG_NEAR map units, then falling linearly to 32/256
// at FOG_FAR and beyond.
constexpr int32_t FOG_NEAR = 280;
constexpr int32_t FOG_FAR = 720;
constexpr uint32_t FOG_FLOOR = 32;
// A face crossed along a line y = const takes three quarters of the light.
constexpr uint32_t SIDE_FACTOR = 192;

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
  const int32_t half = static_cast<int32_t>(static_cast<int64_t>(fwd) * sin_table[cone] /
                                            cos_table[cone]);
  const uint32_t off_axis = abs_u32(lat);
  if (half <= 0 || off_axis >= static_cast<uint32_t>(half)) return;
  strength = (static_cast<uint32_t>(half) - off_axis) * strength / static_cast<uint32_t>(half);
  if (light_visible(player.x, player.y, x, y)) add_light(0xFFFFFF, strength);
}

}  // namespace

void add_light(uint32_t color, uint32_t amount) {
  shading.light_b += (color & 255) * amount / 255;
  shading.light_g += ((color >> 8) & 255) * amount / 255;
  shading.light_r += ((color >> 16) & 255) * amount / 255;
}

void shade_point(int32_t x, int32_t y, int32_t distance, int32_t side) {
  shading.shade_r = shading.shade_g = shading.shade_b = 256;
  if (lights.light_mode == LIGHT_MODE_FLAT) return;

  // A point outside the grid wraps into it.
  const uint32_t base =
      lights.lightmap[(cell_of(y) & (MAP_SIZE - 1)) * MAP_SIZE + (cell_of(x) & (MAP_SIZE - 1))];
  shading.light_b = base & 255;
  shading.light_g = (base >> 8) & 255;
  shading.light_r = base >> 16;

  if (lights.light_mode == LIGHT_MODE_DYNAMIC) {
    for (int32_t s = FIRST_LIGHT_SLOT; s < LIGHT_SLOTS; ++s) {
      const LightSource& light = lights.light_slots[s];
      if ((light.flags & LIGHT_ON) == 0 || light.type == LIGHT_STATIC || light.radius <= 0) {
        continue;
      }
      int32_t amount = light_at(light, x, y);
      // With fewer flashes the muzzle flash lights a quarter as much.
      if (s == MUZZLE_FLASH_SLOT && view_settings.fewer_flashes != 0) amount >>= 2;
      if (amount != 0) add_light(static_cast<uint32_t>(light.color), static_cast<uint32_t>(amount));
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
  shade_point(hx, hy, depth, side);
}

void shade_sprite(int32_t x, int32_t y, int32_t depth) { shade_point(x, y, depth, 0); }
