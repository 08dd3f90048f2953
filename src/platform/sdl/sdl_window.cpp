// The SDL2 window: creation, the message pump, presentation with nearest-neighbour
// scaling, and the keyboard and mouse read by physical key position.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* frame_texture = nullptr;
int texture_w = 0;
int texture_h = 0;

// Windows virtual-key code to the physical key that carries it on a US keyboard.
SDL_Scancode scancode_of(int32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
  if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
  if (vk == '0') return SDL_SCANCODE_0;
  if (vk >= 0x70 && vk <= 0x7B) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 0x70));
  switch (vk) {
    case 0x25: return SDL_SCANCODE_LEFT;
    case 0x26: return SDL_SCANCODE_UP;
    case 0x27: return SDL_SCANCODE_RIGHT;
    case 0x28: return SDL_SCANCODE_DOWN;
    case 0x20: return SDL_SCANCODE_SPACE;
    case 0x09: return SDL_SCANCODE_TAB;
    case 0x1B: return SDL_SCANCODE_ESCAPE;
    case 0x0D: return SDL_SCANCODE_RETURN;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

int sdl_open_window(const char* title, int x, int y, int client_w, int client_h) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 0;
  // Without a display SDL falls back to drivers that show nothing; that is no window
  // unless the user asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                         SDL_strcmp(driver, "dummy") == 0);
  if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_Quit();
    return 0;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  window = SDL_CreateWindow(title, x, y, client_w, client_h, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 0;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer != nullptr;
}

void sdl_release_window() {
  if (frame_texture != nullptr) SDL_DestroyTexture(frame_texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  frame_texture = nullptr;
  renderer = nullptr;
}

int sdl_peek_message(int32_t* message) {
  sdl_service_sound();
  SDL_Event event;
  if (window == nullptr || SDL_PollEvent(&event) == 0) return 0;
  // SDL sends SDL_QUIT when the last window is closed (and on SIGINT): the destroy path.
  *message = event.type == SDL_QUIT ? PLATFORM_MSG_DESTROY : PLATFORM_MSG_OTHER;
  return 1;
}

void sdl_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h) {
  if (renderer == nullptr) return;
  if (frame_texture == nullptr || texture_w != width || texture_h != height) {
    if (frame_texture != nullptr) SDL_DestroyTexture(frame_texture);
    frame_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, width, height);
    texture_w = width;
    texture_h = height;
    if (frame_texture == nullptr) return;
  }
  SDL_UpdateTexture(frame_texture, nullptr, pixels, width * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Rect dest{0, 0, dest_w, dest_h};
  SDL_RenderCopy(renderer, frame_texture, nullptr, &dest);
  SDL_RenderPresent(renderer);
}

int sdl_key_down(int32_t vk) {
  if (window == nullptr) return 0;
  if (vk == 0x01) return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  if (vk == 0x10) return keys[SDL_SCANCODE_LSHIFT] | keys[SDL_SCANCODE_RSHIFT];
  if (vk == 0x11) return keys[SDL_SCANCODE_LCTRL] | keys[SDL_SCANCODE_RCTRL];
  SDL_Scancode code = scancode_of(vk);
  return code == SDL_SCANCODE_UNKNOWN ? 0 : keys[code];
}

int sdl_window_in_front() {
  return window != nullptr && SDL_GetKeyboardFocus() == window;
}
