// The browser window: the frame drawn into the page's canvas, the keys and the left mouse
// button from the page's events, the mouse held by pointer lock for turning, fullscreen,
// and the Gamepad API's standard controllers read as the engine's buttons and axes. The
// page itself (listeners, scaling, pointer lock) is murov_web_library.js.
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/web/web_page.h"

namespace {

constexpr int32_t MAX_PADS = 8;
constexpr uint32_t MAX_PIXELS = 320 * 240;  // the frame buffer's size

struct WebWindow {
  int32_t open = 0;
  int32_t closing_said = 0;  // the page's going away was reported as the window's close
  int32_t mouse_wanted = 0;
  int32_t fullscreen = 0;
  // Keys down by Windows virtual-key code, written by the page's listeners.
  uint8_t keys[256] = {};
};
WebWindow web_window;

// The picture in the canvas's byte order (R, G, B, A), remade for every frame.
uint32_t rgba[MAX_PIXELS];
int32_t pad_values[MAX_PADS * WEB_PAD_INTS];

// The standard layout's button for each of the engine's buttons, in the engine's order:
// the same controller buttons SDL's game-controller API names on the desktop.
// clang-format off
constexpr int32_t STANDARD_BUTTON[PAD_BUTTON_COUNT] = {
    0,   // A: the bottom face button
    1,   // B: the right one
    2,   // X: the left one
    3,   // Y: the top one
    8,   // Back (select, view)
    16,  // Guide (home)
    9,   // Start (menu)
    10,  // the left stick pressed
    11,  // the right stick pressed
    4,   // the left shoulder
    5,   // the right shoulder
    12,  // D-pad up
    13,  // D-pad down
    14,  // D-pad left
    15}; // D-pad right
// clang-format on

int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

int web_open_window(const char* title, const PlatformWindowRequest&) {
  murov_web_open(title, web_window.keys);
  web_window.open = 1;
  return 1;
}

void web_release_window() {
  murov_web_pointer(0);
  web_window.mouse_wanted = 0;
}

int web_peek_message(int32_t* message) {
  // The page going away is the window's close: the game leaves through its exit sequence
  // (the settings, the dump and a recording written) while the page still runs it.
  if (web_window.open && !web_window.closing_said && murov_web_closing()) {
    web_window.closing_said = 1;
    *message = PLATFORM_MSG_DESTROY;
    return 1;
  }
  return 0;
}

void web_present(const uint32_t* pixels, int width, int height, int, int) {
  const uint32_t n = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  if (!web_window.open || width <= 0 || height <= 0 || n > MAX_PIXELS) return;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t p = pixels[i];  // 0x00RRGGBB
    rgba[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
  }
  murov_web_present(reinterpret_cast<const uint8_t*>(rgba), width, height);
}

int web_key_down(int32_t vk) {
  if (!web_window.open || vk < 0 || vk > 255) return 0;
  uint8_t& key = web_window.keys[vk];
  const int down = key != 0;
  if (key == 2) key = 0;  // a press the page could not hold down across a frame
  return down;
}

int web_window_in_front() { return web_window.open && murov_web_focused(); }

void web_pad_state(PlatformPadState* out) {
  const int32_t count = murov_web_pads(pad_values, MAX_PADS);
  for (int32_t p = 0; p < count; ++p) {
    const int32_t* pad = pad_values + p * static_cast<int32_t>(WEB_PAD_INTS);
    out->pads += 1;
    for (uint32_t b = 0; b < PAD_BUTTON_COUNT; ++b) {
      if (pad[STANDARD_BUTTON[b]] != 0) out->buttons |= 1u << b;
    }
    for (uint32_t a = 0; a < PAD_AXIS_COUNT; ++a) {
      const int32_t v = pad[WEB_PAD_STANDARD_BUTTONS + a];
      if (magnitude(v) > magnitude(out->axes[a])) out->axes[a] = v;
    }
  }
}

void web_capture_mouse(int on) {
  if (!web_window.open || (on != 0) == web_window.mouse_wanted) return;
  web_window.mouse_wanted = on != 0;
  murov_web_pointer(web_window.mouse_wanted);
  murov_web_take_motion();  // motion from before the change does not count
}

int32_t web_take_mouse_motion() { return web_window.mouse_wanted ? murov_web_take_motion() : 0; }

// The page has no window place of its own: the settings keep what they held.
int web_window_place(PlatformWindowPlace*) { return 0; }

void web_set_fullscreen(int on) {
  if (web_window.open) murov_web_fullscreen(on != 0);
}
