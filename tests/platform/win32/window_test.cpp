// The Win32 game window in process (it needs a display, under wine an X server): the class
// and the client area, the frame stretched four times, keys and the foreground window read
// through the system, and the destroy and quit messages of the pump.
#include <windows.h>
#include <gtest/gtest.h>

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
