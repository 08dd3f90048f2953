// The Win32 game window: the window class, the window with its 1280x960 client area, the
// device context held for the whole run, the message pump, the presentation of the frame
// through StretchDIBits, and the window's place.
#include <windows.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/win32/game_window.h"

namespace {

constexpr const char* WINDOW_CLASS = "MurovEngine3DWndClass";
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPEDWINDOW;

HWND window = nullptr;
HDC device_context = nullptr;
int destroyed = 0;  // set by the window procedure, reported once by the pump

// The frame is stored top-down, so the header's height is negative.
BITMAPINFO frame_header = {};

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    // The window and its device context are gone; the shell posts the quit message.
    destroyed = 1;
    window = nullptr;
    device_context = nullptr;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace

HWND win32_game_window() { return window; }

int win32_open_window(const char* title, int x, int y, int client_w, int client_h) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  window_class.lpszClassName = WINDOW_CLASS;
  RegisterClassExA(&window_class);

  RECT outer = {0, 0, client_w, client_h};
  AdjustWindowRect(&outer, WINDOW_STYLE, FALSE);
  window = CreateWindowExA(0, WINDOW_CLASS, title, WINDOW_STYLE, x, y, outer.right - outer.left,
                           outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 0;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  device_context = GetDC(window);
  return 1;
}

void win32_release_window() {
  if (window != nullptr && device_context != nullptr) ReleaseDC(window, device_context);
  device_context = nullptr;
}

int win32_peek_message(int32_t* message) {
  // WM_DESTROY is sent to the window procedure, during a dispatch or outside the pump
  // (DestroyWindow); it is reported on the next call either way.
  if (!destroyed) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
    if (msg.message == WM_QUIT) {
      *message = PLATFORM_MSG_QUIT;
      return 1;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (!destroyed) {
      *message = PLATFORM_MSG_OTHER;
      return 1;
    }
  }
  destroyed = 0;
  *message = PLATFORM_MSG_DESTROY;
  return 1;
}

void win32_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h) {
  if (device_context == nullptr) return;
  BITMAPINFOHEADER& h = frame_header.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  StretchDIBits(device_context, 0, 0, dest_w, dest_h, 0, 0, width, height, pixels, &frame_header,
                DIB_RGB_COLORS, SRCCOPY);
}

int win32_window_place(PlatformWindowPlace* out) {
  RECT outer;
  RECT client;
  if (window == nullptr || !GetWindowRect(window, &outer) || !GetClientRect(window, &client)) {
    return 0;
  }
  *out = PlatformWindowPlace{outer.left, outer.top, client.right - client.left,
                             client.bottom - client.top, 0};
  return 1;
}

// The Win32 window has no fullscreen mode.
void win32_set_fullscreen(int) {}
