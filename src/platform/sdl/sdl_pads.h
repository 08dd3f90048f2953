// Game controllers through SDL's game-controller API, for the SDL window's message pump.
#pragma once

#include <SDL.h>

// Starts SDL's game-controller subsystem; the controllers already plugged in arrive as
// device events with the next pumps.
void sdl_pads_start();

// Opens a controller that was plugged in and closes one that was pulled out.
void sdl_pads_handle(const SDL_Event& event);
