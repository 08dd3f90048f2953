// The game window's handle, shared by the Win32 files that need it (window, keys).
#pragma once

#include <windows.h>

// The game window, or null before it is made and after it was destroyed.
HWND win32_game_window();
