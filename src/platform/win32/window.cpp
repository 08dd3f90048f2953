// The Win32 game window: the window class, the window where the screens let it open, the
// device context held for the whole run, the message pump, the presentation of the frame
// through StretchDIBits, Alt+Enter between the window and a borderless one over the whole
// monitor, the mouse held for turning through raw input, and the window's place.
#include <windows.h>

#include "platform/backend.h"
#include "platform/picture_scale.h"
#include "platform/platform.h"
#include "platform/win32/game_window.h"
#include "platform/window_fit.h"

namespace {

constexpr const char* WINDOW_CLASS = "MurovEngine3DWndClass";
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPEDWINDOW;

HWND window = nullptr;
HDC device_context = nullptr;
int destroyed = 0;  // set by the window procedure, reported once by the pump
int enter_taken = 0;

// The frame is stored top-down, so the header's height is negative.
BITMAPINFO frame_header = {};

// Fullscreen as Alt+Enter asked for it: a popup window over the monitor, and the window
// to go back to.
struct FullscreenState {
  bool on = false;
  LONG_PTR style = 0;  // the window's style before
  RECT outer = {};     // its place before
  int32_t client_w = 0;
  int32_t client_h = 0;
};
FullscreenState fullscreen;

// The mouse held for turning: raw motion from WM_INPUT while the pointer is hidden and
// kept in the client area.
struct MouseTurning {
  bool captured = false;
  int32_t motion = 0;  // sideways motion since it was last taken
};
MouseTurning mouse;

// Keeps the pointer inside the client area while the mouse is held.
void clip_pointer() {
  RECT client;
  if (!mouse.captured || !GetClientRect(window, &client)) return;
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  MapWindowPoints(window, nullptr, corners, 2);
  RECT on_screen = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  ClipCursor(&on_screen);
}

void let_mouse_go() {
  if (!mouse.captured) return;
  mouse.captured = false;
  mouse.motion = 0;
  RAWINPUTDEVICE device = {0x01, 0x02, RIDEV_REMOVE, nullptr};  // generic desktop, mouse
  RegisterRawInputDevices(&device, 1, sizeof device);
  ClipCursor(nullptr);
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

void hold_mouse() {
  if (mouse.captured || window == nullptr) return;
  RAWINPUTDEVICE device = {0x01, 0x02, 0, window};
  if (!RegisterRawInputDevices(&device, 1, sizeof device)) return;
  mouse.captured = true;
  mouse.motion = 0;
  clip_pointer();
  SetCursor(nullptr);
}

// Sideways motion of a raw mouse event: relative motion only (a tablet's absolute
// positions do not turn).
void take_raw_input(HRAWINPUT handle) {
  RAWINPUT raw;
  UINT size = sizeof raw;
  if (GetRawInputData(handle, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) ==
          static_cast<UINT>(-1) ||
      raw.header.dwType != RIM_TYPEMOUSE || (raw.data.mouse.usFlags & MOUSE_MOVE_ABSOLUTE) != 0) {
    return;
  }
  if (mouse.captured) mouse.motion += raw.data.mouse.lLastX;
}

MONITORINFO monitor_of_window() {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info;
}

void leave_fullscreen() {
  if (!fullscreen.on) return;
  fullscreen.on = false;
  SetWindowLongPtrA(window, GWL_STYLE, fullscreen.style);
  const RECT& r = fullscreen.outer;
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  clip_pointer();
}

// A window without a frame over the whole monitor it is on, not a change of display mode:
// switching back and forth is instant and the other monitors stay as they are.
void enter_fullscreen() {
  if (fullscreen.on) return;
  RECT client;
  if (!GetWindowRect(window, &fullscreen.outer) || !GetClientRect(window, &client)) return;
  fullscreen.client_w = client.right - client.left;
  fullscreen.client_h = client.bottom - client.top;
  fullscreen.style = GetWindowLongPtrA(window, GWL_STYLE);
  fullscreen.on = true;
  const RECT m = monitor_of_window().rcMonitor;
  SetWindowLongPtrA(window, GWL_STYLE, (fullscreen.style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
  SetWindowPos(window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
               SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  clip_pointer();
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // The window and its device context are gone; the shell posts the quit message.
      ClipCursor(nullptr);
      mouse = MouseTurning{};
      fullscreen = FullscreenState{};
      destroyed = 1;
      window = nullptr;
      device_context = nullptr;
      return 0;
    case WM_INPUT:
      take_raw_input(reinterpret_cast<HRAWINPUT>(lparam));
      break;  // the default procedure lets go of the input's data
    case WM_SETCURSOR:
      if (mouse.captured && LOWORD(lparam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_SIZE:
    case WM_MOVE:
      clip_pointer();
      break;
    case WM_SYSKEYDOWN:
      // Alt+Enter (bit 29: Alt is down), once per press (bit 30: the key was up before).
      if (wparam == VK_RETURN && (lparam & (1 << 29)) != 0) {
        if ((lparam & (1 << 30)) == 0) {
          if (fullscreen.on) {
            leave_fullscreen();
          } else {
            enter_fullscreen();
          }
        }
        enter_taken = 1;
        return 0;
      }
      break;
    case WM_SYSCHAR:
      if (wparam == VK_RETURN) return 0;  // no beep for the Alt+Enter that was taken
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wparam == VK_RETURN) enter_taken = 0;
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The monitors, the primary one first.
constexpr int32_t MAX_SCREENS = 8;
struct ScreenList {
  ScreenArea area[MAX_SCREENS];
  int32_t count = 0;
};

BOOL CALLBACK add_screen(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* screens = reinterpret_cast<ScreenList*>(data);
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (screens->count >= MAX_SCREENS || !GetMonitorInfoA(monitor, &info)) return TRUE;
  const RECT& b = info.rcMonitor;
  const RECT& w = info.rcWork;
  const ScreenArea area{{b.left, b.top, b.right - b.left, b.bottom - b.top},
                        {w.left, w.top, w.right - w.left, w.bottom - w.top}};
  if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
    for (int32_t i = screens->count; i > 0; --i) screens->area[i] = screens->area[i - 1];
    screens->area[0] = area;
  } else {
    screens->area[screens->count] = area;
  }
  screens->count += 1;
  return TRUE;
}

}  // namespace

HWND win32_game_window() { return window; }

int win32_enter_taken() { return enter_taken; }

int win32_open_window(const char* title, const PlatformWindowRequest& request) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  // The program's own icon (its first icon resource), in the caption and the task bar.
  window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  window_class.hIconSm = window_class.hIcon;
  window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  window_class.lpszClassName = WINDOW_CLASS;
  RegisterClassExA(&window_class);

  RECT frame = {0, 0, 0, 0};
  AdjustWindowRect(&frame, WINDOW_STYLE, FALSE);
  ScreenList screens;
  EnumDisplayMonitors(nullptr, nullptr, add_screen, reinterpret_cast<LPARAM>(&screens));
  const ScreenRect place =
      fit_window(request, screens.area, screens.count,
                 FrameMargins{-frame.left, -frame.top, frame.right, frame.bottom});
  RECT outer = {0, 0, place.w, place.h};
  AdjustWindowRect(&outer, WINDOW_STYLE, FALSE);
  window = CreateWindowExA(0, WINDOW_CLASS, title, WINDOW_STYLE, place.x, place.y,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                           instance, nullptr);
  if (window == nullptr) return 0;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  device_context = GetDC(window);
  return 1;
}

void win32_release_window() {
  let_mouse_go();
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

// The picture fills the client area at the largest whole multiple that fits, centred,
// black around it: 1280x960 for the client area the window opens with, and the whole
// monitor's height in fullscreen.
void win32_present(const uint32_t* pixels, int width, int height, int, int) {
  RECT client;
  if (device_context == nullptr || !GetClientRect(window, &client)) return;
  const int32_t client_w = client.right - client.left;
  const int32_t client_h = client.bottom - client.top;
  const PictureRect at = fit_picture(client_w, client_h, width, height);
  if (at.w == 0 || at.h == 0) return;
  // The bands around the picture, each only where there is one.
  if (at.y > 0) PatBlt(device_context, 0, 0, client_w, at.y, BLACKNESS);
  if (at.y + at.h < client_h) {
    PatBlt(device_context, 0, at.y + at.h, client_w, client_h - at.y - at.h, BLACKNESS);
  }
  if (at.x > 0) PatBlt(device_context, 0, at.y, at.x, at.h, BLACKNESS);
  if (at.x + at.w < client_w) {
    PatBlt(device_context, at.x + at.w, at.y, client_w - at.x - at.w, at.h, BLACKNESS);
  }
  BITMAPINFOHEADER& h = frame_header.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  StretchDIBits(device_context, at.x, at.y, at.w, at.h, 0, 0, width, height, pixels, &frame_header,
                DIB_RGB_COLORS, SRCCOPY);
}

int win32_window_place(PlatformWindowPlace* out) {
  if (window == nullptr) return 0;
  if (fullscreen.on) {
    *out = PlatformWindowPlace{fullscreen.outer.left, fullscreen.outer.top, fullscreen.client_w,
                               fullscreen.client_h, 1};
    return 1;
  }
  RECT outer;
  RECT client;
  if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return 0;
  *out = PlatformWindowPlace{outer.left, outer.top, client.right - client.left,
                             client.bottom - client.top, 0};
  return 1;
}

void win32_set_fullscreen(int on) {
  if (window == nullptr) return;
  if (on) {
    enter_fullscreen();
  } else {
    leave_fullscreen();
  }
}

void win32_capture_mouse(int on) {
  if (on) {
    hold_mouse();
  } else {
    let_mouse_go();
  }
}

int32_t win32_take_mouse_motion() {
  const int32_t motion = mouse.captured ? mouse.motion : 0;
  mouse.motion = 0;
  return motion;
}
