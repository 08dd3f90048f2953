// The X server scales the picture: a shared-memory pixmap holds the picture at its own size
// (the game writes only the rows that changed, straight into it), and each changed band is
// composited into the window through a scaling transform with the nearest filter.
#include "platform/x11/x_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "platform/picture_scale.h"

namespace {

// Rectangles composited per frame at most; more runs of changed rows merge into the last.
constexpr int32_t MAX_RUNS = 16;
// The largest whole scale the fixed-point transform maps exactly: 1/scale is rounded to
// 16.16, an error of at most 2^-17 per source step, which stays below half a source
// pixel's share of a destination pixel (0.5/scale) across 320 * scale destination pixels
// only while scale * scale < 205. Larger scales (windows wider than 4480 pixels) take the
// window surface path instead.
constexpr int32_t MAX_SCALE = 14;

struct XPresentState {
  SDL_Window* sdl_window = nullptr;
  Display* display = nullptr;
  xcb_connection_t* connection = nullptr;  // the same connection, for the asynchronous check
  Window window = 0;
  Picture window_picture = 0;
  XRenderPictFormat* picture_format = nullptr;  // 24-bit RGB, the pixmap's
  // The shared pixmap and what it holds: the picture as last shown when tracked.
  XShmSegmentInfo segment{};
  bool attached = false;
  Pixmap pixmap = 0;
  Picture picture = 0;
  int width = 0;
  int height = 0;
  bool tracked = false;
  int32_t scale = 0;  // the transform set on picture: a whole scale, or 0 for none yet
  PictureRect rect;
  bool full_update = true;
  // A request sent after the last frame's composites: its reply says the X server has read
  // the pixmap for them. Taken before the pixmap is written again, a frame later, when it
  // has long arrived, so the game does not wait for the X server every frame.
  bool check_pending = false;
  xcb_get_input_focus_cookie_t check{};
};

XPresentState xp;

// Until the X server has done everything sent before the pending check.
void wait_for_check() {
  if (!xp.check_pending) return;
  xp.check_pending = false;
  std::free(xcb_get_input_focus_reply(xp.connection, xp.check, nullptr));
}

bool shm_error = false;
int note_shm_error(Display*, XErrorEvent*) {
  shm_error = true;
  return 0;
}

bool same_rect(const PictureRect& a, const PictureRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Depth 24 stored as 32 bits per pixel, so the pixmap takes 0x00RRGGBB pixels as they are.
bool has_rgb24_pixmaps(Display* display) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == 24 && formats[i].bits_per_pixel == 32) found = true;
  }
  if (formats != nullptr) XFree(formats);
  return found;
}

void free_pixmap() {
  wait_for_check();
  if (xp.picture != 0) XRenderFreePicture(xp.display, xp.picture);
  if (xp.pixmap != 0) XFreePixmap(xp.display, xp.pixmap);
  if (xp.attached) XShmDetach(xp.display, &xp.segment);
  if (xp.segment.shmaddr != nullptr) shmdt(xp.segment.shmaddr);
  xp.picture = 0;
  xp.pixmap = 0;
  xp.attached = false;
  xp.segment = XShmSegmentInfo{};
  xp.width = 0;
  xp.height = 0;
  xp.tracked = false;
  xp.scale = 0;
}

// A shared pixmap of the picture's size. The segment is marked for removal as soon as the
// X server holds it, so nothing is left behind however the game ends.
bool make_pixmap(int width, int height) {
  free_pixmap();
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  xp.segment.shmid = id;
  xp.segment.shmaddr = static_cast<char*>(address);
  xp.segment.readOnly = False;
  // An X server on another machine cannot attach the segment; it answers with an error,
  // caught here instead of ending the game.
  XSync(xp.display, False);
  shm_error = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(note_shm_error);
  xp.attached = XShmAttach(xp.display, &xp.segment) != 0;
  XSync(xp.display, False);
  XSetErrorHandler(previous);
  shmctl(id, IPC_RMID, nullptr);
  if (!xp.attached || shm_error) {
    xp.attached = false;
    free_pixmap();
    return false;
  }
  xp.pixmap = XShmCreatePixmap(xp.display, xp.window, xp.segment.shmaddr, &xp.segment,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 24);
  xp.picture = xp.pixmap != 0
                   ? XRenderCreatePicture(xp.display, xp.pixmap, xp.picture_format, 0, nullptr)
                   : 0;
  if (xp.picture == 0) {
    free_pixmap();
    return false;
  }
  XRenderSetPictureFilter(xp.display, xp.picture, FilterNearest, nullptr, 0);
  xp.width = width;
  xp.height = height;
  return true;
}

// The transform maps window pixels to picture pixels: a step of 1/scale.
void set_scale(int32_t scale) {
  if (xp.scale == scale) return;
  const XFixed step = XDoubleToFixed(1.0 / scale);
  XTransform transform{};
  transform.matrix[0][0] = step;
  transform.matrix[1][1] = step;
  transform.matrix[2][2] = XDoubleToFixed(1.0);
  XRenderSetPictureTransform(xp.display, xp.picture, &transform);
  xp.scale = scale;
}

// Black over the client area around rect (all of it when rect is empty).
void fill_bars(int client_w, int client_h, PictureRect rect) {
  XRectangle bars[4];
  int count = 0;
  auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) {
      bars[count++] = XRectangle{static_cast<short>(x), static_cast<short>(y),
                                 static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
    }
  };
  if (rect.w <= 0 || rect.h <= 0) {
    add(0, 0, client_w, client_h);
  } else {
    add(0, 0, client_w, rect.y);
    add(0, rect.y + rect.h, client_w, client_h - rect.y - rect.h);
    add(0, rect.y, rect.x, rect.h);
    add(rect.x + rect.w, rect.y, client_w - rect.x - rect.w, rect.h);
  }
  const XRenderColor black{0, 0, 0, 0xFFFF};
  if (count > 0)
    XRenderFillRectangles(xp.display, PictOpSrc, xp.window_picture, &black, bars, count);
}

// Picture rows first .. first + count - 1, enlarged by scale, to their place in the window.
void composite_rows(PictureRect rect, int32_t scale, int32_t first, int32_t count) {
  XRenderComposite(xp.display, PictOpSrc, xp.picture, 0, xp.window_picture, 0, first * scale, 0, 0,
                   rect.x, rect.y + first * scale, static_cast<unsigned>(rect.w),
                   static_cast<unsigned>(count * scale));
}

}  // namespace

int x_present_open(SDL_Window* window) {
  x_present_release();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  Display* display = info.info.x11.display;
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  Bool shared_pixmaps = False;
  // Asked quietly first: the extension libraries print a warning for a missing extension.
  int opcode = 0;
  if (!XQueryExtension(display, "RENDER", &opcode, &event_base, &error_base) ||
      !XQueryExtension(display, "MIT-SHM", &opcode, &event_base, &error_base) ||
      !XRenderQueryExtension(display, &event_base, &error_base)) {
    return 0;
  }
  if (!XShmQueryVersion(display, &major, &minor, &shared_pixmaps) || !shared_pixmaps ||
      XShmPixmapFormat(display) != ZPixmap || !has_rgb24_pixmaps(display)) {
    return 0;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return 0;
  XRenderPictFormat* window_format = XRenderFindVisualFormat(display, attributes.visual);
  XRenderPictFormat* picture_format = XRenderFindStandardFormat(display, PictStandardRGB24);
  if (window_format == nullptr || picture_format == nullptr) return 0;
  xp.sdl_window = window;
  xp.display = display;
  xp.connection = XGetXCBConnection(display);
  xp.window = info.info.x11.window;
  xp.picture_format = picture_format;
  xp.window_picture = XRenderCreatePicture(display, xp.window, window_format, 0, nullptr);
  if (xp.window_picture == 0) {
    xp = XPresentState{};
    return 0;
  }
  return 1;
}

void x_present_release() {
  if (xp.display == nullptr) return;
  free_pixmap();
  if (xp.window_picture != 0) XRenderFreePicture(xp.display, xp.window_picture);
  XSync(xp.display, False);
  xp = XPresentState{};
}

void x_present_refresh() { xp.full_update = true; }

int x_present_frame(const uint32_t* pixels, int width, int height) {
  if (xp.display == nullptr || width <= 0 || height <= 0) return 0;
  if ((xp.width != width || xp.height != height) && !make_pixmap(width, height)) {
    x_present_release();  // for good: every later frame goes the other way
    return 0;
  }
  int client_w = 0;
  int client_h = 0;
  SDL_GetWindowSize(xp.sdl_window, &client_w, &client_h);
  const PictureRect rect = fit_picture(client_w, client_h, width, height);
  const bool whole = is_whole_scale(rect, width, height);
  const int32_t scale = whole ? rect.w / width : 1;
  if (scale > MAX_SCALE) {
    xp.full_update = true;
    return 0;
  }
  if (!same_rect(rect, xp.rect)) xp.full_update = true;
  xp.rect = rect;

  bool sent = false;
  if (xp.full_update) {
    fill_bars(client_w, client_h, rect);
    sent = true;
  }
  wait_for_check();
  uint32_t* held = reinterpret_cast<uint32_t*>(xp.segment.shmaddr);
  if (rect.w <= 0) {
    // Nothing of the picture fits.
  } else if (!whole) {
    // A window smaller than the picture: shrunk here into the pixmap's corner, copied 1:1.
    scale_picture(pixels, width, height, held, width * 4, PictureRect{0, 0, rect.w, rect.h});
    xp.tracked = false;
    set_scale(1);
    composite_rows(rect, 1, 0, rect.h);
    sent = true;
  } else {
    set_scale(scale);
    if (xp.full_update || !xp.tracked) {
      std::memcpy(held, pixels, static_cast<size_t>(width) * height * 4);
      composite_rows(rect, scale, 0, height);
      sent = true;
    } else {
      RowRun runs[MAX_RUNS];
      const int32_t count = take_changed_rows(pixels, held, width, height, runs, MAX_RUNS);
      for (int32_t i = 0; i < count; ++i) composite_rows(rect, scale, runs[i].first, runs[i].count);
      sent = sent || count > 0;
    }
    xp.tracked = true;
  }
  // The X server reads the pixmap while it composites; the next frame writes into it only
  // after the check sent now has come back. Sending the check flushes Xlib's requests first.
  if (sent) {
    xp.check = xcb_get_input_focus(xp.connection);
    xp.check_pending = true;
    xcb_flush(xp.connection);
  }
  xp.full_update = false;
  return 1;
}
