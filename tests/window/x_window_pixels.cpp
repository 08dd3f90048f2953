// Reads an X window's client area back from the X server and compares it with a 32-bit
// top-down BMP (the game's screenshot) enlarged SCALE times with its top-left corner at
// (X, Y), every pixel outside that rectangle black. Prints the window size and how many
// pixels differ; exits 0 when none does.
// Usage: x_window_pixels WINDOW_ID SHOT.bmp SCALE X Y [WINDOW.ppm]
// With WINDOW.ppm it also saves what the window showed, for a person to look at.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Holds either side of the comparison. Both readers leave the top byte zero and fill exactly width
// * height pixels, so main can index them alike and compare whole values.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row 0 at the top
};

// The top byte is widened before its shift because 0x80 or more would not fit a signed int. The
// bytes 10 FF FF FF give 0xFFFFFF10, which is -240 once cast to int32_t.
uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The image is filled only after every check has passed, so on failure it keeps its old contents.
bool read_bmp(const char* path, Image& image) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(f);
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // These are the standard BMP header positions: pixel data offset at 10, width at 18, height at
  // 22 and bits per pixel at 28.
  uint32_t offset = le32(&bytes[10]);
  int32_t width = static_cast<int32_t>(le32(&bytes[18]));
  int32_t height = static_cast<int32_t>(le32(&bytes[22]));
  if (bytes[28] != 32 || width <= 0 || height == 0) return false;
  // A negative height marks rows stored from the top; a positive one means the bottom row comes
  // first.
  bool top_down = height < 0;
  if (top_down) height = -height;
  // Computed in 64 bits so that a large width and height do not wrap in 32. A 320x240 image at
  // offset 54 needs 307254 bytes; extra bytes at the end are accepted.
  if (offset + static_cast<uint64_t>(width) * height * 4 > bytes.size()) return false;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    // In a bottom-up file of 240 rows, image row 0 is read from file row 239. Rows of 32-bit
    // pixels need no padding.
    int32_t file_row = top_down ? y : height - 1 - y;
    for (int32_t x = 0; x < width; ++x) {
      image.pixels[static_cast<size_t>(y) * width + x] =
          le32(&bytes[offset + (static_cast<size_t>(file_row) * width + x) * 4]) & 0xFFFFFF;
    }
  }
  return true;
}

// The 8-bit channel that mask selects in a pixel value.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no set bit for the loop below to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  unsigned long value = (pixel & mask) >> shift;
  unsigned long top = mask >> shift;
  // Stretches the channel to 0..255: under mask 0xF800 a value of 31 gives 255 and 16 gives 131.
  // An 8-bit channel comes out unchanged.
  return static_cast<uint32_t>(value * 255 / top);
}

bool read_window(Display* display, Window window, Image& image) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  // The X server requires the window to be mapped and on the screen for this request.
  XImage* x_image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (x_image == nullptr) return false;
  image.width = attributes.width;
  image.height = attributes.height;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      unsigned long p = XGetPixel(x_image, x, y);
      image.pixels[static_cast<size_t>(y) * image.width + x] =
          (channel(p, x_image->red_mask) << 16) | (channel(p, x_image->green_mask) << 8) |
          channel(p, x_image->blue_mask);
    }
  }
  XDestroyImage(x_image);
  return true;
}

// A file that cannot be opened is skipped silently, since the picture is only an aid and does not
// affect the exit code.
void save_ppm(const char* path, const Image& image) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
  for (uint32_t p : image.pixels) {
    unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                            static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

}  // namespace

// Exits with 0 for a match, 1 when pixels differ and 2 when the comparison could not be made.
int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: x_window_pixels WINDOW_ID SHOT.bmp SCALE X Y [WINDOW.ppm]\n");
    return 2;
  }
  Image shot;
  if (!read_bmp(argv[2], shot)) {
    std::fprintf(stderr, "x_window_pixels: %s is no 32-bit BMP\n", argv[2]);
    return 2;
  }
  const int32_t scale = std::atoi(argv[3]);
  const int32_t left = std::atoi(argv[4]);
  const int32_t top = std::atoi(argv[5]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_window_pixels: cannot open the display\n");
    return 2;
  }
  Image shown;
  // Base 0 lets the window id be given in decimal or as 0x hexadecimal.
  bool read = read_window(display, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)), shown);
  XCloseDisplay(display);
  if (!read) {
    std::fprintf(stderr, "x_window_pixels: cannot read window %s\n", argv[1]);
    return 2;
  }
  // Saved before comparing, so the picture is there whatever the result.
  if (argc == 7) save_ppm(argv[6], shown);

  uint64_t differ = 0;
  int32_t first_x = -1;
  int32_t first_y = -1;
  uint32_t first_want = 0;
  uint32_t first_got = 0;
  for (int32_t y = 0; y < shown.height; ++y) {
    for (int32_t x = 0; x < shown.width; ++x) {
      int32_t sx = x - left;
      int32_t sy = y - top;
      // The signs are tested first because division truncates toward zero: at scale 2, sx = -1
      // would otherwise land on column 0. A scale of 0 puts every pixel outside, so the division
      // below is not reached.
      bool inside = sx >= 0 && sy >= 0 && sx < shot.width * scale && sy < shot.height * scale;
      // With scale 2 and left 10, window column 13 gives sx = 3 and so shot column 1.
      uint32_t want =
          inside ? shot.pixels[static_cast<size_t>(sy / scale) * shot.width + sx / scale] : 0;
      uint32_t got = shown.pixels[static_cast<size_t>(y) * shown.width + x];
      if (want == got) continue;
      // Keeps the first difference in reading order, top row first, for the message.
      if (differ == 0) {
        first_x = x;
        first_y = y;
        first_want = want;
        first_got = got;
      }
      ++differ;
    }
  }
  std::printf("window %dx%d: %llu pixels differ", shown.width, shown.height,
              static_cast<unsigned long long>(differ));
  if (differ != 0) {
    std::printf(", the first at (%d, %d): 0x%06X instead of 0x%06X", first_x, first_y, first_got,
                first_want);
  }
  std::printf("\n");
  return differ == 0 ? 0 : 1;
}
