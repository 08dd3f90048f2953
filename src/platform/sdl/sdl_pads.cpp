// Game controllers: each one SDL announces is opened (up to eight at a time) and closed
// when it goes; their buttons and axes are read together, as of the last event pump.
#include "platform/sdl/sdl_pads.h"

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

constexpr int32_t MAX_PADS = 8;

struct PadTable {
  SDL_GameController* open[MAX_PADS] = {};
};
PadTable pads;

// SDL's names for the engine's buttons and axes, in the engine's order.
// clang-format off
constexpr SDL_GameControllerButton BUTTONS[PAD_BUTTON_COUNT] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
constexpr SDL_GameControllerAxis AXES[PAD_AXIS_COUNT] = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};

void open_pad(int device_index) {
  SDL_GameController* pad = SDL_GameControllerOpen(device_index);
  if (pad == nullptr) return;
  // SDL may announce a controller twice (at start and again); it is opened once.
  for (SDL_GameController* open : pads.open) {
    if (open == pad) {
      SDL_GameControllerClose(pad);
      return;
    }
  }
  for (SDL_GameController*& slot : pads.open) {
    if (slot == nullptr) {
      slot = pad;
      return;
    }
  }
  SDL_GameControllerClose(pad);  // more than MAX_PADS at once: the last ones are left out
}
// clang-format on

void close_pad(SDL_JoystickID instance) {
  for (SDL_GameController*& slot : pads.open) {
    if (slot != nullptr &&
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == instance) {
      SDL_GameControllerClose(slot);
      slot = nullptr;
    }
  }
}

int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

void sdl_pads_start() {
  // The game reads the controllers only while its window is in front, so SDL may pass
  // their events on at any time; a test's virtual controller needs no focus either.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without it there are no controllers
}

void sdl_pads_handle(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) open_pad(event.cdevice.which);
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) close_pad(event.cdevice.which);
}

void sdl_pad_state(PlatformPadState* out) {
  for (SDL_GameController* pad : pads.open) {
    if (pad == nullptr) continue;
    out->pads += 1;
    for (uint32_t b = 0; b < PAD_BUTTON_COUNT; ++b) {
      if (SDL_GameControllerGetButton(pad, BUTTONS[b])) out->buttons |= 1u << b;
    }
    for (uint32_t a = 0; a < PAD_AXIS_COUNT; ++a) {
      const int32_t v = SDL_GameControllerGetAxis(pad, AXES[a]);
      if (magnitude(v) > magnitude(out->axes[a])) out->axes[a] = v;
    }
  }
}
