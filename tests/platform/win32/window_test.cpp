// The Win32 game window in process (it needs a display, under wine an X server): the class
// and the client area, the frame stretched four times, keys and the foreground window read
// through the system, Alt+Enter to a window over the whole monitor and back, the mouse held
// for turning through raw input, and the destroy and quit messages of the pump.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/game_window.h"

namespace {

constexpr const char* TITLE = "MUROV ENGINE 3D - window test";

class Win32Window : public testing::Test {
 protected:
  void SetUp() override {
    platform_use_window_back_end();
    platform_use_headless(0);
    ASSERT_EQ(platform_open_window(TITLE, 100, 50, 1280, 960), 1) << "no display for the window";
    window_ = win32_game_window();
    ASSERT_NE(window_, nullptr);
    pump();
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
    pump();
    platform_release_window();
    platform_use_headless(1);
  }
  // Takes every waiting message; returns the last one the pump reported.
  static int32_t pump() {
    int32_t message = PLATFORM_MSG_NONE;
    int32_t last = PLATFORM_MSG_NONE;
    while (platform_peek_message(&message)) last = message == PLATFORM_MSG_OTHER ? last : message;
    return last;
  }
  static void send_key(WORD virtual_key, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    pump();
  }
  // Sideways mouse motion of dx pixels, as a mouse sends it (relative, raw input sees it).
  static void move_mouse(LONG dx) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
    pump();
  }
  // Alt+Enter, the keys let go again.
  static void alt_enter() {
    send_key(VK_MENU, true);
    send_key(VK_RETURN, true);
    send_key(VK_RETURN, false);
    send_key(VK_MENU, false);
  }
  // Polls the pump until done() holds, for up to five seconds (wine's X11 driver carries
  // a window to its new place a little later).
  template <typename Done>
  static bool wait_for(Done done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      pump();
      Sleep(10);
    }
    return done();
  }
  static RECT rect_of(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
  }
  static bool at(HWND hwnd, const RECT& place) {
    const RECT now = rect_of(hwnd);
    return EqualRect(&now, &place) != 0;
  }
  HWND window_ = nullptr;
};

TEST_F(Win32Window, TheClientAreaIs1280x960AtTheOuterPosition) {
  char text[64] = {};
  GetClassNameA(window_, text, sizeof text);
  EXPECT_STREQ(text, "MurovEngine3DWndClass");
  GetWindowTextA(window_, text, sizeof text);
  EXPECT_STREQ(text, TITLE);
  RECT client;
  ASSERT_TRUE(GetClientRect(window_, &client));
  EXPECT_EQ(client.right - client.left, 1280);
  EXPECT_EQ(client.bottom - client.top, 960);
  RECT outer;
  ASSERT_TRUE(GetWindowRect(window_, &outer));
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 50);
  EXPECT_GT(outer.bottom - outer.top, 960) << "the caption lies outside the client area";
  EXPECT_EQ(GetClassLongPtrA(window_, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
            static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
}

TEST_F(Win32Window, TheFrameIsShownTopDownFourTimesEnlarged) {
  std::vector<uint32_t> frame(320 * 240);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      frame[y * 320 + x] = static_cast<uint32_t>((x & 0xFF) << 16 | y << 8 | 0x5A);
    }
  }
  frame[0] = 0xFF0000;                // top-left pixel: row 0 is the top row
  frame[239 * 320 + 319] = 0x00FF00;  // bottom-right pixel
  platform_present(frame.data(), 320, 240, 1280, 960);
  HDC dc = GetDC(window_);
  GdiFlush();
  struct Probe {
    int x, y;         // client pixel
    uint32_t colour;  // 0x00RRGGBB of the frame pixel (x / 4, y / 4)
  };
  const Probe probes[] = {
      {0, 0, 0xFF0000},      {3, 3, 0xFF0000},      {4, 0, 0x01005A},
      {0, 4, 0x00015A},      {1279, 959, 0x00FF00}, {1276, 956, 0x00FF00},
      {1275, 955, 0x3EEE5A}, {641, 479, 0xA0775A},  {400, 800, 0x64C85A},
  };
  for (const Probe& p : probes) {
    const COLORREF c = GetPixel(dc, p.x, p.y);
    const uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    EXPECT_EQ(rgb, p.colour) << "client pixel (" << p.x << ", " << p.y << ")";
  }
  ReleaseDC(window_, dc);
}

TEST_F(Win32Window, KeysAreReadByVirtualKeyWhileTheWindowIsInFront) {
  SetForegroundWindow(window_);
  pump();
  EXPECT_EQ(platform_window_in_front(), 1);
  struct Key {
    WORD sent;
    int32_t read;  // the code the game asks for
  };
  const Key keys[] = {{'W', 0x57},         {VK_F12, 0x7B},    {VK_LSHIFT, 0x10},
                      {VK_RCONTROL, 0x11}, {VK_ESCAPE, 0x1B}, {'3', 0x33}};
  for (const Key& k : keys) {
    EXPECT_EQ(platform_key_down(k.read), 0) << k.read;
    send_key(k.sent, true);
    EXPECT_EQ(platform_key_down(k.read), 1) << k.read;
    send_key(k.sent, false);
    EXPECT_EQ(platform_key_down(k.read), 0) << k.read;
  }
}

// Alt+Enter makes the window a popup over the whole monitor (the picture five times
// enlarged on 1600x1200, centred) and back to its frame, place and client area; the Enter
// of it is no key of the game's; the window's place for the settings is the one to go back
// to, marked as fullscreen.
TEST_F(Win32Window, AltEnterCoversTheMonitorAndGoesBack) {
  SetForegroundWindow(window_);
  pump();
  const RECT before = rect_of(window_);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT screen = monitor.rcMonitor;
  EXPECT_EQ(screen.right - screen.left, GetSystemMetrics(SM_CXSCREEN));

  send_key(VK_MENU, true);
  send_key(VK_RETURN, true);
  EXPECT_EQ(platform_key_down(VK_RETURN), 0) << "the Enter of Alt+Enter is the window's";
  send_key(VK_RETURN, false);
  send_key(VK_MENU, false);
  ASSERT_TRUE(wait_for([&] { return at(window_, screen); }))
      << "the window is at " << rect_of(window_).left << "," << rect_of(window_).top << " "
      << rect_of(window_).right << "x" << rect_of(window_).bottom;
  const LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE);
  EXPECT_NE(style & WS_POPUP, 0) << "no frame";
  EXPECT_EQ(style & WS_CAPTION, 0) << "no caption";
  PlatformWindowPlace place;
  ASSERT_EQ(platform_window_place(&place), 1);
  EXPECT_EQ(place.fullscreen, 1);
  EXPECT_EQ(place.x, 100);
  EXPECT_EQ(place.y, 50);
  EXPECT_EQ(place.w, 1280);
  EXPECT_EQ(place.h, 960);

  // The picture over the monitor: a whole multiple, centred, black around it.
  std::vector<uint32_t> frame(320 * 240, 0x3366CC);
  frame[0] = 0xFF0000;
  platform_present(frame.data(), 320, 240, 1280, 960);
  const int32_t screen_w = screen.right - screen.left, screen_h = screen.bottom - screen.top;
  const int32_t scale = std::min(screen_w / 320, screen_h / 240);
  const int32_t left = (screen_w - 320 * scale) / 2, top = (screen_h - 240 * scale) / 2;
  HDC dc = GetDC(window_);
  GdiFlush();
  const auto rgb = [&](int x, int y) {
    const COLORREF c = GetPixel(dc, x, y);
    return static_cast<uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  };
  EXPECT_EQ(rgb(left, top), 0xFF0000u);
  EXPECT_EQ(rgb(left + scale - 1, top + scale - 1), 0xFF0000u);
  EXPECT_EQ(rgb(left + scale, top), 0x3366CCu);
  EXPECT_EQ(rgb(left + 320 * scale - 1, top + 240 * scale - 1), 0x3366CCu);
  if (left > 0) {
    EXPECT_EQ(rgb(left - 1, top), 0u) << "black beside the picture";
  }
  if (top > 0) {
    EXPECT_EQ(rgb(left, top - 1), 0u) << "black above the picture";
  }
  ReleaseDC(window_, dc);

  alt_enter();
  ASSERT_TRUE(wait_for([&] { return at(window_, before); }))
      << "back at " << rect_of(window_).left << "," << rect_of(window_).top;
  EXPECT_NE(GetWindowLongPtrA(window_, GWL_STYLE) & WS_CAPTION, 0) << "the frame is back";
  RECT client;
  ASSERT_TRUE(GetClientRect(window_, &client));
  EXPECT_EQ(client.right - client.left, 1280);
  EXPECT_EQ(client.bottom - client.top, 960);
  ASSERT_EQ(platform_window_place(&place), 1);
  EXPECT_EQ(place.fullscreen, 0);

  // The settings' way in and out.
  platform_set_fullscreen(1);
  EXPECT_TRUE(wait_for([&] { return at(window_, screen); }));
  platform_set_fullscreen(0);
  EXPECT_TRUE(wait_for([&] { return at(window_, before); }));
}

// Held for turning, the mouse's sideways motion arrives as raw input (WM_INPUT) and is
// taken once; the pointer is hidden and kept in the client area. Let go, nothing turns
// and the pointer is free.
TEST_F(Win32Window, TheHeldMouseTurnsByItsRawMotion) {
  // The pointer's acceleration off for the test, so what is sent is what a mouse sent (wine
  // hands raw input the accelerated motion of injected input).
  int speed[3] = {};
  SystemParametersInfoA(SPI_GETMOUSE, 0, speed, 0);
  int unaccelerated[3] = {0, 0, 0};
  SystemParametersInfoA(SPI_SETMOUSE, 0, unaccelerated, 0);
  struct Restore {
    int* speed;
    ~Restore() { SystemParametersInfoA(SPI_SETMOUSE, 0, speed, 0); }
  } restore{speed};
  SetForegroundWindow(window_);
  pump();
  platform_capture_mouse(1);
  pump();
  RECT clip;
  ASSERT_TRUE(GetClipCursor(&clip));
  RECT client;
  ASSERT_TRUE(GetClientRect(window_, &client));
  MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_TRUE(EqualRect(&clip, &client)) << "the pointer is kept in the client area";

  struct Motion {
    std::vector<LONG> moves;
    int32_t taken;
  };
  const Motion motions[] = {{{37}, 37}, {{-12}, -12}, {{5, 6, -2}, 9}, {{}, 0}};
  for (const Motion& m : motions) {
    for (LONG dx : m.moves) move_mouse(dx);
    EXPECT_EQ(platform_take_mouse_motion(), m.taken);
    EXPECT_EQ(platform_take_mouse_motion(), 0) << "taken once";
  }

  platform_capture_mouse(0);
  pump();
  move_mouse(40);
  EXPECT_EQ(platform_take_mouse_motion(), 0) << "a free mouse turns nothing";
  ASSERT_TRUE(GetClipCursor(&clip));
  EXPECT_FALSE(EqualRect(&clip, &client)) << "the pointer is free again";
}

// The window fitted to the monitor: a size nobody saved that the work area cannot hold
// gives way to the largest whole multiple of the picture that fits, centred; a saved place
// on no monitor gives way to the centre.
TEST_F(Win32Window, TheWindowOpensWhereTheMonitorLetsIt) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor));
  const RECT work = monitor.rcWork;
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  const int32_t frame_w = frame.right - frame.left, frame_h = frame.bottom - frame.top;
  const int32_t work_w = work.right - work.left, work_h = work.bottom - work.top;
  struct Case {
    const char* what;
    PlatformWindowRequest request;
    int32_t client_w, client_h;
  };
  PlatformWindowRequest too_big;  // the work area's own size, not saved
  too_big.client_w = work_w;
  too_big.client_h = work_h;
  PlatformWindowRequest off_screen;  // saved, on no monitor
  off_screen.x = work.right + 500;
  off_screen.y = 40;
  off_screen.client_w = 640;
  off_screen.client_h = 480;
  off_screen.position_saved = off_screen.size_saved = 1;
  const int32_t scale = std::min((work_w - frame_w) / 320, (work_h - frame_h) / 240);
  const Case cases[] = {{"a size too big", too_big, 320 * scale, 240 * scale},
                        {"a place off the monitors", off_screen, 640, 480}};
  for (const Case& c : cases) {
    DestroyWindow(window_);
    pump();
    ASSERT_EQ(platform_open_game_window(TITLE, c.request), 1) << c.what;
    window_ = win32_game_window();
    pump();
    RECT client;
    ASSERT_TRUE(GetClientRect(window_, &client));
    EXPECT_EQ(client.right - client.left, c.client_w) << c.what;
    EXPECT_EQ(client.bottom - client.top, c.client_h) << c.what;
    const RECT outer = rect_of(window_);
    EXPECT_EQ(outer.left, work.left + (work_w - c.client_w - frame_w) / 2) << c.what;
    EXPECT_EQ(outer.top, work.top + (work_h - c.client_h - frame_h) / 2) << c.what;
  }
}

TEST_F(Win32Window, DestroyingTheWindowIsReportedOnceAndAQuitMessageEndsThePump) {
  DestroyWindow(window_);
  int32_t message = PLATFORM_MSG_NONE;
  ASSERT_EQ(platform_peek_message(&message), 1);
  EXPECT_EQ(message, PLATFORM_MSG_DESTROY);
  EXPECT_NE(pump(), PLATFORM_MSG_DESTROY) << "reported once";
  EXPECT_EQ(platform_window_in_front(), 0);
  EXPECT_EQ(platform_key_down(0x57), 0);
  const std::vector<uint32_t> black(320 * 240);
  platform_present(black.data(), 320, 240, 1280, 960);  // no window: draws nothing, no crash

  PostQuitMessage(0);
  ASSERT_EQ(platform_peek_message(&message), 1);
  EXPECT_EQ(message, PLATFORM_MSG_QUIT);
}

}  // namespace
