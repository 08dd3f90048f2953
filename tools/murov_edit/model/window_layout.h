// Where the window's parts go, from the window's size alone: the tools on the left, the
// grid in the middle, the 3D view and the panels on the right, the status line along the
// bottom. The 3D view shows the server's frame doubled when that leaves room for the grid
// and the panels, else at its own size. Also where the window opens on the screen.
#pragma once

#include <cstdint>
#include <vector>

struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

struct WindowLayout {
  Box tools, grid, view, panels, status;
  int32_t view_scale = 2;  // the frame's pixels are view_scale screen pixels square
};

constexpr float TOOLS_WIDTH = 210;
constexpr float VIEW_CONTROLS_HEIGHT = 64;  // the light and camera lines under the frame
constexpr float PANELS_MIN_WIDTH = 430;
constexpr float PANELS_MIN_HEIGHT = 300;
constexpr float GRID_MIN_WIDTH = 360;
constexpr float BOX_PADDING = 8;  // around what a box holds
constexpr int32_t WINDOW_MIN_W = 1024, WINDOW_MIN_H = 640;

// The parts of a window of width x height below a menu bar of menu_height, above a
// status line of status_height.
WindowLayout lay_out_window(float width, float height, float menu_height, float status_height);

struct ScreenRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Where the window opens: the saved place when it lies whole in one of the screens' work
// areas and is at least the least size; else 90% of the first work area (at least
// 1024x640, at most the work area), centred in it.
ScreenRect opening_window_rect(const std::vector<ScreenRect>& work_areas, const ScreenRect* saved);
