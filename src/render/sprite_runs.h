// The opaque runs of the sprite textures: for each column of a texture slot, the texture
// rows holding texels other than the transparent key, as runs of consecutive rows. The
// sprite pass draws a run's rows without testing their texels and never visits the keyed
// rows between runs, which are most of the rows of a slim sprite.
//
// The runs are derived from the TextureBank, which any code may write at any time (the
// procedural set, the texture pack, the editor's texels, tests). So a slot's runs are made
// from a copy of its texels, and on a slot's first use in a frame the slot is compared with
// that copy and the runs made again if they differ.
#pragma once

#include <cstdint>

#include "assets/texture_bank.h"

// A column can alternate between key and other texels at most every row.
constexpr int32_t MAX_COLUMN_RUNS = TEXTURE_SIZE / 2;

struct SpriteRun {
  uint8_t first;  // texture rows, both drawn
  uint8_t last;
};

struct SlotRuns {
  uint8_t count[TEXTURE_SIZE] = {};  // runs of each texture column
  SpriteRun runs[TEXTURE_SIZE][MAX_COLUMN_RUNS] = {};
};

struct SpriteRunCache {
  SlotRuns slots[TEXTURE_SLOTS] = {};
  uint32_t texels[TEXTURE_SLOTS][TEXTURE_TEXELS] = {};  // what each slot's runs were made from
  uint8_t made[TEXTURE_SLOTS] = {};  // 1 once a slot's runs exist: an all-zero copy matches
                                     // an all-black slot before any runs were made
  uint32_t checked = 0;              // bit s: slot s was compared with its copy in this frame
};

// Derived from the TextureBank and checked against it before use, so it is not engine
// state: a reset or a loaded game leaves it, and the first frame after makes again what
// no longer matches.
extern SpriteRunCache sprite_run_cache;

// Makes the runs of every slot now, so that the first frame after the textures were built
// or a pack installed does not pay for them.
void make_sprite_runs();

// Starts a frame: every slot is compared with its copy again on its next use. The sprite
// pass calls it at the start of pass 1, since the TextureBank cannot change between the two
// passes of one frame.
void begin_sprite_runs_frame();

// The runs of slot (0..15), made again first if its texels changed since they were made.
const SlotRuns& sprite_runs(int32_t slot);
