// Presentation on an X server that scales the picture itself: the picture lives in a
// shared-memory pixmap of its own size, and the X server's render extension enlarges it
// into the window with a nearest-neighbour filter. The game then writes a 320x240 picture
// per frame instead of a 1280x960 one, and the X server copies it into the window once,
// as it copies a full-size picture on the surface path.
#pragma once

#include <cstdint>

struct SDL_Window;

// Prepares the path for the game window. Returns 1 when the window is on an X server with
// the render extension and shared-memory pixmaps; 0 otherwise, and nothing is held.
int x_present_open(SDL_Window* window);

// Lets go of everything the X server holds for the path.
void x_present_release();

// The whole client area must be drawn again with the next frame.
void x_present_refresh();

// Shows a top-down 0x00RRGGBB picture centred at the largest whole scale that fits the
// client area, black around it, as sdl_present_frame does. Returns 0, having shown
// nothing, for a frame the path cannot show exactly (a scale too large for the render
// extension's fixed-point transform; the next frame it shows is then drawn whole), and
// for every frame once the X server refused the pixmap.
int x_present_frame(const uint32_t* pixels, int width, int height);
