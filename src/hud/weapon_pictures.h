// The weapon view drawn from pictures: an idle and an attack picture for each of the knife,
// the pistol and the shotgun, read from a pack of 128x128 slots in the texture pack's
// format. The game from the title loads them and draws them where the engine draws its
// rectangles, with the same attack pose and timing; the engine alone keeps the rectangles.
#pragma once

#include <cstdint>

#include "assets/texture_bank.h"

constexpr const char* WEAPON_PICTURES_PATH = "assets\\textures\\weapons.bin";

// The slots of the pack, in this order: knife, pistol, shotgun, each idle then attacking.
enum WeaponPicture : int32_t {
  WEAPON_PICTURE_KNIFE = 0,
  WEAPON_PICTURE_KNIFE_ATTACK = 1,
  WEAPON_PICTURE_PISTOL = 2,
  WEAPON_PICTURE_PISTOL_FIRE = 3,
  WEAPON_PICTURE_SHOTGUN = 4,
  WEAPON_PICTURE_SHOTGUN_FIRE = 5,
  WEAPON_PICTURE_COUNT = 6,
};

struct WeaponPictures {
  int32_t loaded = 0;
  uint32_t texels[WEAPON_PICTURE_COUNT][TEXTURE_TEXELS] = {};
};

extern WeaponPictures weapon_pictures;

// Reads the pack of WEAPON_PICTURE_COUNT slots. Returns 1 when every check passed and it
// holds them all; 0 leaves the pictures unloaded (the rectangles are drawn), and says on
// standard error why a pack that is there was refused.
int load_weapon_pictures();

// Draws the picture of weapon (0 knife, 2 shotgun, any other the pistol) for the attack
// pose or not, its bottom row dy pixels below the frame's last row (the pose's shift),
// centred at x. Transparent texels (TEXTURE_TRANSPARENT_KEY) are skipped.
void draw_weapon_picture(int32_t weapon, bool attacking, int32_t x, int32_t dy);
