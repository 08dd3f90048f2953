// Keys and the left mouse button by their virtual-key codes, read with GetAsyncKeyState,
// and whether the game window is the foreground window.
#include <windows.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/win32/game_window.h"

int win32_key_down(int32_t virtual_key) {
  if (win32_game_window() == nullptr) return 0;
  if (virtual_key == VK_RETURN && win32_enter_taken()) return 0;
  // Bit 15 of the result is set while the key is down.
  return (static_cast<uint16_t>(GetAsyncKeyState(virtual_key)) & 0x8000u) != 0;
}

int win32_window_in_front() {
  HWND game = win32_game_window();
  return game != nullptr && GetForegroundWindow() == game;
}
