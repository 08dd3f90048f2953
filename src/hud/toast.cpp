// The toast message: its state, show_toast, the door toasts and draw_toast.
#include "hud/toast.h"

#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "render/text_hooks.h"
#include "state/input_state.h"
#include "state/world_state.h"

ToastState toast;

namespace {

constexpr int32_t DOOR_TOAST_FRAMES = 50;
constexpr auto DOOR_OPENED_TEXT = cp1251("ДВЕРЬ ОТКРЫТА");
constexpr auto DOOR_CLOSED_TEXT = cp1251("ДВЕРЬ ЗАКРЫТА");

}  // namespace

// The timer and colour are set even when text is null, so a null text shows the old words again
// for a new count of frames. A count of 0 or less hides the toast, since draw_toast returns at
// once.
void show_toast(const char* text, int32_t frames, int32_t colour) {
  if (text != nullptr) {
    uint32_t n = 0;
    // The loop stops one short of the buffer's size, which leaves room for the NUL written after
    // it.
    for (; n < TOAST_TEXT_SIZE - 1 && text[n] != 0; ++n) toast.toast_text[n] = text[n];
    toast.toast_text[n] = 0;
  }
  toast.toast_timer = frames;
  toast.toast_colour = colour;
}

void show_door_toast(int32_t new_code) {
  if (new_code == TILE_DOOR_OPEN) {
    show_toast(DOOR_OPENED_TEXT, DOOR_TOAST_FRAMES, 0x00FF00);
  } else {
    show_toast(DOOR_CLOSED_TEXT, DOOR_TOAST_FRAMES, 0xFFFF00);
  }
}

void draw_toast() {
  if (toast.toast_timer <= 0) return;
  toast.toast_timer -= 1;  // a toast raised for n frames is drawn in n frames
  draw_toast_box(toast.toast_text, static_cast<uint32_t>(toast.toast_colour));
}

namespace {

constexpr int32_t MINIMAP_BOX_LEFT = 250;

int32_t text_length(const char* text) {
  int32_t n = 0;
  while (n < static_cast<int32_t>(TOAST_TEXT_SIZE) - 1 && text[n] != 0) ++n;
  return n;
}

}  // namespace

// The width is measured on the words engine_text returns, because draw_toast_box draws those and
// they may differ in length from the ones passed in.
int32_t toast_box_top(const char* engine_words) {
  if (view_settings.toast_clear_of_minimap == 0 || input.minimap_on == 0) return TOAST_BOX_TOP;
  const int32_t w = 8 * text_length(engine_text(engine_words));
  const int32_t x = (320 - w) >> 1;
  // 21 characters give w = 168 and x = 76, so the box ends at 250 and stays; 22 give 176 and 72,
  // end at 254 and move it down.
  return x + w + 6 > MINIMAP_BOX_LEFT ? TOAST_BOX_TOP_BELOW_MINIMAP : TOAST_BOX_TOP;
}

void draw_toast_box(const char* engine_words, uint32_t colour) {
  const int32_t top = toast_box_top(engine_words);
  const char* text = engine_text(engine_words);
  const int32_t n = text_length(text);
  // An empty text draws no box at all, not even an empty frame.
  if (n == 0) return;
  int32_t w = 8 * n;
  int32_t x = (320 - w) >> 1;
  fill_rect(x - 6, top, w + 12, TOAST_BOX_HEIGHT, 0x101010);
  frame_rect(x - 6, top, w + 12, TOAST_BOX_HEIGHT, colour);
  draw_text(x, top + 3, text, colour);
}
