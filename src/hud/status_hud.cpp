// The status HUD: fixed rectangles and texts on the 320x240 frame.
#include "hud/status_hud.h"

#include "hud/weapon_pictures.h"

#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "render/text_hooks.h"
#include "state/world_state.h"

namespace {

struct Rect {
  int32_t x, y, w, h;
  uint32_t colour;
};

// Rectangles whose y is given relative to the weapon's top line y0.
void fill_all(const Rect* rects, int32_t n, int32_t y0) {
  for (int32_t i = 0; i < n; ++i)
    fill_rect(rects[i].x, y0 + rects[i].y, rects[i].w, rects[i].h, rects[i].colour);
}

constexpr Rect CROSSHAIR[] = {
    {156, 120, 9, 1, 0xFFFFFF},
    {160, 116, 1, 9, 0xFFFFFF},
    {160, 120, 1, 1, 0x00FF00},
};

constexpr Rect KNIFE[] = {
    {166, 0, 6, 26, 0xD0D0D0},    // blade
    {168, 0, 2, 26, 0xFFFFFF},    // blade highlight
    {167, -4, 4, 4, 0xB0B0B0},    // tip
    {168, -7, 2, 3, 0xE0E0E0},    // point
    {160, 26, 18, 5, 0xD4AF37},   // guard
    {164, 31, 10, 22, 0x502A10},  // handle
};

constexpr Rect PISTOL_FLASH[] = {
    {157, 165, 7, 18, 0xFFFF00},
    {152, 170, 17, 8, 0xFFAA00},
    {158, 168, 5, 12, 0xFFFFFF},
};

constexpr Rect PISTOL[] = {
    {154, 0, 13, 28, 0x3A3A3A},   // slide, outer
    {156, 0, 9, 28, 0x555555},    // slide
    {158, 0, 5, 28, 0x777777},    // slide highlight
    {150, 24, 21, 24, 0x252525},  // frame
    {152, 26, 17, 22, 0x453020},  // grip
};

constexpr Rect SHOTGUN_FLASH[] = {
    {146, 155, 28, 22, 0xFFAA00},
    {150, 158, 20, 16, 0xFFFF00},
    {154, 162, 12, 10, 0xFFFFFF},
};

constexpr Rect SHOTGUN[] = {
    {148, 0, 10, 32, 0x2B2B2B},   // left barrel
    {150, 0, 6, 32, 0x484848},    // left barrel highlight
    {162, 0, 10, 32, 0x2B2B2B},   // right barrel
    {164, 0, 6, 32, 0x484848},    // right barrel highlight
    {158, 0, 4, 32, 0x222222},    // gap between the barrels
    {144, 20, 32, 18, 0x603818},  // stock
    {146, 20, 28, 14, 0x7A4820},  // stock highlight
};

constexpr auto DEATH_TEXT = cp1251("ВЫ ПОГИБЛИ! НАЖМИТЕ [R]");

// The held weapon; while the muzzle flash lasts it takes its attack pose (the knife
// thrusts up, the guns recoil down over their flash).
void draw_weapon_view() {
  const bool attacking = stats.muzzle_flash_timer != 0;
  if (view_settings.weapon_pictures != 0 && weapon_pictures.loaded != 0) {
    // The pictures take the rectangles' place and pose: the knife's centre line, the
    // guns' recoil down and the knife's thrust up, from the same timer.
    const int32_t weapon = options.current_weapon;
    const int32_t x = weapon == 0 ? 169 : 160;
    const int32_t dy = !attacking ? 0 : weapon == 0 ? -12 : weapon == 2 ? 4 : 3;
    draw_weapon_picture(weapon, attacking, x, dy);
    return;
  }
  if (options.current_weapon == 0) {
    fill_all(KNIFE, 6, attacking ? 178 : 190);
  } else if (options.current_weapon == 2) {
    if (attacking) fill_all(SHOTGUN_FLASH, 3, 0);
    fill_all(SHOTGUN, 7, attacking ? 192 : 188);
  } else {
    if (attacking) fill_all(PISTOL_FLASH, 3, 0);
    fill_all(PISTOL, 5, attacking ? 195 : 192);
  }
}

void draw_read_outs() {
  draw_text(8, 8, engine_text("HP:"), 0x00FF00);
  draw_number(34, 8, static_cast<uint32_t>(stats.health), 0xFFFFFF);
  fill_rect(66, 8, 50, 8, 0x441010);
  frame_rect(66, 8, 50, 8, 0xFFFFFF);
  const int32_t w = health_bar_width(stats.health, stats.max_health);
  if (w > 0) fill_rect(67, 9, w, 6, stats.health > 30 ? 0x00CC33 : 0xFF2222);
  draw_text(126, 8, engine_text("AMMO:"), 0xFFFF00);
  draw_number(168, 8, static_cast<uint32_t>(stats.ammo), 0xFFFF00);
  if (stats.keys > 0) {
    draw_text(204, 8, engine_text("KEY:"), 0xFF00FF);
    draw_number(238, 8, static_cast<uint32_t>(stats.keys), 0xFF00FF);
  }
  if (options.hud_debug != 0) {
    draw_text(8, 20, engine_text("SCORE:"), 0x00FFFF);
    draw_number(58, 20, static_cast<uint32_t>(stats.score), 0x00FFFF);
  }
}

void draw_weapon_box() {
  fill_rect(228, 222, 88, 14, 0x141414);
  frame_rect(228, 222, 88, 14, 0x444444);
  if (options.current_weapon == 0) {
    draw_text(233, 225, engine_text("KNIFE"), 0x00FFFF);
  } else if (options.current_weapon == 2) {
    draw_text(233, 225, engine_text("SHOTGUN"),
              0xFFAA00);  // reaches into the first slot; slots come after
  } else {
    draw_text(233, 225, engine_text("PISTOL"), 0xFFFF00);
  }
  for (int32_t slot = 0; slot < 3; ++slot) frame_rect(287 + 8 * slot, 225, 6, 8, 0x555555);
  frame_rect(287 + 8 * options.current_weapon, 225, 6, 8, 0xFFFF00);
}

// Each pixel of the rectangle (inside the frame) a quarter of the way to colour, channel
// by channel.
void tint_quarter(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  for (int32_t row = y; row < y + h; ++row) {
    for (int32_t column = x; column < x + w; ++column) {
      uint32_t& pixel = frame_buffer[row * FB_WIDTH + column];
      uint32_t mixed = 0;
      for (int32_t shift = 0; shift <= 16; shift += 8) {
        const uint32_t p = (pixel >> shift) & 0xFF;
        const uint32_t c = (colour >> shift) & 0xFF;
        mixed |= ((p * 3 + c) >> 2) << shift;
      }
      pixel = mixed;
    }
  }
}

}  // namespace

int32_t health_bar_width(int32_t health, int32_t max_health) {
  const int64_t cap = max_health != 0 ? max_health : 100;
  const int64_t w = static_cast<int64_t>(health) * 48 / cap;
  return static_cast<int32_t>(w > 48 ? 48 : w);
}

void draw_status_hud() {
  if (options.weapons_enabled != 0 && options.weapons_shown != 0 && options.current_weapon != -1) {
    if (options.crosshair_on != 0) fill_all(CROSSHAIR, 3, 0);
    draw_weapon_view();
    draw_read_outs();
    draw_weapon_box();
  }
  if (stats.damage_flash_timer > 0 && view_settings.fewer_flashes != 0) {
    // A quarter of the red over the picture; the side edges leave the corners to the top
    // and bottom ones, so no pixel is tinted twice.
    tint_quarter(0, 0, 320, 3, 0xFF0000);
    tint_quarter(0, 237, 320, 3, 0xFF0000);
    tint_quarter(0, 3, 3, 234, 0xFF0000);
    tint_quarter(317, 3, 3, 234, 0xFF0000);
  } else if (stats.damage_flash_timer > 0) {
    fill_rect(0, 0, 320, 3, 0xFF0000);
    fill_rect(0, 237, 320, 3, 0xFF0000);
    fill_rect(0, 0, 3, 240, 0xFF0000);
    fill_rect(317, 0, 3, 240, 0xFF0000);
  }
  if (stats.dead != 0 && view_settings.death_box != 0) {
    fill_rect(20, 95, 280, 50, 0x880000);
    frame_rect(20, 95, 280, 50, 0xFFFFFF);
    draw_text(32, 114, DEATH_TEXT, 0xFFFF00);
  }
}
