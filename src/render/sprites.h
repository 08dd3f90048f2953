// The sprite pass: the level's entities drawn as upright squares facing the camera,
// standing on the floor line, farthest first, hidden behind nearer walls column by column.
// render_view runs it twice around the glass pass: pass 1 draws the columns behind glass
// or without glass, pass 2 the columns in front of glass, so glass tints only what lies
// behind it. The transparent key texel is the only transparency.
//
// An entity is drawn from EntityRecord x, y, texture (slot texture AND 15; 0 means the
// record is gone and is never drawn) and scale (Fixed16 height, 0 counts as 1.0). The
// pass writes each record's distance2. Gameplay code adds, moves and removes entities by
// editing world.entities; nothing here needs telling.
#pragma once

#include <cstdint>

#include "render/frame_buffer.h"
#include "render/sprite_runs.h"
#include "state/world_state.h"

// The drawn rows of a sprite, the same for each of its columns and both passes, worked out
// once a frame: the texel offset of each row in a texture column, and where each texture
// row's screen rows begin.
struct SpriteRows {
  uint32_t offsets[FB_HEIGHT + 3] = {};  // room for the last group of four
  // The first drawn row (from 0) whose texture row is v or more, for v = 0..129; rows
  // first_row[v] .. first_row[v + 1] - 1 show texture row v.
  int32_t first_row[TEXTURE_SIZE + 2] = {};
};

struct SpriteState {
  // Entity indices, farthest first; rebuilt by every draw_sprites call.
  int32_t sprite_order[MAX_ENTITIES] = {};
  // Pass 1 notes for each entity the first and last column it leaves to pass 2 (in front
  // of glass, not behind a wall; first > last for none), so pass 2 looks only there.
  int16_t before_glass_first[MAX_ENTITIES] = {};
  int16_t before_glass_last[MAX_ENTITIES] = {};
  // Each entity's drawn rows, made by the first pass that draws a column of it (rows_made).
  SpriteRows rows[MAX_ENTITIES] = {};
  uint8_t rows_made[MAX_ENTITIES] = {};
};

extern SpriteState sprite_state;

// The two sprite passes around the glass pass.
enum SpritePass : int32_t {
  SPRITE_PASS_BEHIND_GLASS = 1,  // columns without glass, and sprites behind the glass
  SPRITE_PASS_BEFORE_GLASS = 2,  // sprites nearer than the glass of their column
};

// Sorts the entities by squared distance to the player (largest first, equal distances in
// index order, so the higher index is drawn on top) and draws those of the given pass
// against the column buffers render_view has just filled.
void draw_sprites(SpritePass pass);
