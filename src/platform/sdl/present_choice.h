// Which way the SDL back end puts frames on screen. Plain code without SDL, so tests can
// call it directly.
#pragma once

#include <cstdint>

enum PresentPath : int32_t {
  // Each frame scaled by the engine into the window's own surface, which SDL hands to the
  // window system (shared memory on X11). Cheapest when no GPU does the scaling.
  PRESENT_SURFACE = 0,
  // Each frame uploaded into a streaming texture that SDL's accelerated renderer scales.
  PRESENT_TEXTURE = 1,
  // Each frame's changed rows written at the picture's own size into a pixmap shared with
  // the X server, which enlarges them into the window. Cheaper than the surface path where
  // the X server can do it; chosen in its place there.
  PRESENT_XRENDER = 2,
};

// What MUROV_PRESENT asks for: "surface", "texture" or "xrender" force that path, and
// nothing, an empty value or "auto" leave the choice to choose_present_path and the X
// server (PRESENT_OVERRIDE_NONE). Any other value is PRESENT_OVERRIDE_INVALID.
constexpr int32_t PRESENT_OVERRIDE_NONE = -1;
constexpr int32_t PRESENT_OVERRIDE_INVALID = -2;
int32_t present_override(const char* value);

// The path for the renderer SDL would accelerate with: renderer_name is its name (null
// when SDL has no accelerated renderer), accelerated whether SDL reports it as such, and
// gl_renderer the GL_RENDERER string of its context (null when it has none). A renderer
// that rasterises on the CPU (Mesa's llvmpipe, softpipe or swrast, or SDL's own software
// renderer) costs far more than the surface path for the same pixels.
PresentPath choose_present_path(const char* renderer_name, int accelerated,
                                const char* gl_renderer);
