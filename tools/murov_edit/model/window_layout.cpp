// The window's layout and its opening place.
#include "murov_edit/model/window_layout.h"

#include <algorithm>

namespace {

constexpr float FRAME_W = 320, FRAME_H = 240;

// The view's box for a scale: the frame, its controls and the padding.
float view_box_w(int32_t scale) { return FRAME_W * scale + 2 * BOX_PADDING; }
// At scale 1 the box is 336 x 320 (240 + 64 + 16 high), at scale 2 it is 656 x 560.
float view_box_h(int32_t scale) { return FRAME_H * scale + VIEW_CONTROLS_HEIGHT + 2 * BOX_PADDING; }

}  // namespace

WindowLayout lay_out_window(float width, float height, float menu_height, float status_height) {
  WindowLayout l;
  const float top = menu_height, inner_h = std::max(0.0f, height - menu_height - status_height);
  // Both directions must have room: a width of at least 210 + 656 + 360 = 1226, and at least 560 +
  // 300 = 860 between menu and status line.
  const bool doubled =
      width - TOOLS_WIDTH - std::max(view_box_w(2), PANELS_MIN_WIDTH) >= GRID_MIN_WIDTH &&
      inner_h - view_box_h(2) >= PANELS_MIN_HEIGHT;
  l.view_scale = doubled ? 2 : 1;
  // At scale 1 the panels decide the column's width, 430 against 336; at scale 2 the view does.
  const float right_w = std::max(view_box_w(l.view_scale), PANELS_MIN_WIDTH);
  // Below a width of 640 the right column stops at the tools' edge and runs out of the window, and
  // the grid's width becomes 0.
  const float right_x = std::max(TOOLS_WIDTH, width - right_w);
  l.tools = Box{0, top, TOOLS_WIDTH, inner_h};
  l.grid = Box{TOOLS_WIDTH, top, std::max(0.0f, right_x - TOOLS_WIDTH), inner_h};
  const float view_h = std::min(view_box_h(l.view_scale), inner_h);
  l.view = Box{right_x, top, right_w, view_h};
  l.panels = Box{right_x, top + view_h, right_w, std::max(0.0f, inner_h - view_h)};
  l.status = Box{0, height - status_height, width, status_height};
  return l;
}

ScreenRect opening_window_rect(const std::vector<ScreenRect>& work_areas, const ScreenRect* saved) {
  if (saved != nullptr && saved->w >= WINDOW_MIN_W && saved->h >= WINDOW_MIN_H) {
    for (const ScreenRect& a : work_areas) {
      // The place must lie whole in a single work area; one that spans two screens is not taken.
      if (saved->x >= a.x && saved->y >= a.y && saved->x + saved->w <= a.x + a.w &&
          saved->y + saved->h <= a.y + a.h) {
        return *saved;
      }
    }
  }
  const ScreenRect a = work_areas.empty() ? ScreenRect{0, 0, 1500, 940} : work_areas.front();
  ScreenRect r;
  // The work area wins over the least size: a width of 1000 gives 900, raised to 1024, then cut to
  // 1000.
  r.w = std::min(a.w, std::max(WINDOW_MIN_W, a.w * 9 / 10));
  r.h = std::min(a.h, std::max(WINDOW_MIN_H, a.h * 9 / 10));
  r.x = a.x + (a.w - r.w) / 2;
  r.y = a.y + (a.h - r.h) / 2;
  return r;
}
