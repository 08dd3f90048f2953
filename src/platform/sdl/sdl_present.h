// The SDL back end's presentation: it picks the cheapest way to show the game's picture
// in the window and fits the picture to the window's size.
#pragma once

#include <cstdint>

struct SDL_Window;

// Chooses the presentation path once the video subsystem runs and before the game window
// exists (choosing may restart the video subsystem). MUROV_PRESENT=surface or texture
// forces a path. Returns 0 when the video subsystem is gone.
int sdl_present_choose();

// Prepares the chosen path for the game window, which is not shown yet (a renderer may
// make SDL recreate it). Returns 1 when the window can show frames.
int sdl_present_open(SDL_Window* window);

// Lets go of the renderer and its texture.
void sdl_present_release();

// The whole client area must be drawn again with the next frame (it was exposed, resized
// or switched to or from fullscreen).
void sdl_present_refresh();

// Shows a top-down 0x00RRGGBB picture, centred at the largest whole scale that fits the
// client area, black around it.
void sdl_present_frame(const uint32_t* pixels, int width, int height);
