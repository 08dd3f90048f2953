// Where the game's picture sits in a window of any size, and the nearest-neighbour copy of
// it into a 32-bit pixel surface. Plain code without SDL, so tests can call it directly.
#pragma once

#include <cstdint>

// The picture's place in the client area, in pixels. w or h is 0 when nothing fits.
struct PictureRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// Fits a width x height picture into a client area of client_w x client_h, centred: at the
// largest whole multiple that fits when the area holds the picture at least once, else
// shrunk to the largest size of the same aspect that fits. A 320x240 picture in a 1280x960
// area is therefore scaled by 4 and fills it exactly.
PictureRect fit_picture(int32_t client_w, int32_t client_h, int32_t width, int32_t height);

// Copies a top-down 0x00RRGGBB picture of width x height into dest (a surface whose rows are
// pitch bytes apart) at rect, nearest neighbour. Destination pixels get 0xFF in the top byte,
// so surfaces with and without an alpha channel both show them opaque.
void scale_picture(const uint32_t* pixels, int32_t width, int32_t height, void* dest, int32_t pitch,
                   PictureRect rect);

// The same for the source rows first_row .. first_row + row_count - 1 alone, when rect is a
// whole multiple of the picture's size (as fit_picture gives for a window that holds it).
void scale_picture_rows(const uint32_t* pixels, int32_t width, int32_t height, void* dest,
                        int32_t pitch, PictureRect rect, int32_t first_row, int32_t row_count);

// 1 when rect is the picture scaled by a whole number.
int is_whole_scale(PictureRect rect, int32_t width, int32_t height);

// Consecutive rows of a picture.
struct RowRun {
  int32_t first = 0;
  int32_t count = 0;
};

// Compares each row of pixels with the same row of shown (the picture on screen), copies
// the rows that differ into shown, and lists them as runs of consecutive rows, top to
// bottom. When more than max_runs runs would be needed, the last one grows over the rows
// between, so every changed row is in a run. Returns the number of runs.
int32_t take_changed_rows(const uint32_t* pixels, uint32_t* shown, int32_t width, int32_t height,
                          RowRun* runs, int32_t max_runs);
