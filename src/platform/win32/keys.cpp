// Keys and the left mouse button by their virtual-key codes, read with GetAsyncKeyState,
// and whether the game window is the foreground window. The Win32 back end reads no game
// controllers and does not capture the mouse for turning: both stay idle.
#include <windows.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/win32/game_window.h"

int win32_key_down(int32_t virtual_key) {
  if (win32_game_window() == nullptr) return 0;
  // Bit 15 of the result is set while the key is down.
  return (static_cast<uint16_t>(GetAsyncKeyState(virtual_key)) & 0x8000u) != 0;
}

int win32_window_in_front() {
  HWND game = win32_game_window();
  return game != nullptr && GetForegroundWindow() == game;
}

void win32_pad_state(PlatformPadState*) {}

void win32_capture_mouse(int) {}

int32_t win32_take_mouse_motion() { return 0; }
