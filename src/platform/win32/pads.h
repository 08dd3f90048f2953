// Game controllers on Windows: XInput's four controllers, the library loaded when the
// game first reads them, so a machine without XInput still plays with the keyboard.
#pragma once

#include <windows.h>
#include <xinput.h>

#include <cstdint>

using XInputGetStateFunction = DWORD(WINAPI*)(DWORD user, XINPUT_STATE* state);

// Reads the controllers through get_state from now on instead of the system's XInput
// (tests stand in for a device, which wine has none of); nullptr goes back to the system's.
// Every slot is looked at again on the next read.
void win32_use_xinput(XInputGetStateFunction get_state);

// Reads between looks at a slot that has no controller: XInput is slow to say that a slot
// is empty, so an empty slot is tried about twice a second, which is how soon a controller
// plugged in is noticed.
constexpr uint32_t XINPUT_EMPTY_SLOT_READS = 30;
