// A separate model of the status HUD for pixel tests: it paints, from the HUD's own
// rectangle and text tables written out here, what the frame must show for given player
// values and options, and marks every pixel it paints. Its painters are its own (fill,
// outline, 8x8 glyphs with the one-pixel black shadow), so a test compares the engine's
// frame with an independent picture.
#pragma once

#include <cstdint>
#include <string>

#include "render/cp1251.h"
#include "render/frame_buffer.h"
#include "world/world_state.h"

struct HudPicture {
  uint32_t pixel[FB_PIXELS] = {};
  bool painted[FB_PIXELS] = {};

  void put(int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || x >= FB_WIDTH || y < 0 || y >= FB_HEIGHT) return;
    pixel[y * FB_WIDTH + x] = colour;
    painted[y * FB_WIDTH + x] = true;
  }
  void fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    for (int32_t r = y; r < y + h; ++r) {
      for (int32_t c = x; c < x + w; ++c) put(c, r, colour);
    }
  }
  void outline(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    for (int32_t c = x; c < x + w; ++c) put(c, y, colour), put(c, y + h - 1, colour);
    for (int32_t r = y; r < y + h; ++r) put(x, r, colour), put(x + w - 1, r, colour);
  }
  void text(int32_t x, int32_t y, const std::string& bytes, uint32_t colour) {
    for (size_t i = 0; i < bytes.size(); ++i, x += 8) {
      const uint8_t* glyph = font_8x8[static_cast<uint8_t>(bytes[i])];
      for (int32_t r = 0; r < 8; ++r) {
        for (int32_t c = 0; c < 8; ++c) {
          if ((glyph[r] & (0x80 >> c)) == 0) continue;
          put(x + c + 1, y + r + 1, 0x000000);
          put(x + c, y + r, colour);
        }
      }
    }
  }
  void number(int32_t x, int32_t y, uint32_t value, uint32_t colour) {
    text(x, y, std::to_string(value), colour);
  }
};

// What draw_status_hud must leave over the 3D view.
inline void paint_status_hud(HudPicture& p, const PlayerStats& s, const GameOptions& o) {
  const bool layer = o.weapons_enabled != 0 && o.weapons_shown != 0 && o.current_weapon != -1;
  const bool attack = s.muzzle_flash_timer != 0;
  if (layer) {
    if (o.crosshair_on != 0) {
      p.fill(156, 120, 9, 1, 0xFFFFFF);
      p.fill(160, 116, 1, 9, 0xFFFFFF);
      p.fill(160, 120, 1, 1, 0x00FF00);
    }
    if (o.current_weapon == 0) {
      const int32_t y0 = attack ? 178 : 190;
      p.fill(166, y0, 6, 26, 0xD0D0D0);
      p.fill(168, y0, 2, 26, 0xFFFFFF);
      p.fill(167, y0 - 4, 4, 4, 0xB0B0B0);
      p.fill(168, y0 - 7, 2, 3, 0xE0E0E0);
      p.fill(160, y0 + 26, 18, 5, 0xD4AF37);
      p.fill(164, y0 + 31, 10, 22, 0x502A10);
    } else if (o.current_weapon == 2) {
      const int32_t y0 = attack ? 192 : 188;
      if (attack) {
        p.fill(146, 155, 28, 22, 0xFFAA00);
        p.fill(150, 158, 20, 16, 0xFFFF00);
        p.fill(154, 162, 12, 10, 0xFFFFFF);
      }
      p.fill(148, y0, 10, 32, 0x2B2B2B);
      p.fill(150, y0, 6, 32, 0x484848);
      p.fill(162, y0, 10, 32, 0x2B2B2B);
      p.fill(164, y0, 6, 32, 0x484848);
      p.fill(158, y0, 4, 32, 0x222222);
      p.fill(144, y0 + 20, 32, 18, 0x603818);
      p.fill(146, y0 + 20, 28, 14, 0x7A4820);
    } else {
      const int32_t y0 = attack ? 195 : 192;
      if (attack) {
        p.fill(157, 165, 7, 18, 0xFFFF00);
        p.fill(152, 170, 17, 8, 0xFFAA00);
        p.fill(158, 168, 5, 12, 0xFFFFFF);
      }
      p.fill(154, y0, 13, 28, 0x3A3A3A);
      p.fill(156, y0, 9, 28, 0x555555);
      p.fill(158, y0, 5, 28, 0x777777);
      p.fill(150, y0 + 24, 21, 24, 0x252525);
      p.fill(152, y0 + 26, 17, 22, 0x453020);
    }
    p.text(8, 8, "HP:", 0x00FF00);
    p.number(34, 8, static_cast<uint32_t>(s.health), 0xFFFFFF);
    p.fill(66, 8, 50, 8, 0x441010);
    p.outline(66, 8, 50, 8, 0xFFFFFF);
    int32_t w = s.health * 48 / (s.max_health != 0 ? s.max_health : 100);
    if (w > 48) w = 48;
    if (w > 0) p.fill(67, 9, w, 6, s.health > 30 ? 0x00CC33 : 0xFF2222);
    p.text(126, 8, "AMMO:", 0xFFFF00);
    p.number(168, 8, static_cast<uint32_t>(s.ammo), 0xFFFF00);
    if (s.keys > 0) {
      p.text(204, 8, "KEY:", 0xFF00FF);
      p.number(238, 8, static_cast<uint32_t>(s.keys), 0xFF00FF);
    }
    if (o.hud_debug != 0) {
      p.text(8, 20, "SCORE:", 0x00FFFF);
      p.number(58, 20, static_cast<uint32_t>(s.score), 0x00FFFF);
    }
    p.fill(228, 222, 88, 14, 0x141414);
    p.outline(228, 222, 88, 14, 0x444444);
    if (o.current_weapon == 0) {
      p.text(233, 225, "KNIFE", 0x00FFFF);
    } else if (o.current_weapon == 2) {
      p.text(233, 225, "SHOTGUN", 0xFFAA00);
    } else {
      p.text(233, 225, "PISTOL", 0xFFFF00);
    }
    for (int32_t x : {287, 295, 303}) p.outline(x, 225, 6, 8, 0x555555);
    p.outline(287 + 8 * o.current_weapon, 225, 6, 8, 0xFFFF00);
  }
  if (s.damage_flash_timer > 0) {
    p.fill(0, 0, 320, 3, 0xFF0000);
    p.fill(0, 237, 320, 3, 0xFF0000);
    p.fill(0, 0, 3, 240, 0xFF0000);
    p.fill(317, 0, 3, 240, 0xFF0000);
  }
  if (s.dead != 0) {
    p.fill(20, 95, 280, 50, 0x880000);
    p.outline(20, 95, 280, 50, 0xFFFFFF);
    p.text(32, 114, cp1251("ВЫ ПОГИБЛИ! НАЖМИТЕ [R]").c_str(), 0xFFFF00);
  }
}
