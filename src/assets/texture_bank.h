// The TextureBank: sixteen 128x128 texture slots shared by walls and sprites, the portal
// texture, and the procedural set and texture pack that fill them at start-up.
#pragma once

#include <cstdint>

constexpr int32_t TEXTURE_SIZE = 128;
constexpr int32_t TEXTURE_TEXELS = TEXTURE_SIZE * TEXTURE_SIZE;
constexpr int32_t TEXTURE_SLOTS = 16;
// The 128 texel rows of a texture in Fixed16: divided by a face's height in pixels it is
// the texture step per pixel.
constexpr uint32_t TEXTURE_SPAN = static_cast<uint32_t>(TEXTURE_SIZE) << 16;

// Sprites skip texels of exactly this value; walls and glass draw it as magenta.
constexpr uint32_t TEXTURE_TRANSPARENT_KEY = 0x00FF00FF;

// The sprite slots of the procedural set, by what they show. A wall's slot is its tile
// code; entities in the barrel, enemy, medkit and ammunition slots take that kind when
// their behaviour word is 0.
enum SpriteTextureSlot : int32_t {
  TEXTURE_SLOT_POST = 10,  // drawn as a sprite; portal walls use the portal texture
  TEXTURE_SLOT_BARREL = 11,
  TEXTURE_SLOT_PILLAR = 12,
  TEXTURE_SLOT_ENEMY = 13,
  TEXTURE_SLOT_MEDKIT = 14,
  TEXTURE_SLOT_AMMO_PACK = 15,
};

constexpr const char* TEXTURE_PACK_PATH = "assets\\textures\\texturepack.bin";

// Row-major: texel (u, v), column u and row v both 0..127, is element v*128 + u, i.e.
// slots[s][texel_index(u, v)]. The texture pack and the editor's texels come in this
// layout, so installing them is a straight copy; readers mask u and v to 0..127 first.
constexpr int32_t texel_index(int32_t u, int32_t v) { return v * TEXTURE_SIZE + u; }

struct TextureBank {
  uint32_t slots[TEXTURE_SLOTS][TEXTURE_TEXELS] = {};
  uint32_t portal[TEXTURE_TEXELS] = {};  // walls of tile 10; never replaced by a pack
  uint32_t staging[TEXTURE_SLOTS][TEXTURE_TEXELS] = {};  // pack texels until all checks pass
};

extern TextureBank texture_bank;

// The bank's change counter. Whatever writes texels into the slots or the portal texture
// (the procedural set, the texture pack, the preview request, the tools, the tests, the
// engine's reset) calls texture_bank_changed() once it has written; what is made from the
// texels (the sprites' opaque runs, the walls' texture columns) notes the count it was made
// at and is made again on its next use once the count has moved. The count only grows, and
// starts above 0 so that 0 can mean "never made".
void texture_bank_changed();
uint32_t texture_bank_change_count();

// Clears the sixteen slots to black, builds the sprite slots, then draws slots 1, 2, 3, 4,
// 5, 7, 8, 9 and the portal texture. Slots 0 and 6 stay black.
void build_textures();

// Fills slots 10..15 with the transparent key and draws the sprites of slots 10, 11 and 12.
void build_sprite_textures();

// Whether a texture pack was there, and the first check it failed (texture_pack.h).
struct TexturePackLoad;

// Reads TEXTURE_PACK_PATH and, when every check passes, copies its count slots over slots
// 0..count-1. Returns 1 when a pack was installed; 0 leaves every slot unchanged. outcome,
// when given, says whether a file was there and which check refused it.
int load_texture_pack(TexturePackLoad* outcome = nullptr);
