// The web back end's entry points as the table the shared platform files call.
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// Binds each web_ function to a named slot in a constant table, which platform_use_window_back_end
// publishes through windowed_back_end; C++ requires these designators to stay in the struct's
// declaration order.
constexpr WindowedBackEnd WEB_BACK_END = {
    .open_window = web_open_window,
    .release_window = web_release_window,
    .peek_message = web_peek_message,
    .present = web_present,
    .key_down = web_key_down,
    .window_in_front = web_window_in_front,
    .pad_state = web_pad_state,
    .capture_mouse = web_capture_mouse,
    .take_mouse_motion = web_take_mouse_motion,
    .window_place = web_window_place,
    .set_fullscreen = web_set_fullscreen,
    .sound_open = web_sound_open,
    .sound_is_open = web_sound_is_open,
    .sound_feed = web_sound_feed,
    .sound_close = web_sound_close,
};

}  // namespace

// Stores only a pointer, so no window or sound opens here; the table has static storage, which
// keeps the pointer valid until the program ends.
void platform_use_window_back_end() { windowed_back_end = &WEB_BACK_END; }
