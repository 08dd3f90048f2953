// Reads an X window's client area back from the X server, for the editor's window tests:
// `compare WINDOW_ID FRAME.png X Y SCALE` compares the rectangle at (X, Y) with the PNG
// enlarged SCALE times and prints how many pixels differ (exit 0 when none does);
// `shot WINDOW_ID OUT.png` saves the whole client area as a PNG (the docs' screenshots).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Pixels run row by row from the top, with pixel (x, y) at y * width + x. Both readers leave the
// top byte 0, so a window pixel and a PNG pixel can be compared as whole numbers.
struct Image {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

// Moves one colour field down to bit 0 and stretches it to 0..255, whatever its width. With mask
// 0xF800 the shift is 11 and the field's maximum 31, so a field of 16 gives 16 * 255 / 31 = 131
// and 31 gives 255. A zero mask has no lowest set bit for the loop to find, hence the early
// return.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

bool read_window(const char* id, Image& image) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // Base 0 lets the id be written in decimal or, with a 0x prefix, in hexadecimal.
  const Window window = static_cast<Window>(std::strtoul(id, nullptr, 0));
  XWindowAttributes a;
  XImage* x = XGetWindowAttributes(display, window, &a) != 0
                  ? XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap)
                  : nullptr;
  if (x != nullptr) {
    image.width = a.width;
    image.height = a.height;
    image.pixels.resize(static_cast<size_t>(a.width) * a.height);
    for (int32_t y = 0; y < a.height; ++y) {
      for (int32_t i = 0; i < a.width; ++i) {
        // XGetPixel deals with the image's depth and byte order, so only the three masks are
        // needed to split the value.
        const unsigned long p = XGetPixel(x, i, y);
        image.pixels[static_cast<size_t>(y) * a.width + i] = channel(p, x->red_mask) << 16 |
                                                             channel(p, x->green_mask) << 8 |
                                                             channel(p, x->blue_mask);
      }
    }
    XDestroyImage(x);
  }
  XCloseDisplay(display);
  return x != nullptr;
}

bool read_png(const char* path, Image& image) {
  png_image p;
  std::memset(&p, 0, sizeof p);
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&p, path)) return false;
  // On a little-endian machine the bytes B, G, R, A read as one uint32_t make 0xAARRGGBB, the
  // layout of Image once the alpha is cleared.
  p.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int32_t>(p.width);
  image.height = static_cast<int32_t>(p.height);
  // The size is known only after the header is read, and the buffer must have it before the pixels
  // are decoded into it.
  image.pixels.resize(static_cast<size_t>(p.width) * p.height);
  if (!png_image_finish_read(&p, nullptr, image.pixels.data(), 0, nullptr)) return false;
  for (uint32_t& px : image.pixels) px &= 0xFFFFFF;
  return true;
}

bool write_png(const char* path, const Image& image) {
  png_image p;
  std::memset(&p, 0, sizeof p);
  p.version = PNG_IMAGE_VERSION;
  p.width = static_cast<png_uint_32>(image.width);
  p.height = static_cast<png_uint_32>(image.height);
  p.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> opaque(image.pixels);
  // Image keeps 0 in the top byte, which PNG would take as fully transparent, so the copy gets
  // alpha 255.
  for (uint32_t& px : opaque) px |= 0xFF000000u;
  return png_image_write_to_file(&p, path, 0, opaque.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  Image shown;
  if (argc == 4 && std::strcmp(argv[1], "shot") == 0) {
    if (!read_window(argv[2], shown) || !write_png(argv[3], shown)) {
      std::fprintf(stderr, "x_view_pixels: cannot save window %s\n", argv[2]);
      return 2;
    }
    return 0;
  }
  if (argc != 7 || std::strcmp(argv[1], "compare") != 0) {
    std::fprintf(stderr,
                 "usage: x_view_pixels compare WINDOW_ID FRAME.png X Y SCALE\n"
                 "       x_view_pixels shot WINDOW_ID OUT.png\n");
    return 2;
  }
  Image frame;
  if (!read_png(argv[3], frame)) {
    std::fprintf(stderr, "x_view_pixels: cannot read %s\n", argv[3]);
    return 2;
  }
  if (!read_window(argv[2], shown)) {
    std::fprintf(stderr, "x_view_pixels: cannot read window %s\n", argv[2]);
    return 2;
  }
  const int32_t left = std::atoi(argv[4]), top = std::atoi(argv[5]), scale = std::atoi(argv[6]);
  uint64_t differ = 0;
  for (int32_t y = 0; y < frame.height * scale; ++y) {
    for (int32_t x = 0; x < frame.width * scale; ++x) {
      const int32_t wx = left + x, wy = top + y;
      // Integer division repeats each frame pixel in a SCALE by SCALE block: at scale 3, x 0..2
      // read column 0 and x 3..5 read column 1.
      const uint32_t want = frame.pixels[static_cast<size_t>(y / scale) * frame.width + x / scale];
      const bool inside = wx >= 0 && wy >= 0 && wx < shown.width && wy < shown.height;
      // A pixel that falls outside the window counts as different, so a frame that is partly cut
      // off cannot match. Testing inside first also keeps the index within shown.pixels.
      if (!inside || shown.pixels[static_cast<size_t>(wy) * shown.width + wx] != want) ++differ;
    }
  }
  std::printf("window %dx%d, %llu of %d pixels differ\n", shown.width, shown.height,
              static_cast<unsigned long long>(differ), frame.width * frame.height * scale * scale);
  // Exit code 1 means the pictures differ; 2 is kept for bad arguments and for files or windows
  // that cannot be read or saved.
  return differ == 0 ? 0 : 1;
}
