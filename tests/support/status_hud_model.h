// A separate model of the status HUD for pixel tests: what the frame must show for given
// player values and options, and which pixels the HUD paints. The pictures are worked out
// by hand from the HUD's rules: each piece is given as the pixels that stay visible, in
// screen coordinates with inclusive corners, where a later rectangle of the rules covers an
// earlier one. So the model draws no rectangle list in the engine's order but states
// the finished picture. Texts go through the model's own 8x8 glyph painter with its
// one-pixel black shadow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "state/world_state.h"

// A block of pixels of one colour: columns left..right and rows top..bottom, inclusive.
struct HudSpan {
  int32_t left, right, top, bottom;
  uint32_t colour;
};

namespace hud_model {

// The crosshair: a white cross 9 pixels wide and tall round a green centre at (160, 120).
// clang-format off
constexpr HudSpan CROSSHAIR[] = {
    {156, 159, 120, 120, 0xFFFFFF}, {161, 164, 120, 120, 0xFFFFFF},
    {160, 160, 116, 119, 0xFFFFFF}, {160, 160, 121, 124, 0xFFFFFF},
    {160, 160, 120, 120, 0x00FF00},
};
// clang-format on

// The knife at rest (top line 190); thrusting, all of it is 12 rows higher. The handle's
// last three rows (240..242) lie below the screen at rest.
constexpr HudSpan KNIFE[] = {
    {168, 169, 183, 185, 0xE0E0E0},  // point
    {167, 170, 186, 189, 0xB0B0B0},  // tip
    {166, 167, 190, 215, 0xD0D0D0},  // blade, left of the highlight
    {170, 171, 190, 215, 0xD0D0D0},  // blade, right of it
    {168, 169, 190, 215, 0xFFFFFF},  // blade highlight
    {160, 177, 216, 220, 0xD4AF37},  // guard
    {164, 173, 221, 242, 0x502A10},  // handle
};

// The pistol at rest (top line 192); recoiling, all of it is 3 rows lower. The frame, from
// row 216, covers the slide's last four rows, and the grip the frame's middle from row 218.
constexpr HudSpan PISTOL[] = {
    {154, 155, 192, 215, 0x3A3A3A}, {165, 166, 192, 215, 0x3A3A3A},  // slide, outer
    {156, 157, 192, 215, 0x555555}, {163, 164, 192, 215, 0x555555},  // slide
    {158, 162, 192, 215, 0x777777},                                  // slide highlight
    {150, 170, 216, 217, 0x252525},                                  // frame, above the grip
    {150, 151, 218, 239, 0x252525}, {169, 170, 218, 239, 0x252525},  // frame, beside it
    {152, 168, 218, 239, 0x453020},                                  // grip
};

// The pistol's flash while it recoils: a yellow column (157..163, 165..182) crossed by an
// orange band (rows 170..177, 152..168) with a white core (158..162, 168..179) over both.
// clang-format off
constexpr HudSpan PISTOL_FLASH[] = {
    {158, 162, 168, 179, 0xFFFFFF},
    {152, 157, 170, 177, 0xFFAA00}, {163, 168, 170, 177, 0xFFAA00},
    {157, 163, 165, 167, 0xFFFF00}, {157, 163, 180, 182, 0xFFFF00},
    {157, 157, 168, 169, 0xFFFF00}, {163, 163, 168, 169, 0xFFFF00},
    {157, 157, 178, 179, 0xFFFF00}, {163, 163, 178, 179, 0xFFFF00},
};
// clang-format on

// The shotgun at rest (top line 188); recoiling, all of it is 4 rows lower. The barrels
// show down to row 207; from row 208 the stock covers them.
// clang-format off
constexpr HudSpan SHOTGUN[] = {
    {148, 149, 188, 207, 0x2B2B2B}, {150, 155, 188, 207, 0x484848},  // left barrel
    {156, 157, 188, 207, 0x2B2B2B},
    {158, 161, 188, 207, 0x222222},                                  // gap between them
    {162, 163, 188, 207, 0x2B2B2B}, {164, 169, 188, 207, 0x484848},  // right barrel
    {170, 171, 188, 207, 0x2B2B2B},
    {146, 173, 208, 221, 0x7A4820},                                  // stock highlight
    {144, 145, 208, 221, 0x603818}, {174, 175, 208, 221, 0x603818},  // stock round it
    {144, 175, 222, 225, 0x603818},
};
// clang-format on

// The shotgun's flash while it recoils: an orange box (146..173, 155..176) holding a
// yellow one (150..169, 158..173) holding a white one (154..165, 162..171).
// clang-format off
constexpr HudSpan SHOTGUN_FLASH[] = {
    {154, 165, 162, 171, 0xFFFFFF},
    {150, 169, 158, 161, 0xFFFF00}, {150, 169, 172, 173, 0xFFFF00},
    {150, 153, 162, 171, 0xFFFF00}, {166, 169, 162, 171, 0xFFFF00},
    {146, 173, 155, 157, 0xFFAA00}, {146, 173, 174, 176, 0xFFAA00},
    {146, 149, 158, 173, 0xFFAA00}, {170, 173, 158, 173, 0xFFAA00},
};
// clang-format on

// The health bar's white frame round its 48x6 inside (67..114, 9..14).
// clang-format off
constexpr HudSpan HEALTH_FRAME[] = {
    {66, 115, 8, 8, 0xFFFFFF}, {66, 115, 15, 15, 0xFFFFFF},
    {66, 66, 9, 14, 0xFFFFFF}, {115, 115, 9, 14, 0xFFFFFF},
};
// clang-format on

// The weapon box: a grey frame round a near-black inside.
// clang-format off
constexpr HudSpan WEAPON_BOX[] = {
    {228, 315, 222, 222, 0x444444}, {228, 315, 235, 235, 0x444444},
    {228, 228, 223, 234, 0x444444}, {315, 315, 223, 234, 0x444444},
    {229, 314, 223, 234, 0x141414},
};
// clang-format on

// The red border of a hit, three pixels wide along every edge.
// clang-format off
constexpr HudSpan DAMAGE_BORDER[] = {
    {0, 319, 0, 2, 0xFF0000}, {0, 319, 237, 239, 0xFF0000},
    {0, 2, 3, 236, 0xFF0000}, {317, 319, 3, 236, 0xFF0000},
};
// clang-format on

// The death box: a white frame round a dark red inside.
// clang-format off
constexpr HudSpan DEATH_BOX[] = {
    {20, 299, 95, 95, 0xFFFFFF}, {20, 299, 144, 144, 0xFFFFFF},
    {20, 20, 96, 143, 0xFFFFFF}, {299, 299, 96, 143, 0xFFFFFF},
    {21, 298, 96, 143, 0x880000},
};
// clang-format on

}  // namespace hud_model

struct HudPicture {
  uint32_t pixel[FB_PIXELS] = {};
  bool painted[FB_PIXELS] = {};

  void put(int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || x >= FB_WIDTH || y < 0 || y >= FB_HEIGHT) return;
    pixel[y * FB_WIDTH + x] = colour;
    painted[y * FB_WIDTH + x] = true;
  }
  void span(const HudSpan& s, int32_t down = 0) {
    for (int32_t y = s.top; y <= s.bottom; ++y) {
      for (int32_t x = s.left; x <= s.right; ++x) put(x, y + down, s.colour);
    }
  }
  template <size_t N>
  void spans(const HudSpan (&list)[N], int32_t down = 0) {
    for (const HudSpan& s : list) span(s, down);
  }
  // The frame of a weapon slot: a 6x8 outline with its top-left corner at (x, y).
  void slot_frame(int32_t x, int32_t y, uint32_t colour) {
    span({x, x + 5, y, y, colour});
    span({x, x + 5, y + 7, y + 7, colour});
    span({x, x, y + 1, y + 6, colour});
    span({x + 5, x + 5, y + 1, y + 6, colour});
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

// What draw_status_hud must leave over the 3D view. The pieces of the weapon layer do not
// overlap, but for the texts on the weapon box and the slot frames over the name; the
// damage border covers the bottom rows of a weapon and the death box the crosshair.
inline void paint_status_hud(HudPicture& p, const PlayerStats& s, const GameOptions& o) {
  using namespace hud_model;
  const bool layer = o.weapons_enabled != 0 && o.weapons_shown != 0 && o.current_weapon != -1;
  const bool attack = s.muzzle_flash_timer != 0;
  if (layer) {
    if (o.crosshair_on != 0) p.spans(CROSSHAIR);
    if (o.current_weapon == 0) {
      p.spans(KNIFE, attack ? -12 : 0);
    } else if (o.current_weapon == 2) {
      if (attack) p.spans(SHOTGUN_FLASH);
      p.spans(SHOTGUN, attack ? 4 : 0);
    } else {
      if (attack) p.spans(PISTOL_FLASH);
      p.spans(PISTOL, attack ? 3 : 0);
    }

    p.text(8, 8, "HP:", 0x00FF00);
    p.number(34, 8, static_cast<uint32_t>(s.health), 0xFFFFFF);
    p.spans(HEALTH_FRAME);
    // 48 pixels for full health, rounded down, at most 48; a maximum of 0 counts as 100.
    int32_t w = s.health * 48 / (s.max_health != 0 ? s.max_health : 100);
    if (w > 48) w = 48;
    if (w < 0) w = 0;
    if (w > 0) p.span({67, 66 + w, 9, 14, s.health > 30 ? 0x00CC33u : 0xFF2222u});
    if (w < 48) p.span({67 + w, 114, 9, 14, 0x441010});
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

    p.spans(WEAPON_BOX);
    if (o.current_weapon == 0) {
      p.text(233, 225, "KNIFE", 0x00FFFF);
    } else if (o.current_weapon == 2) {
      p.text(233, 225, "SHOTGUN", 0xFFAA00);  // to x 288: under the first slot's frame
    } else {
      p.text(233, 225, "PISTOL", 0xFFFF00);
    }
    // Slots 0, 1, 2 at x 287, 295, 303; the held weapon's frame yellow. Any other weapon
    // number (held as the pistol) puts its yellow frame 8 pixels on per number from 287:
    // 5 lands at 327, off the screen.
    for (int32_t slot = 0; slot < 3; ++slot) {
      p.slot_frame(287 + 8 * slot, 225, slot == o.current_weapon ? 0xFFFF00 : 0x555555);
    }
    if (o.current_weapon < 0 || o.current_weapon > 2)
      p.slot_frame(287 + 8 * o.current_weapon, 225, 0xFFFF00);
  }
  if (s.damage_flash_timer > 0) p.spans(DAMAGE_BORDER);
  if (s.dead != 0) {
    p.spans(DEATH_BOX);
    p.text(32, 114, cp1251("ВЫ ПОГИБЛИ! НАЖМИТЕ [R]").c_str(), 0xFFFF00);
  }
}
