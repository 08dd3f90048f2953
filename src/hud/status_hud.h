// The status HUD over the finished 3D view: crosshair, the held weapon drawn from
// rectangles with its attack pose and muzzle flash, the health, ammunition, key and score
// read-outs, the weapon box, the red damage border and the death box. Stateless: every
// frame draws from PlayerStats and GameOptions.
#pragma once

#include <cstdint>

// Drawn by run_frame after the info overlay, while no scene plays.
void draw_status_hud();

// The width in pixels of the health bar's fill, 0..48.
int32_t health_bar_width(int32_t health, int32_t max_health);
