// Placement and nearest-neighbour scaling of the game's picture in the window surface.
#include "platform/picture_scale.h"

#include <cstring>

namespace {

// Places a picture of 32-bit pixels in a window surface, scales it there, and finds which of its
// rows changed. fit_picture chooses the centred rectangle, and scale_picture fills it by
// whole-number row copying when is_whole_scale holds, else by nearest neighbour. take_changed_rows
// yields runs in source rows, the unit scale_picture_rows takes to redraw part of the picture.
// Nothing here clips to the surface, so the caller's rectangle must lie inside it.
constexpr uint32_t OPAQUE = 0xFF000000u;

uint32_t* row_at(void* dest, int32_t pitch, int32_t y) {
  // pitch counts bytes, so it is applied before the cast to pixels; source rows are stepped in
  // pixels instead.
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dest) + static_cast<int64_t>(y) * pitch);
}

// A whole-number scale: each scaled row is built once and copied to the scale - 1 rows
// below it, so a 4x frame costs one pass over a quarter of its rows plus memcpy.
template <int32_t SCALE>
void scale_whole(const uint32_t* pixels, int32_t width, void* dest, int32_t pitch, PictureRect rect,
                 int32_t scale, int32_t first_row, int32_t end_row) {
  // SCALE 0 means the scale is known only at run time; a positive one makes s a constant the
  // compiler can unroll for.
  const int32_t s = SCALE > 0 ? SCALE : scale;
  const size_t row_bytes = static_cast<size_t>(rect.w) * 4;
  for (int32_t y = first_row; y < end_row; ++y) {
    const uint32_t* src = pixels + static_cast<int64_t>(y) * width;
    uint32_t* first = row_at(dest, pitch, rect.y + y * s) + rect.x;
    uint32_t* out = first;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = src[x] | OPAQUE;
      for (int32_t k = 0; k < s; ++k) out[k] = p;
      out += s;
    }
    for (int32_t k = 1; k < s; ++k) {
      std::memcpy(row_at(dest, pitch, rect.y + y * s + k) + rect.x, first, row_bytes);
    }
  }
}

// Any other size (a window smaller than the picture): each destination pixel takes the
// source pixel under its centre.
void scale_any(const uint32_t* pixels, int32_t width, int32_t height, void* dest, int32_t pitch,
               PictureRect rect) {
  for (int32_t y = 0; y < rect.h; ++y) {
    // Twice the centre keeps this in whole numbers: 480 rows into 240 gives row 1 for y = 0 and
    // 479 for y = 239, always below height.
    const int64_t sy =
        (2 * static_cast<int64_t>(y) + 1) * height / (2 * static_cast<int64_t>(rect.h));
    const uint32_t* src = pixels + sy * width;
    uint32_t* out = row_at(dest, pitch, rect.y + y) + rect.x;
    for (int32_t x = 0; x < rect.w; ++x) {
      const int64_t sx =
          (2 * static_cast<int64_t>(x) + 1) * width / (2 * static_cast<int64_t>(rect.w));
      out[x] = src[sx] | OPAQUE;
    }
  }
}

}  // namespace

PictureRect fit_picture(int32_t client_w, int32_t client_h, int32_t width, int32_t height) {
  PictureRect r;
  if (client_w <= 0 || client_h <= 0 || width <= 0 || height <= 0) return r;
  if (client_w >= width && client_h >= height) {
    // The tighter side decides: 640x480 in 1920x1080 allows 3 and 2, so 2 gives 1280x960 at (320,
    // 60).
    const int32_t scale =
        client_w / width < client_h / height ? client_w / width : client_h / height;
    r.w = width * scale;
    r.h = height * scale;
  } else if (static_cast<int64_t>(client_w) * height <= static_cast<int64_t>(client_h) * width) {
    r.w = client_w;
    r.h = static_cast<int32_t>(static_cast<int64_t>(client_w) * height / width);
  } else {
    r.h = client_h;
    r.w = static_cast<int32_t>(static_cast<int64_t>(client_h) * width / height);
  }
  // Rounding down can leave a side with nothing: 640x480 in a 1x1 window gives w = 1, h = 0.
  if (r.w == 0 || r.h == 0) return PictureRect{};
  r.x = (client_w - r.w) / 2;
  r.y = (client_h - r.h) / 2;
  return r;
}

int is_whole_scale(PictureRect rect, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || rect.w < width) return 0;
  const int32_t scale = rect.w / width;
  // Multiplying back rejects a remainder and demands the same factor on both axes.
  return rect.w == width * scale && rect.h == height * scale;
}

void scale_picture_rows(const uint32_t* pixels, int32_t width, int32_t height, void* dest,
                        int32_t pitch, PictureRect rect, int32_t first_row, int32_t row_count) {
  if (!is_whole_scale(rect, width, height)) return;
  const int32_t end_row = first_row + row_count < height ? first_row + row_count : height;
  if (first_row < 0 || first_row >= end_row) return;
  const int32_t scale = rect.w / width;
  if (scale == 4) {
    scale_whole<4>(pixels, width, dest, pitch, rect, 4, first_row, end_row);
  } else {
    scale_whole<0>(pixels, width, dest, pitch, rect, scale, first_row, end_row);
  }
}

void scale_picture(const uint32_t* pixels, int32_t width, int32_t height, void* dest, int32_t pitch,
                   PictureRect rect) {
  if (rect.w <= 0 || rect.h <= 0 || width <= 0 || height <= 0) return;
  if (is_whole_scale(rect, width, height)) {
    scale_picture_rows(pixels, width, height, dest, pitch, rect, 0, height);
  } else {
    scale_any(pixels, width, height, dest, pitch, rect);
  }
}

int32_t take_changed_rows(const uint32_t* pixels, uint32_t* shown, int32_t width, int32_t height,
                          RowRun* runs, int32_t max_runs) {
  // Leaves shown untouched, so the changes are still found by a later call.
  if (max_runs <= 0) return 0;
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  int32_t count = 0;
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<int64_t>(y) * width;
    uint32_t* old = shown + static_cast<int64_t>(y) * width;
    if (std::memcmp(row, old, row_bytes) == 0) continue;
    // Brings shown up to date at once, so the caller must draw every returned run: the next call
    // won't report these rows again.
    std::memcpy(old, row, row_bytes);
    if (count > 0 && runs[count - 1].first + runs[count - 1].count == y) {
      runs[count - 1].count += 1;
    } else if (count < max_runs) {
      runs[count++] = RowRun{y, 1};
    } else {
      // With no run left, the last one stretches over unchanged rows too: with max_runs 1 and rows
      // 2 and 9 changed, it becomes 8 rows from row 2.
      runs[count - 1].count = y + 1 - runs[count - 1].first;
    }
  }
  return count;
}
