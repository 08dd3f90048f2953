// The debug HUD: the engine banner with its build tag, the FPS figure and the help bar
// with the two lines of keys. Drawn by the info overlay while hud_debug is 1.
#pragma once

#include <cstdint>

// fps: the frame count of the last whole second, which the main loop keeps.
void draw_debug_hud(int32_t fps);
