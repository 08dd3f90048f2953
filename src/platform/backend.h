// What the shared platform files call in the host back end: the windowed back end's entry
// points (SDL2 in sdl/ on Linux, Win32 in win32/ on Windows, the page in web/ in a
// browser), dispatched by backend.cpp and sound.cpp when the run is not headless, and the
// host's raw clock used by ticks.cpp.
#pragma once

#include <cstdint>

#include "platform/platform.h"

#if defined(_WIN32)
#define WINDOWED(name) win32_##name
#elif defined(__EMSCRIPTEN__)
#define WINDOWED(name) web_##name
#else
#define WINDOWED(name) sdl_##name
#endif

// Declares one windowed entry point for every back end.
#define MUROV_WINDOWED_ENTRY(result, name, ...) \
  result sdl_##name(__VA_ARGS__);               \
  result win32_##name(__VA_ARGS__);             \
  result web_##name(__VA_ARGS__)

MUROV_WINDOWED_ENTRY(int, open_window, const char* title, int x, int y, int client_w, int client_h);
MUROV_WINDOWED_ENTRY(void, release_window);
MUROV_WINDOWED_ENTRY(int, peek_message, int32_t* message);
MUROV_WINDOWED_ENTRY(void, present, const uint32_t* pixels, int width, int height, int dest_w,
                     int dest_h);
MUROV_WINDOWED_ENTRY(int, key_down, int32_t virtual_key);
MUROV_WINDOWED_ENTRY(int, window_in_front);
MUROV_WINDOWED_ENTRY(void, pad_state, PlatformPadState* out);
MUROV_WINDOWED_ENTRY(void, capture_mouse, int on);
MUROV_WINDOWED_ENTRY(int32_t, take_mouse_motion);
MUROV_WINDOWED_ENTRY(int, window_place, PlatformWindowPlace* out);
MUROV_WINDOWED_ENTRY(void, set_fullscreen, int on);

// The sound device, fed with the mixer's 48 kHz stereo 16-bit samples (mixer_render).
// open opens it, or finds it open: 1 when it is. feed tops it up to a few frames ahead of
// what it plays and returns the sample frames it still holds unplayed; close drops them
// and lets the device go.
MUROV_WINDOWED_ENTRY(int, sound_open);
MUROV_WINDOWED_ENTRY(int, sound_is_open);
MUROV_WINDOWED_ENTRY(uint32_t, sound_feed);
MUROV_WINDOWED_ENTRY(void, sound_close);

#undef MUROV_WINDOWED_ENTRY

// A file the game writes for the player (a screenshot, a recording) is named here before it
// is written: the browser offers it as a download once it is closed; every other host
// leaves it where it lies.
#if defined(__EMSCRIPTEN__)
void web_offer_player_file(const char* name);
#else
inline void web_offer_player_file(const char*) {}
#endif

// Writes n bytes at offset of a file open for writing (the sound output's header, last).
int host_file_write_at(int32_t file, uint32_t offset, const void* data, uint32_t n);

// The host's millisecond clock, wrapping at 32 bits, and a real wait of about ms.
uint32_t host_clock_ms();
void host_sleep_ms(uint32_t ms);

// The host's file system for the data directory (data_dir.cpp): the running program's own
// file with links resolved, the current directory (0 when it cannot be had or does not fit
// in size bytes), and whether a directory or a regular file lies at a host path.
int host_program_path(char* out, uint32_t size);
int host_current_dir(char* out, uint32_t size);
int host_is_directory(const char* path);
int host_is_file(const char* path);

// The arguments as one command line (platform_append_arg for each), kept until the next call.
const char* rebuild_command_line(int argc, char** argv);
