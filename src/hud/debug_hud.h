// The debug HUD: the engine banner with its build tag, the FPS figure and the help bar
// with the two lines of keys. Drawn by the info overlay while hud_debug is 1.
#pragma once

void draw_debug_hud();
