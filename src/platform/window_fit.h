// Where the game window opens: its first client size and outer position from what the
// settings saved and the screens the host has. Plain code without a window system, so the
// tests try every case directly; both windowed back ends call it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct ScreenRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// One screen: its whole area and its work area (without the task bar or the panels).
struct ScreenArea {
  ScreenRect bounds;
  ScreenRect work;
};

// What the frame adds around the client area, in pixels on each side.
struct FrameMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// The outer position and the client size the window opens at:
// - the size: the request's, unless the size is not saved and the work area of the
//   screen the window opens on cannot hold it with its frame; then the largest whole
//   multiple of the picture that it holds (the picture itself at the least);
// - the position: a saved one while the window's top-left corner (its caption) lies on a
//   screen; otherwise the request's default position where the window fits there on the
//   first screen, else centred in that screen's work area.
// screens[0] is the first (primary) screen; with no screen the request stands as it is.
ScreenRect fit_window(const PlatformWindowRequest& request, const ScreenArea* screens,
                      int32_t screen_count, FrameMargins frame);
