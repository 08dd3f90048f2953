// Game controllers through XInput: the library is loaded at run time (xinput1_4, else
// xinput1_3, else xinput9_1_0), each of its four slots read when the game reads the
// controllers, and a controller plugged in or pulled out is seen at the next look at its
// slot. Their state, read as SDL reads them on Linux, is the engine's standard controller.
#include "platform/win32/pads.h"

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/xinput_pad.h"

namespace {

constexpr DWORD SLOTS = 4;  // XUSER_MAX_COUNT

struct XInputPads {
  XInputGetStateFunction get_state = nullptr;
  int tried = 0;  // the system's library was looked for
  int connected[SLOTS] = {};
  uint32_t reads = 0;
};
XInputPads xinput;

constexpr const char* LIBRARIES[] = {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};

XInputGetStateFunction system_xinput() {
  for (const char* name : LIBRARIES) {
    HMODULE library = LoadLibraryA(name);
    if (library == nullptr) continue;
    // GetProcAddress gives every function as one type; this one is XInputGetState's.
    const FARPROC found = GetProcAddress(library, "XInputGetState");
    auto get_state = reinterpret_cast<XInputGetStateFunction>(reinterpret_cast<void*>(found));
    if (get_state != nullptr) return get_state;
    FreeLibrary(library);
  }
  platform_print_error(
      "murov: XInput (xinput1_4.dll, xinput1_3.dll or xinput9_1_0.dll) is not on this system; "
      "the game plays without controllers");
  return nullptr;
}

}  // namespace

void win32_use_xinput(XInputGetStateFunction get_state) {
  xinput = XInputPads{};
  if (get_state != nullptr) {
    xinput.get_state = get_state;
    xinput.tried = 1;
  }
}

void win32_pad_state(PlatformPadState* out) {
  if (!xinput.tried) {
    xinput.tried = 1;
    xinput.get_state = system_xinput();
  }
  if (xinput.get_state == nullptr) return;
  const bool look_at_empty = xinput.reads % XINPUT_EMPTY_SLOT_READS == 0;
  xinput.reads += 1;
  for (DWORD slot = 0; slot < SLOTS; ++slot) {
    if (!xinput.connected[slot] && !look_at_empty) continue;
    XINPUT_STATE state = {};
    xinput.connected[slot] = xinput.get_state(slot, &state) == ERROR_SUCCESS;
    if (!xinput.connected[slot]) continue;
    const XINPUT_GAMEPAD& g = state.Gamepad;
    add_xinput_pad(XInputGamepad{g.wButtons, g.bLeftTrigger, g.bRightTrigger, g.sThumbLX,
                                 g.sThumbLY, g.sThumbRX, g.sThumbRY},
                   out);
  }
}
