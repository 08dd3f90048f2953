// The toast: one short message at a time, centred near the top of the view, shown for a
// number of frames in its own colour. A new toast replaces the old one at once.
#pragma once

#include <cstdint>

constexpr uint32_t TOAST_TEXT_SIZE = 64;

struct ToastState {
  char toast_text[TOAST_TEXT_SIZE] = {};
  int32_t toast_timer = 0;
  int32_t toast_colour = 0;
};

extern ToastState toast;

// Copies at most 63 bytes of text (Windows-1251; null keeps the old text), and sets the
// timer and colour.
void show_toast(const char* text, int32_t frames, int32_t colour);

// The toast of a door the use action opened (new_code TILE_DOOR_OPEN) or closed.
void show_door_toast(int32_t new_code);

// Draws the toast and counts its timer down by one.
void draw_toast();

// Draws a box in the toast's place and style with text (Windows-1251) in colour.
void draw_toast_box(const char* text, uint32_t colour);

// The rows the toast's box covers: from TOAST_BOX_TOP, or, where the game from the title
// keeps toasts clear of the minimap and the box would reach into it, from
// TOAST_BOX_TOP_BELOW_MINIMAP. toast_box_top gives the first row for a text.
constexpr int32_t TOAST_BOX_TOP = 16;
constexpr int32_t TOAST_BOX_TOP_BELOW_MINIMAP = 80;
constexpr int32_t TOAST_BOX_HEIGHT = 14;
int32_t toast_box_top(const char* text);
