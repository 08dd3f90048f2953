// The SDL back end's entry points, called by the dispatch in backend.cpp.
#pragma once

#include <cstdint>

#include "platform/platform.h"

int sdl_open_window(const char* title, int x, int y, int client_w, int client_h);
void sdl_release_window();
int sdl_peek_message(int32_t* message);
void sdl_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h);
int sdl_key_down(int32_t virtual_key);
int sdl_window_in_front();
// output 0: the headless back end's silent playing (the file is read, no device opened).
int sdl_play_sound(const char* path, int loop, int output);
void sdl_stop_sound();
void sdl_service_sound();
void sdl_sound_status(PlatformSoundStatus* status);
