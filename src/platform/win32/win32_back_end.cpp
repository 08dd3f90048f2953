// The Win32 back end's entry points as the table the shared platform files call.
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// Gathers the win32_ functions into one constant table, which platform_use_window_back_end
// installs by pointing windowed_back_end at it. The table has static storage, so the pointer stays
// good for the whole run. Designated initializers must follow the order of WindowedBackEnd's
// fields.
constexpr WindowedBackEnd WIN32_BACK_END = {
    .open_window = win32_open_window,
    .release_window = win32_release_window,
    .peek_message = win32_peek_message,
    .present = win32_present,
    .key_down = win32_key_down,
    .window_in_front = win32_window_in_front,
    .pad_state = win32_pad_state,
    .capture_mouse = win32_capture_mouse,
    .take_mouse_motion = win32_take_mouse_motion,
    .window_place = win32_window_place,
    .set_fullscreen = win32_set_fullscreen,
    .sound_open = win32_sound_open,
    .sound_is_open = win32_sound_is_open,
    .sound_feed = win32_sound_feed,
    .sound_close = win32_sound_close,
};

}  // namespace

void platform_use_window_back_end() { windowed_back_end = &WIN32_BACK_END; }
