// Back end choice and the posted quit message, shared by the windowed and headless back
// ends. The windowed back end is SDL2 on Linux and Win32 on Windows.
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

// Routes the window, input and picture calls to one of two places. A run marked headless in
// platform_state gets a fixed answer at once; otherwise the call goes through the
// windowed_back_end table, which holds do-nothing entries until another back end is installed.
// Quitting takes a separate path: a flag in platform_state is set by platform_post_quit and turned
// into a message by platform_peek_message.
PlatformState platform_state;

namespace {

// The back end of a program without a window: nothing opens, sounds or is pressed.
int no_open_window(const char*, const PlatformWindowRequest&) { return 0; }
void no_release_window() {}
int no_peek_message(int32_t*) { return 0; }
void no_present(const uint32_t*, int, int, int, int) {}
int no_key_down(int32_t) { return 0; }
int no_window_in_front() { return 0; }
void no_pad_state(PlatformPadState*) {}
void no_capture_mouse(int) {}
int32_t no_take_mouse_motion() { return 0; }
int no_window_place(PlatformWindowPlace*) { return 0; }
void no_set_fullscreen(int) {}
int no_sound_open() { return 0; }
int no_sound_is_open() { return 0; }
uint32_t no_sound_feed() { return 0; }
void no_sound_close() {}

// Every entry needs a function, because WINDOWED calls through the table without a null test.
// Designated initialisers must also keep the member order of WindowedBackEnd.
constexpr WindowedBackEnd NO_WINDOW = {
    .open_window = no_open_window,
    .release_window = no_release_window,
    .peek_message = no_peek_message,
    .present = no_present,
    .key_down = no_key_down,
    .window_in_front = no_window_in_front,
    .pad_state = no_pad_state,
    .capture_mouse = no_capture_mouse,
    .take_mouse_motion = no_take_mouse_motion,
    .window_place = no_window_place,
    .set_fullscreen = no_set_fullscreen,
    .sound_open = no_sound_open,
    .sound_is_open = no_sound_is_open,
    .sound_feed = no_sound_feed,
    .sound_close = no_sound_close,
};

}  // namespace

const WindowedBackEnd* windowed_back_end = &NO_WINDOW;

void platform_use_headless(int on) { platform_state.headless = on != 0; }
int platform_is_headless() { return platform_state.headless; }

// Posts do not queue: two before the next delivery give one quit message. The argument is dropped.
void platform_post_quit(int32_t) { platform_state.quit_posted = 1; }

// Sound is serviced on every call, headless too. Window messages go first, so a posted quit waits
// until the back end has none left; clearing the flag delivers it once.
int platform_peek_message(int32_t* message) {
  platform_sound_service();
  if (!platform_state.headless && WINDOWED(peek_message)(message)) return 1;
  if (platform_state.quit_posted) {
    platform_state.quit_posted = 0;
    *message = PLATFORM_MSG_QUIT;
    return 1;
  }
  *message = PLATFORM_MSG_NONE;
  return 0;
}

// Headless reports success without a window, while the do-nothing table reports failure with 0.
int platform_open_game_window(const char* title, const PlatformWindowRequest& request) {
  return platform_state.headless ? 1 : WINDOWED(open_window)(title, request);
}

int platform_open_window(const char* title, int x, int y, int client_w, int client_h) {
  PlatformWindowRequest request;
  request.x = x;
  request.y = y;
  request.client_w = client_w;
  request.client_h = client_h;
  request.position_saved = 1;
  request.size_saved = 1;
  return platform_open_game_window(title, request);
}

void platform_release_window() {
  if (!platform_state.headless) WINDOWED(release_window)();
}

void platform_present(const uint32_t* pixels, int width, int height, int dest_w, int dest_h) {
  if (!platform_state.headless) WINDOWED(present)(pixels, width, height, dest_w, dest_h);
}

int platform_key_down(int32_t virtual_key) {
  return platform_state.headless ? 0 : WINDOWED(key_down)(virtual_key);
}

// A headless run counts as in front, unlike the do-nothing table, which answers 0.
int platform_window_in_front() { return platform_state.headless ? 1 : WINDOWED(window_in_front)(); }

// Clearing first gives the caller a default state even when headless or when the table's entry
// writes nothing.
void platform_pad_state(PlatformPadState* out) {
  *out = PlatformPadState{};
  if (!platform_state.headless) WINDOWED(pad_state)(out);
}

void platform_capture_mouse(int on) {
  if (!platform_state.headless) WINDOWED(capture_mouse)(on != 0);
}

int32_t platform_take_mouse_motion() {
  return platform_state.headless ? 0 : WINDOWED(take_mouse_motion)();
}

int platform_window_place(PlatformWindowPlace* out) {
  *out = PlatformWindowPlace{};
  return platform_state.headless ? 0 : WINDOWED(window_place)(out);
}

// Any nonzero value reaches the back end as 1, so 5 arrives as 1.
void platform_set_fullscreen(int on) {
  if (!platform_state.headless) WINDOWED(set_fullscreen)(on != 0);
}

void platform_use_portable_data(int portable) { platform_state.portable = portable != 0; }
