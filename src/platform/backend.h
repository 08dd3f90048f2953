// What the shared platform files call in the host back end: the windowed back end's entry
// points (SDL2 in sdl/ on Linux, Win32 in win32/ on Windows), dispatched by backend.cpp
// when the run is not headless, and the host's raw clock and command line used by
// ticks.cpp and the process files.
#pragma once

#include <cstdint>

#if defined(_WIN32)
int win32_open_window(const char* title, int x, int y, int client_w, int client_h);
void win32_release_window();
int win32_peek_message(int32_t* message);
void win32_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h);
int win32_key_down(int32_t virtual_key);
int win32_window_in_front();
int win32_play_sound(const char* path, int loop);
void win32_stop_sound();
#else
int sdl_open_window(const char* title, int x, int y, int client_w, int client_h);
void sdl_release_window();
int sdl_peek_message(int32_t* message);
void sdl_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h);
int sdl_key_down(int32_t virtual_key);
int sdl_window_in_front();
int sdl_play_sound(const char* path, int loop);
void sdl_stop_sound();
void sdl_service_sound();
#endif

// The host's millisecond clock, wrapping at 32 bits, and a real wait of about ms.
uint32_t host_clock_ms();
void host_sleep_ms(uint32_t ms);

// Writes the arguments as one line into out (capacity bytes, always terminated): every
// argument that holds a space or a tab in double quotes, one space apart.
void build_command_line(int argc, char** argv, char* out, uint32_t capacity);
