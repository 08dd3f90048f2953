// The wall raycaster: render_view's ceiling, floor and one textured wall slice per screen
// column, and the per-column depth and glass buffers that the sprite and glass passes read.
#pragma once

#include <cstdint>

#include "assets/texture_bank.h"
#include "math/angle_tables.h"

constexpr int32_t VIEW_HORIZON = 120;  // the screen row of the eye

// Rewritten by every render_view, column by column, before anything reads them. The glass
// fields other than glass_depth mean something only where glass_depth is not 0.
struct ColumnBuffers {
  int32_t wall_depth[VIEW_COLUMNS] = {};    // depth of the wall drawn, map units, >= 1
  int32_t glass_depth[VIEW_COLUMNS] = {};   // nearest glass face in front of it, >= 1; 0 none
  int32_t glass_top[VIEW_COLUMNS] = {};     // first screen row of the glass face, 0..120
  int32_t glass_bottom[VIEW_COLUMNS] = {};  // last screen row of the glass face, 120..239
  int32_t glass_height[VIEW_COLUMNS] = {};  // projected height of the glass face, >= 1
  int32_t glass_u[VIEW_COLUMNS] = {};       // texture column of the glass face, 0..127
  int32_t glass_side[VIEW_COLUMNS] = {};    // 0: crossed a line x = const, 1: y = const
};

extern ColumnBuffers column_buffers;

// The walls' textures column by column, so that a wall slice reads a texture column as
// contiguous texels, and as flat light draws them: columns[h][slot][u][v] is the bank's
// texel (u, v) of that slot with every channel halved h times (0..2), v running to 128,
// which is row 0 again (the floor row of a face whose height divides the texture exactly
// shows it); the last slot is the portal texture. Made from the TextureBank by render_view
// when the bank's change counter moved, so it is not engine state.
constexpr int32_t WALL_TEXTURE_PORTAL = TEXTURE_SLOTS;
constexpr int32_t WALL_COLUMN_STRIDE = TEXTURE_SIZE + 4;  // rows 0..128, then padding
struct WallTextures {
  alignas(16) uint32_t columns[3][TEXTURE_SLOTS + 1][TEXTURE_SIZE][WALL_COLUMN_STRIDE] = {};
  // Slot 8 as the glass pass draws it, column by column as above: glass[h][u][v] for the
  // texel darkened h times (0..2), or for h 3 the dark grey of a far pane. On the pane
  // (u and v AND 127 both in 6..121) it is half that texel, plus the glint on the streaks:
  // what is added, each channel stopping at 255, to half the pixel behind. On the frame it
  // is the opaque texel itself.
  alignas(16) uint32_t glass[4][TEXTURE_SIZE][WALL_COLUMN_STRIDE] = {};
  uint32_t made_at = 0;  // the bank's change count they were made at; 0 for never
};
extern WallTextures wall_textures;

// Makes the wall textures now if the bank changed since they were made, so that the first
// frame after the textures were built or a pack installed does not pay for them.
void make_wall_textures();

// Paints every pixel of the FrameBuffer with the view from the player: ceiling and floor,
// then one ray per column through the TileMap, filling the column buffers on the way, then
// sprite pass 1, the glass, sprite pass 2. Lit by the current light mode.
void render_view();
