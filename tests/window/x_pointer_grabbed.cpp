// Says whether another client holds the X pointer: it tries to grab the pointer itself and
// prints "held" when the server answers that it is grabbed already, "free" when the grab
// succeeds (it is let go at once). Usage: x_pointer_grabbed
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_pointer_grabbed: cannot open the display\n");
    return 1;
  }
  const int result = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  std::puts(result == AlreadyGrabbed ? "held" : result == GrabSuccess ? "free" : "unknown");
  XCloseDisplay(display);
  return result == AlreadyGrabbed || result == GrabSuccess ? 0 : 1;
}
