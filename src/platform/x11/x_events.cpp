// Whether the X connection holds anything for SDL's event pump, found without reading it.
#include "platform/x11/x_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace {

Display* display = nullptr;

}  // namespace

void x_events_watch(SDL_Window* window) {
  display = nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display = info.info.x11.display;
  }
}

int x_events_waiting() {
  if (display == nullptr || XEventsQueued(display, QueuedAlready) > 0) return 1;
  pollfd socket{ConnectionNumber(display), POLLIN, 0};
  return poll(&socket, 1, 0) != 0;
}
