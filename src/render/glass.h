// The glass pass: the nearest glass face of every column, recorded by the wall raycaster,
// drawn over the walls and the sprites of pass 1. The pane's 6-texel frame is opaque; its
// inside is an even blend of texture slot 8 with what is already on screen, with bright
// streaks along the diagonals of the glass texture. Glass is never lit: in every light
// mode it takes only the side halving and the fixed distance steps.
#pragma once

#include <cstdint>

// Texels 6..121 of the glass texture on both axes are the pane; the 6 texels round them are
// its frame, drawn opaque.
constexpr uint32_t GLASS_PANE_FIRST = 6;
constexpr uint32_t GLASS_PANE_END = 122;

// Draws every column whose glass_depth is not 0; leaves the others untouched.
void draw_glass();

// The glass texels of the wall textures (WallTextures::glass), from their slot 8 columns;
// make_wall_textures calls it once it made those.
void make_glass_texels();
