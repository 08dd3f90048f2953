// The info overlay drawn right after the 3D view.
#pragma once

#include <cstdint>

// fps goes to the debug HUD.
void draw_info_overlay(int32_t fps);
