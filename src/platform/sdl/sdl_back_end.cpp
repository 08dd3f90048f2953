// The SDL2 back end's entry points as the table the shared platform files call.
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// Binds each slot of the shared table to its sdl_ function. Designated initialisers must follow
// the member order of WindowedBackEnd.
constexpr WindowedBackEnd SDL_BACK_END = {
    .open_window = sdl_open_window,
    .release_window = sdl_release_window,
    .peek_message = sdl_peek_message,
    .present = sdl_present,
    .key_down = sdl_key_down,
    .window_in_front = sdl_window_in_front,
    .pad_state = sdl_pad_state,
    .capture_mouse = sdl_capture_mouse,
    .take_mouse_motion = sdl_take_mouse_motion,
    .window_place = sdl_window_place,
    .set_fullscreen = sdl_set_fullscreen,
    .sound_open = sdl_sound_open,
    .sound_is_open = sdl_sound_is_open,
    .sound_feed = sdl_sound_feed,
    .sound_close = sdl_sound_close,
};

}  // namespace

// Only the pointer is set and no window or sound is opened; the table has static storage, so the
// pointer stays valid.
void platform_use_window_back_end() { windowed_back_end = &SDL_BACK_END; }
