// The built-in texture set: integer rules that give the colour of every texel (u, v) of
// the wall slots, the sprite slots and the portal texture.
#include "assets/texture_bank.h"

namespace {

using TexelRule = uint32_t (*)(int32_t u, int32_t v);

constexpr int32_t square(int32_t n) { return n * n; }

// Brick: 32x16 bricks, every other course shifted by 16, two-texel mortar lines.
uint32_t brick_texel(int32_t u, int32_t v) {
  const int32_t shift = (v & 16) != 0 ? 16 : 0;
  if ((v & 15) <= 1 || ((u + shift) & 31) <= 1) return 0x555555;
  return 0x852215 + static_cast<uint32_t>((u ^ v) & 7) * 4;
}

uint32_t planks_texel(int32_t u, int32_t v) {
  if ((u & 31) == 0) return 0x201005;
  return 0x683A12 + static_cast<uint32_t>(v & 3) * 8;
}

uint32_t blocks_texel(int32_t u, int32_t v) {
  if ((u & 31) == 0 || (v & 31) == 0) return 0x222222;
  return 0x555555 + static_cast<uint32_t>((3 * u + v) & 15) * 4;
}

// Plate with two rivets of radius 4 near opposite corners.
uint32_t plate_texel(int32_t u, int32_t v) {
  if (square(u - 10) + square(v - 10) <= 16 || square(u - 118) + square(v - 118) <= 16) {
    return 0xA0B0C0;
  }
  return 0x606570;
}

// Door: frame on the left, right and top (none at the bottom), a knob of radius 6.
uint32_t door_texel(int32_t u, int32_t v) {
  if (u < 8 || u >= 120 || v < 8) return 0x333333;
  if (square(u - 100) + square(v - 64) <= 36) return 0xFFD000;
  return 0x502D15;
}

uint32_t stripes_texel(int32_t u, int32_t) { return (u & 15) >= 8 ? 0x408090 : 0x70B0C0; }

// Glass: a frame all round and diagonal light streaks every 64 texels of u + v.
uint32_t glass_texel(int32_t u, int32_t v) {
  if (u < 6 || u >= 122 || v < 6 || v >= 122) return 0x606060;
  const int32_t s = (u + v) & 63;
  if (s < 4 || (s >= 24 && s < 28)) return 0x907050;
  return 0x403020;
}

uint32_t slabs_texel(int32_t u, int32_t v) {
  const uint32_t a = 7 * static_cast<uint32_t>(u) + 13 * static_cast<uint32_t>(v);
  const uint32_t s = (a + (a >> 3)) & 63;
  if (s <= 2 || s == 40) return 0x555555;
  return 0xD8D0C0 + static_cast<uint32_t>((u ^ v) & 3);
}

// Post: a post with a head and a foot. The sprite rules draw shapes in order, each
// covering the earlier ones; testing them from the last drawn to the first gives the
// same texel.
uint32_t post_sprite_texel(int32_t u, int32_t v) {
  if (u >= 52 && u < 76 && v >= 120 && v < 126) return 0x303030;  // foot
  if (u >= 48 && u < 80 && v >= 16 && v < 44) return 0xFFC030;    // head
  if (u >= 60 && u < 68 && v >= 40 && v < 120) return 0x404040;   // post
  return TEXTURE_TRANSPARENT_KEY;
}

// Barrel: an upright ellipse around (64, 70), half-width 34 and half-height 52, with two
// hoops and a lit left side.
uint32_t barrel_sprite_texel(int32_t u, int32_t v) {
  const int32_t e = square(u - 64) * 2704 + square(v - 70) * 1156;
  if (e > 3125824) return TEXTURE_TRANSPARENT_KEY;
  const int32_t d = v >= 70 ? v - 70 : 70 - v;
  if (d >= 29 && d <= 35) return 0x555555;
  if (u < 53 && d < 26) return 0x8A5A2E;
  return 0x6A401E;
}

// Pillar: a ball on a shaft on a foot.
uint32_t pillar_sprite_texel(int32_t u, int32_t v) {
  if (square(u - 64) + square(v - 28) <= 100) return 0x9A9A9A;  // ball
  if (u >= 54 && u < 74 && v >= 40 && v < 112) {                // shaft
    const uint32_t grey = static_cast<uint32_t>((u ^ v) & 7) + 0x8A;
    return grey * 0x010101;
  }
  if (u >= 44 && u < 84 && v >= 112 && v < 126) return 0x606060;  // foot
  return TEXTURE_TRANSPARENT_KEY;
}

// Portal: frame on the left, right and top, concentric rings inside a disc of radius 50.
uint32_t portal_texel(int32_t u, int32_t v) {
  if (u < 8 || u >= 120 || v < 8) return 0x484852;
  const int32_t d = square(u - 64) + square(v - 64);
  if (d > 2500) return 0x2A0835;
  const int32_t m = d & 15;
  if (m <= 3) return 0xD030F0;
  if (m <= 8) return 0xE0E040;
  return 0x2A0835;
}

void draw_texture(uint32_t* texture, TexelRule rule) {
  for (int32_t v = 0; v < TEXTURE_SIZE; ++v) {
    for (int32_t u = 0; u < TEXTURE_SIZE; ++u) texture[texel_index(u, v)] = rule(u, v);
  }
}

void fill_texture(uint32_t* texture, uint32_t texel) {
  for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) texture[i] = texel;
}

}  // namespace

void build_sprite_textures() {
  for (int32_t slot = TEXTURE_SLOT_POST; slot < TEXTURE_SLOTS; ++slot) {
    fill_texture(texture_bank.slots[slot], TEXTURE_TRANSPARENT_KEY);
  }
  draw_texture(texture_bank.slots[TEXTURE_SLOT_POST], post_sprite_texel);
  draw_texture(texture_bank.slots[TEXTURE_SLOT_BARREL], barrel_sprite_texel);
  draw_texture(texture_bank.slots[TEXTURE_SLOT_PILLAR], pillar_sprite_texel);
  texture_bank_changed();
}

void build_textures() {
  for (uint32_t* slot : texture_bank.slots) fill_texture(slot, 0);
  build_sprite_textures();
  draw_texture(texture_bank.slots[1], brick_texel);
  draw_texture(texture_bank.slots[2], planks_texel);
  draw_texture(texture_bank.slots[3], blocks_texel);
  draw_texture(texture_bank.slots[4], plate_texel);
  draw_texture(texture_bank.slots[5], door_texel);
  draw_texture(texture_bank.slots[7], stripes_texel);
  draw_texture(texture_bank.slots[8], glass_texel);
  draw_texture(texture_bank.slots[9], slabs_texel);
  draw_texture(texture_bank.portal, portal_texel);
  texture_bank_changed();
}
