// Presentation of the game's picture through SDL, by one of three paths that give the same
// pixels. The surface path scales the picture into the window's own surface and hands it
// to the window system; the texture path lets SDL's accelerated renderer scale a streaming
// texture; the xrender path (x_present.cpp) lets the X server scale it. A GPU makes the
// texture path nearly free; without one, SDL's accelerated renderer is a CPU rasteriser
// that burns a core to scale the same picture, so the xrender path is taken then where the
// X server offers it, and the surface path elsewhere.
#include "platform/sdl/sdl_present.h"

#include <SDL.h>

#include "platform/picture_scale.h"
#include "platform/platform.h"
#include "platform/sdl/present_choice.h"
#include "platform/x11/x_present.h"

namespace {

constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER for glGetString

// The surface path keeps a copy of the picture on screen to send only the rows that
// changed; this holds the game's 320x240 picture, and a larger one is sent whole.
constexpr int32_t SHOWN_PIXELS = 320 * 240;
// Rectangles sent per frame at most; more runs of changed rows merge into the last.
constexpr int32_t MAX_RUNS = 16;
uint32_t shown[SHOWN_PIXELS];

struct PresentState {
  SDL_Window* window = nullptr;
  PresentPath path = PRESENT_SURFACE;
  bool forced = false;  // by MUROV_PRESENT
  // The xrender path's frames the X server could not scale went to the window surface,
  // and the last frame did.
  bool surface_shown = false;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_w = 0;
  int texture_h = 0;
  // Surface path: the surface drawn last, where the picture went, and whether the whole
  // surface (the black bars too) must go to the window with the next frame.
  SDL_Surface* surface = nullptr;
  void* surface_pixels = nullptr;
  int surface_w = 0;
  int surface_h = 0;
  PictureRect rect;
  bool full_update = true;
};

PresentState present;

// The GL_RENDERER string of the renderer's current context, or null.
const char* gl_renderer_string() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return nullptr;
  return reinterpret_cast<const char*>(get_string(GL_RENDERER_NAME));
}

// The picture goes straight into a 32-bit surface only when its pixels are 0x??RRGGBB.
bool surface_takes_pixels(const SDL_Surface* surface) {
  if (surface == nullptr) return false;
  Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool same_rect(const PictureRect& a, const PictureRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Sends the changed rows of the picture, or the whole surface when it is new or the picture
// moved. A frame like the last one sends nothing: the window keeps what it shows until it
// is exposed, which asks for a whole surface again.
void present_surface(const uint32_t* pixels, int width, int height) {
  SDL_Surface* surface = SDL_GetWindowSurface(present.window);
  if (surface == nullptr) return;  // minimised, or the window system refused
  if (surface != present.surface || surface->pixels != present.surface_pixels ||
      surface->w != present.surface_w || surface->h != present.surface_h) {
    present.surface = surface;
    present.surface_pixels = surface->pixels;
    present.surface_w = surface->w;
    present.surface_h = surface->h;
    present.full_update = true;
  }
  PictureRect rect = fit_picture(surface->w, surface->h, width, height);
  if (!same_rect(rect, present.rect)) present.full_update = true;
  present.rect = rect;
  const bool track = is_whole_scale(rect, width, height) && width * height <= SHOWN_PIXELS;

  if (present.full_update) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    scale_picture(pixels, width, height, surface->pixels, surface->pitch, rect);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (track) SDL_memcpy(shown, pixels, static_cast<size_t>(width) * height * 4);
    present.full_update = SDL_UpdateWindowSurface(present.window) != 0;
    return;
  }
  SDL_Rect areas[MAX_RUNS];
  int count = 0;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (track) {
    RowRun runs[MAX_RUNS];
    const int32_t scale = rect.w / width;
    count = take_changed_rows(pixels, shown, width, height, runs, MAX_RUNS);
    for (int i = 0; i < count; ++i) {
      scale_picture_rows(pixels, width, height, surface->pixels, surface->pitch, rect,
                         runs[i].first, runs[i].count);
      areas[i] = SDL_Rect{rect.x, rect.y + runs[i].first * scale, rect.w, runs[i].count * scale};
    }
  } else if (rect.w > 0) {
    scale_picture(pixels, width, height, surface->pixels, surface->pitch, rect);
    areas[count++] = SDL_Rect{rect.x, rect.y, rect.w, rect.h};
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (count > 0 && SDL_UpdateWindowSurfaceRects(present.window, areas, count) != 0) {
    present.full_update = true;
  }
}

void present_texture(const uint32_t* pixels, int width, int height) {
  if (present.texture == nullptr || present.texture_w != width || present.texture_h != height) {
    if (present.texture != nullptr) SDL_DestroyTexture(present.texture);
    present.texture = SDL_CreateTexture(present.renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
    present.texture_w = width;
    present.texture_h = height;
    if (present.texture == nullptr) return;
  }
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(present.renderer, &out_w, &out_h) != 0) return;
  PictureRect rect = fit_picture(out_w, out_h, width, height);
  SDL_UpdateTexture(present.texture, nullptr, pixels, width * 4);
  SDL_SetRenderDrawColor(present.renderer, 0, 0, 0, 255);
  SDL_RenderClear(present.renderer);
  if (rect.w > 0) {
    SDL_Rect dest{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderCopy(present.renderer, present.texture, nullptr, &dest);
  }
  SDL_RenderPresent(present.renderer);
}

// Starts the video subsystem again with the driver it had. An X server without other
// clients resets for a moment once the last connection closes, and SDL, left to choose,
// would then fall back to a driver that shows nothing; named, it fails instead, and the
// start is tried again for up to three seconds.
int restart_video() {
  char driver[32] = {};
  const char* current = SDL_GetCurrentVideoDriver();
  if (current != nullptr) SDL_strlcpy(driver, current, sizeof driver);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (driver[0] != 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return 1;
    SDL_Delay(10);
  }
  return 0;
}

}  // namespace

int sdl_present_choose() {
  present = PresentState{};
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  int32_t forced = present_override(SDL_getenv("MUROV_PRESENT"));
  if (forced == PRESENT_OVERRIDE_INVALID) {
    platform_print_error(
        "murov: MUROV_PRESENT is surface, texture, xrender or auto; choosing by itself");
  }
  if (forced >= 0) {
    present.path = static_cast<PresentPath>(forced);
    present.forced = true;
    return 1;
  }
  // Ask the accelerated renderer on a window of its own what it really is.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      probe != nullptr ? SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  bool have = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0;
  const char* name = have ? info.name : nullptr;
  const char* gl = have && SDL_strncmp(name, "opengl", 6) == 0 ? gl_renderer_string() : nullptr;
  present.path =
      choose_present_path(name, have && (info.flags & SDL_RENDERER_ACCELERATED) != 0, gl);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (probe != nullptr) SDL_DestroyWindow(probe);
  // A CPU rasteriser keeps its driver and a pool of threads until the display connection
  // closes: start the video subsystem afresh without them.
  if (present.path == PRESENT_SURFACE && renderer != nullptr) return restart_video();
  return 1;
}

int sdl_present_open(SDL_Window* window) {
  present.window = window;
  if (present.path == PRESENT_TEXTURE) {
    present.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  } else if (!surface_takes_pixels(SDL_GetWindowSurface(window))) {
    // The surface path, and the xrender path for the frames it leaves to it, need a window
    // surface that takes the picture's pixels as they are; SDL's software renderer
    // converts for any other.
    present.path = PRESENT_TEXTURE;
  } else if (present.path == PRESENT_XRENDER || !present.forced) {
    const bool xrender = x_present_open(window) != 0;
    if (!xrender && present.path == PRESENT_XRENDER) {
      platform_print_error(
          "murov: MUROV_PRESENT=xrender: the X server cannot scale the picture "
          "(no render extension or shared pixmaps); using the window surface");
    }
    present.path = xrender ? PRESENT_XRENDER : PRESENT_SURFACE;
  }
  if (present.path == PRESENT_TEXTURE && present.renderer == nullptr) {
    present.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return present.path != PRESENT_TEXTURE || present.renderer != nullptr;
}

void sdl_present_release() {
  x_present_release();
  if (present.texture != nullptr) SDL_DestroyTexture(present.texture);
  if (present.renderer != nullptr) SDL_DestroyRenderer(present.renderer);
  present = PresentState{};
}

void sdl_present_refresh() {
  present.full_update = true;
  x_present_refresh();
}

void sdl_present_frame(const uint32_t* pixels, int width, int height) {
  if (present.window == nullptr) return;
  if (present.path == PRESENT_XRENDER) {
    if (x_present_frame(pixels, width, height)) {
      present.surface_shown = false;
      return;
    }
    if (!present.surface_shown) present.full_update = true;
    present.surface_shown = true;
    present_surface(pixels, width, height);
  } else if (present.path == PRESENT_SURFACE) {
    present_surface(pixels, width, height);
  } else if (present.renderer != nullptr) {
    present_texture(pixels, width, height);
  }
}
