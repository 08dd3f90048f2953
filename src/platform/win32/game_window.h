// The game window's handle and what the Win32 files that read keys need of it.
#pragma once

#include <windows.h>

// The game window, or null before it is made and after it was destroyed.
HWND win32_game_window();

// 1 from an Alt+Enter until its Enter is let go: that Enter switched fullscreen and is
// not the game's key.
int win32_enter_taken();
