// The opaque runs of the sprite textures: for each column of a texture slot, the texture
// rows holding texels other than the transparent key, as runs of consecutive rows; and the
// palette of a slot with few colours. The
// sprite pass draws a run's rows without testing their texels and never visits the keyed
// rows between runs, which are most of the rows of a slim sprite.
//
// The runs are derived from the TextureBank, which its writers may change at any time (the
// procedural set, the texture pack, the editor's texels, tests); each writer bumps the
// bank's change counter, and a slot's runs are made again on the slot's first use after the
// counter moved.
#pragma once

#include <cstdint>

#include "assets/texture_bank.h"

// A column can alternate between key and other texels at most every row.
constexpr int32_t MAX_COLUMN_RUNS = TEXTURE_SIZE / 2;

struct SpriteRun {
  uint8_t first;  // texture rows, both drawn
  uint8_t last;
};

// A slot of at most this many colours other than the key also keeps its texels as indices
// into its palette, so that a sprite shaded or halved changes the palette's few colours
// instead of every pixel.
constexpr int32_t MAX_PALETTE_COLOURS = 64;

struct SlotRuns {
  uint8_t count[TEXTURE_SIZE] = {};  // runs of each texture column
  SpriteRun runs[TEXTURE_SIZE][MAX_COLUMN_RUNS] = {};
  // The texture rows where a run begins or ends (each first, and each last + 1; 128 and 129
  // too when a run begins at row 0, for the floor row that shows it again), each once.
  int32_t edge_count = 0;
  uint8_t edges[TEXTURE_SIZE + 2] = {};
  // The slot's colours (0 when it has more than MAX_PALETTE_COLOURS), and the palette index
  // of each texel other than the key, laid out as the bank's texels.
  int32_t palette_count = 0;
  alignas(16) uint32_t palette[MAX_PALETTE_COLOURS] = {};
  uint8_t indices[TEXTURE_TEXELS] = {};
};

struct SpriteRunCache {
  SlotRuns slots[TEXTURE_SLOTS] = {};
  uint32_t made_at[TEXTURE_SLOTS] = {};  // the bank's change count each slot's runs were
                                         // made at; 0 for never
};

// Derived from the TextureBank and made again after its change counter moved, so it is not
// engine state: a reset or a loaded game leaves it.
extern SpriteRunCache sprite_run_cache;

// Makes the runs of every slot now, so that the first frame after the textures were built
// or a pack installed does not pay for them.
void make_sprite_runs();

// The runs of slot (0..15), made again first if the bank changed since they were made.
const SlotRuns& sprite_runs(int32_t slot);
