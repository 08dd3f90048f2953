// The SDL2 window: creation, the message pump with resizing and the Alt+Enter fullscreen
// toggle, the keyboard and mouse read by physical key position, the mouse captured for
// turning, and the window's place. Presentation itself is in sdl_present.cpp, the game
// controllers in sdl_pads.cpp.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_present.h"
#include "platform/window_fit.h"
#include "platform/x11/x_events.h"

namespace {

SDL_Window* window = nullptr;
// The Enter key of an Alt+Enter belongs to the window, not to the game: it reads as up
// from that press until it is released.
SDL_Scancode enter_taken = SDL_SCANCODE_UNKNOWN;

// SDL's event pump runs when something may have come in: the X connection has data, SDL
// holds queued events, the game talked to the X server since the last pump (replies read
// then may have brought events along), or PUMP_INTERVAL_MS have passed (SDL's own timed
// work and the quit that a signal asks for). Between frames that is a poll of the socket
// per millisecond instead of a read of it.
constexpr Uint32 PUMP_INTERVAL_MS = 16;
struct PumpState {
  bool due = true;
  Uint32 last = 0;  // SDL_GetTicks of the last pump that emptied the queue
};
PumpState pump;

bool pump_wanted() {
  if (pump.due || SDL_GetTicks() - pump.last >= PUMP_INTERVAL_MS) return true;
  if (x_events_waiting()) return true;
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool is_enter(SDL_Scancode code) {
  return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
}

// Desktop fullscreen as Alt+Enter asked for it, and the window to go back to.
struct FullscreenState {
  bool on = false;
  bool moved = false;  // the window was carried to the display's bounds by us
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int frame_left = 0;  // the frame beside and above the window before fullscreen
  int frame_top = 0;
};
FullscreenState fullscreen;

// The mouse is held for turning (SDL's relative mode).
bool mouse_captured = false;

// The video driver shows nothing (dummy, offscreen): named by the user, no real window.
bool shows_nothing = false;

// The displays as SDL sees them, the first one first.
constexpr int32_t MAX_SCREENS = 8;
struct ScreenList {
  ScreenArea area[MAX_SCREENS];
  int32_t count = 0;
};
ScreenList screens;

int32_t read_screens() {
  screens.count = 0;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays && screens.count < MAX_SCREENS; ++i) {
    SDL_Rect bounds;
    SDL_Rect usable;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    screens.area[screens.count++] = ScreenArea{{bounds.x, bounds.y, bounds.w, bounds.h},
                                               {usable.x, usable.y, usable.w, usable.h}};
  }
  return screens.count;
}

// The window manager's frame around the client area; none without a window manager.
FrameMargins frame_margins() {
  FrameMargins frame;
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
    return FrameMargins{};
  }
  return frame;
}

void leave_fullscreen() {
  fullscreen.on = false;
  SDL_SetWindowFullscreen(window, 0);
  // Where SDL took the window for screen-sized while nothing made it so, or where we
  // moved it ourselves, put it back as it was.
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w != fullscreen.w || h != fullscreen.h) SDL_SetWindowSize(window, fullscreen.w, fullscreen.h);
  if (fullscreen.moved) SDL_SetWindowPosition(window, fullscreen.x, fullscreen.y);
  fullscreen.moved = false;
  sdl_present_refresh();
}

// Alt+Enter switches between the window and desktop fullscreen. Fullscreen is the window
// manager's to grant; a window without a frame may have no window manager at all (a bare
// X display), so such a window is first carried over the whole display by hand.
void toggle_fullscreen() {
  if (fullscreen.on) {
    leave_fullscreen();
    return;
  }
  SDL_GetWindowPosition(window, &fullscreen.x, &fullscreen.y);
  SDL_GetWindowSize(window, &fullscreen.w, &fullscreen.h);
  const FrameMargins frame = frame_margins();
  fullscreen.frame_left = frame.left;
  fullscreen.frame_top = frame.top;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  SDL_Rect bounds;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
      top + left + bottom + right == 0 &&
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    fullscreen.moved = true;
  }
  fullscreen.on = SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  if (!fullscreen.on) leave_fullscreen();
  sdl_present_refresh();
}

// Window events, controllers coming and going, and the keys the window itself acts on;
// the game polls every other key.
void handle_event(const SDL_Event& event) {
  sdl_pads_handle(event);
  if (event.type == SDL_WINDOWEVENT) {
    Uint8 what = event.window.event;
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED) {
      sdl_present_refresh();
    }
    // The window system declined fullscreen, or ended it itself.
    if (fullscreen.on && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
      leave_fullscreen();
    }
  } else if (event.type == SDL_KEYDOWN && is_enter(event.key.keysym.scancode) &&
             (event.key.keysym.mod & KMOD_ALT) != 0) {
    if (event.key.repeat == 0) toggle_fullscreen();
    enter_taken = event.key.keysym.scancode;
  } else if (event.type == SDL_KEYUP && event.key.keysym.scancode == enter_taken) {
    enter_taken = SDL_SCANCODE_UNKNOWN;
  }
}

// Windows virtual-key code to the physical key that carries it on a US keyboard.
SDL_Scancode scancode_of(int32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
  if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
  if (vk == '0') return SDL_SCANCODE_0;
  if (vk >= 0x70 && vk <= 0x7B) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 0x70));
  switch (vk) {
    case 0x25:
      return SDL_SCANCODE_LEFT;
    case 0x26:
      return SDL_SCANCODE_UP;
    case 0x27:
      return SDL_SCANCODE_RIGHT;
    case 0x28:
      return SDL_SCANCODE_DOWN;
    case 0x20:
      return SDL_SCANCODE_SPACE;
    case 0x09:
      return SDL_SCANCODE_TAB;
    case 0x1B:
      return SDL_SCANCODE_ESCAPE;
    case 0x0D:
      return SDL_SCANCODE_RETURN;
    case 0xBB:
      return SDL_SCANCODE_EQUALS;
    case 0xBD:
      return SDL_SCANCODE_MINUS;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

// Starts video on a driver that shows windows. Without a display SDL falls back to drivers
// that show nothing; that is no window unless the user asked for such a driver by name. A
// named display that does not answer may be an X server resetting for a moment after its
// last client left: it is tried again for up to two seconds.
bool start_visible_video() {
  const bool driver_named = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  const bool display_named =
      SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
  for (int attempt = 0;; ++attempt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      const char* driver = SDL_GetCurrentVideoDriver();
      const bool invisible = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                                   SDL_strcmp(driver, "dummy") == 0);
      shows_nothing = invisible;
      if (!invisible || driver_named) return true;
      SDL_Quit();
    }
    if (driver_named || !display_named || attempt >= 200) return false;
    SDL_Delay(10);
  }
}

}  // namespace

int sdl_open_window(const char* title, const PlatformWindowRequest& request) {
  // The window surface is the window system's own shared image, never a texture of SDL's
  // accelerated renderer: that is what makes the surface path cheap without a GPU. SDL
  // reads this when the video subsystem starts.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!start_visible_video()) return 0;
  if (!sdl_present_choose()) return 0;
  // The frame is the window manager's, known only once the window is shown: the place is
  // fitted without it first, and again with it once it is known.
  ScreenRect place = fit_window(request, screens.area, read_screens(), FrameMargins{});
  // Hidden until presentation is ready, which may make SDL recreate it.
  window = SDL_CreateWindow(title, place.x, place.y, place.w, place.h,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 0;
  if (!sdl_present_open(window)) return 0;
  SDL_ShowWindow(window);
  const FrameMargins frame = frame_margins();
  if (frame.left + frame.top + frame.right + frame.bottom != 0) {
    const ScreenRect framed = fit_window(request, screens.area, screens.count, frame);
    if (framed.w != place.w || framed.h != place.h) SDL_SetWindowSize(window, framed.w, framed.h);
    if (framed.x != place.x || framed.y != place.y)
      SDL_SetWindowPosition(window, framed.x, framed.y);
  }
  x_events_watch(window);
  pump = PumpState{};
  sdl_pads_start();
  return 1;
}

void sdl_release_window() { sdl_present_release(); }

int sdl_peek_message(int32_t* message) {
  if (window == nullptr || !pump_wanted()) return 0;
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) {
    pump.due = false;
    pump.last = SDL_GetTicks();
    return 0;
  }
  // Until the queue is empty; handling may talk to the X server too.
  pump.due = true;
  handle_event(event);
  // SDL sends SDL_QUIT when the last window is closed (and on SIGINT): the destroy path.
  *message = event.type == SDL_QUIT ? PLATFORM_MSG_DESTROY : PLATFORM_MSG_OTHER;
  return 1;
}

void sdl_present(const uint32_t* pixels, int width, int height, int, int) {
  sdl_present_frame(pixels, width, height);
  pump.due = true;
}

int sdl_key_down(int32_t vk) {
  if (window == nullptr) return 0;
  if (vk == 0x01) return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (vk == 0x10) return keys[SDL_SCANCODE_LSHIFT] | keys[SDL_SCANCODE_RSHIFT];
  if (vk == 0x11) return keys[SDL_SCANCODE_LCTRL] | keys[SDL_SCANCODE_RCTRL];
  SDL_Scancode code = scancode_of(vk);
  if (code == SDL_SCANCODE_UNKNOWN || (is_enter(code) && enter_taken != SDL_SCANCODE_UNKNOWN))
    return 0;
  return keys[code];
}

int sdl_window_in_front() {
  if (window == nullptr) return 0;
  // A driver that shows no window (asked for by name, as tests do) gives none the focus;
  // there is no other window to lose it to.
  if (shows_nothing) return 1;
  return SDL_GetKeyboardFocus() == window;
}

void sdl_capture_mouse(int on) {
  if (window == nullptr || (on != 0) == mouse_captured) return;
  mouse_captured = on != 0;
  SDL_SetRelativeMouseMode(mouse_captured ? SDL_TRUE : SDL_FALSE);
  SDL_GetRelativeMouseState(nullptr, nullptr);  // motion from before the change does not count
  pump.due = true;
}

int32_t sdl_take_mouse_motion() {
  if (!mouse_captured) return 0;
  int dx = 0;
  SDL_GetRelativeMouseState(&dx, nullptr);
  return dx;
}

// The place in the terms the window opens with: SDL gives the client area's corner, the
// window opens with its frame's corner where it is asked to (the window manager keeps the
// frame's corner at the position asked for), so the frame is taken off; otherwise the
// window would open a caption's height lower at each start.
int sdl_window_place(PlatformWindowPlace* out) {
  if (window == nullptr) return 0;
  if (fullscreen.on) {
    *out = PlatformWindowPlace{fullscreen.x - fullscreen.frame_left,
                               fullscreen.y - fullscreen.frame_top, fullscreen.w, fullscreen.h, 1};
    return 1;
  }
  const FrameMargins frame = frame_margins();
  SDL_GetWindowPosition(window, &out->x, &out->y);
  out->x -= frame.left;
  out->y -= frame.top;
  SDL_GetWindowSize(window, &out->w, &out->h);
  out->fullscreen = 0;
  return 1;
}

void sdl_set_fullscreen(int on) {
  if (window != nullptr && (on != 0) != fullscreen.on) toggle_fullscreen();
}
