// What the shared platform files call in the host back end: the windowed back end's entry
// points (SDL2 in sdl/ on Linux, Win32 in win32/ on Windows, the page in web/ in a
// browser), dispatched by backend.cpp and sound.cpp when the run is not headless, and the
// host's raw clock used by ticks.cpp.
//
// The windowed back end is a library of its own (murov_platform_window), which only the
// game links: the tools link the host services alone, so they need no SDL, no X11 and no
// window system. The shared files reach it through the table below, which holds a back end
// without a window until the game installs its own (platform_use_window_back_end).
#pragma once

#include <cstdint>

#include "platform/platform.h"

#define WINDOWED(name) windowed_back_end->name

// Declares one windowed entry point for every back end.
#define MUROV_WINDOWED_ENTRY(result, name, ...) \
  result sdl_##name(__VA_ARGS__);               \
  result win32_##name(__VA_ARGS__);             \
  result web_##name(__VA_ARGS__)

MUROV_WINDOWED_ENTRY(int, open_window, const char* title, const PlatformWindowRequest& request);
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

// The windowed entry points of one back end, in the order above.
struct WindowedBackEnd {
  int (*open_window)(const char* title, const PlatformWindowRequest& request);
  void (*release_window)();
  int (*peek_message)(int32_t* message);
  void (*present)(const uint32_t* pixels, int width, int height, int dest_w, int dest_h);
  int (*key_down)(int32_t virtual_key);
  int (*window_in_front)();
  void (*pad_state)(PlatformPadState* out);
  void (*capture_mouse)(int on);
  int32_t (*take_mouse_motion)();
  int (*window_place)(PlatformWindowPlace* out);
  void (*set_fullscreen)(int on);
  int (*sound_open)();
  int (*sound_is_open)();
  uint32_t (*sound_feed)();
  void (*sound_close)();
};

// The back end in use: one that opens no window and no sound device (open_window and
// sound_open fail) until platform_use_window_back_end installs the host's.
extern const WindowedBackEnd* windowed_back_end;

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

// Windows: a program without a console of its own (murov.exe) takes its parent's, when it
// has one, for standard output and standard error that nobody redirected.
void attach_parent_console();

// The arguments as one command line (platform_append_arg for each), kept until the next call.
const char* rebuild_command_line(int argc, char** argv);
