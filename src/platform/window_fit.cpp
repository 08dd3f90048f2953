// The game window's first place: the request fitted to the screens.
#include "platform/window_fit.h"

namespace {

bool contains(const ScreenRect& r, int32_t x, int32_t y) {
  return x >= r.x && y >= r.y && x - r.x < r.w && y - r.y < r.h;
}

// The screen whose bounds hold the point, or -1.
int32_t screen_at(const ScreenArea* screens, int32_t count, int32_t x, int32_t y) {
  for (int32_t i = 0; i < count; ++i) {
    if (contains(screens[i].bounds, x, y)) return i;
  }
  return -1;
}

// How far into the window its caption is looked for: a window whose corner lies just off
// the screen's edge still shows its caption there.
constexpr int32_t CAPTION_PROBE = 16;

}  // namespace

ScreenRect fit_window(const PlatformWindowRequest& request, const ScreenArea* screens,
                      int32_t screen_count, FrameMargins frame) {
  ScreenRect place{request.x, request.y, request.client_w, request.client_h};
  if (screen_count <= 0) return place;
  const int32_t frame_w = frame.left + frame.right;
  const int32_t frame_h = frame.top + frame.bottom;
  int32_t on = request.position_saved ? screen_at(screens, screen_count, request.x + CAPTION_PROBE,
                                                  request.y + CAPTION_PROBE)
                                      : -1;
  const bool keep_position = on >= 0;
  if (on < 0) on = 0;
  const ScreenRect& work = screens[on].work;

  bool fitted = false;
  if (!request.size_saved && request.picture_w > 0 && request.picture_h > 0 &&
      (place.w + frame_w > work.w || place.h + frame_h > work.h)) {
    int32_t scale_w = (work.w - frame_w) / request.picture_w;
    int32_t scale_h = (work.h - frame_h) / request.picture_h;
    int32_t scale = scale_w < scale_h ? scale_w : scale_h;
    if (scale < 1) scale = 1;
    place.w = request.picture_w * scale;
    place.h = request.picture_h * scale;
    fitted = true;
  }
  if (keep_position) return place;

  const int32_t outer_w = place.w + frame_w;
  const int32_t outer_h = place.h + frame_h;
  const bool default_fits = !fitted && contains(work, request.x, request.y) &&
                            request.x - work.x + outer_w <= work.w &&
                            request.y - work.y + outer_h <= work.h;
  if (default_fits) return place;
  place.x = work.x + (work.w > outer_w ? (work.w - outer_w) / 2 : 0);
  place.y = work.y + (work.h > outer_h ? (work.h - outer_h) / 2 : 0);
  return place;
}
