// Back end choice and the posted quit message, shared by the windowed and headless back
// ends. The windowed back end is SDL2 on Linux and Win32 on Windows.
#include "platform/platform.h"
#include "platform/backend.h"

namespace {
int headless = 0;
int quit_posted = 0;
}  // namespace

void platform_use_headless(int on) { headless = on != 0; }
int platform_is_headless() { return headless; }

void platform_post_quit(int32_t) { quit_posted = 1; }

int platform_peek_message(int32_t* message) {
  if (!headless && WINDOWED(peek_message)(message)) return 1;
  if (quit_posted) {
    quit_posted = 0;
    *message = PLATFORM_MSG_QUIT;
    return 1;
  }
  *message = PLATFORM_MSG_NONE;
  return 0;
}

int platform_open_window(const char* title, int x, int y, int client_w, int client_h) {
  return headless ? 1 : WINDOWED(open_window)(title, x, y, client_w, client_h);
}

void platform_release_window() {
  if (!headless) WINDOWED(release_window)();
}

void platform_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h) {
  if (!headless) WINDOWED(present)(pixels, width, height, dest_w, dest_h);
}

int platform_key_down(int32_t virtual_key) {
  return headless ? 0 : WINDOWED(key_down)(virtual_key);
}

int platform_window_in_front() { return headless ? 1 : WINDOWED(window_in_front)(); }
