// stb_vorbis (Debian's libstb-dev) compiled into the platform layer, on fixed arenas.
//
// The decoder builds its tables once per track with cos, sin and pi. Those of the C library
// differ in their last bits between hosts (glibc, and the Windows runtime mingw-w64 links),
// which would make the decoded samples differ too (and so does pi: a double where the C
// library names it, else a float of the decoder's); here they are our own, made of plain
// IEEE double arithmetic, so a track decodes to the same samples everywhere. (Its only
// other use of the C library's mathematics, the count of a codebook's values, is made with
// whole numbers in the mended copy: scripts/mend_stb_vorbis.py.) Everything else the
// decoder does is float arithmetic in a fixed order, which every IEEE host with SSE rounds
// alike.
#include "platform/vorbis_decoder.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "platform/platform.h"

namespace {

constexpr double TWO_OVER_PI = 6.36619772367581382433e-01;
// pi/2 in two parts: the first has 33 significant bits, so k times it is exact.
constexpr double PIO2_HI = 1.57079632673412561417e+00;
constexpr double PIO2_LO = 6.07710050650619224932e-11;

// sin and cos of r, |r| <= pi/4, by their Taylor series (the terms left out are below
// 1e-19).
double sin_near(double r) {
  const double r2 = r * r;
  double term = r;
  double sum = r;
  for (int n = 1; n <= 9; ++n) {
    term *= -r2 / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

double cos_near(double r) {
  const double r2 = r * r;
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 9; ++n) {
    term *= -r2 / ((2.0 * n - 1.0) * (2.0 * n));
    sum += term;
  }
  return sum;
}

// x = k * pi/2 + r; the quarter k mod 4 in *quarter.
double reduce_quarter(double x, int* quarter) {
  const double k = floor(x * TWO_OVER_PI + 0.5);
  *quarter = static_cast<int>(static_cast<long long>(k) & 3);
  return (x - k * PIO2_HI) - k * PIO2_LO;
}

}  // namespace

double murov_vorbis_sin(double x) {
  int q;
  const double r = reduce_quarter(x, &q);
  switch (q) {
    case 0:
      return sin_near(r);
    case 1:
      return cos_near(r);
    case 2:
      return -sin_near(r);
    default:
      return -cos_near(r);
  }
}

double murov_vorbis_cos(double x) {
  int q;
  const double r = reduce_quarter(x, &q);
  switch (q) {
    case 0:
      return cos_near(r);
    case 1:
      return -sin_near(r);
    case 2:
      return -cos_near(r);
    default:
      return sin_near(r);
  }
}

// pi as a double on every host: the decoder falls back to a float of its own where the C
// library names none (glibc in strict C++ does not, the Windows runtime does).
#undef M_PI
#define M_PI 3.14159265358979323846
#define cos(x) murov_vorbis_cos(x)
#define sin(x) murov_vorbis_sin(x)
// Reading from memory only; the decoder's own asserts are off (a damaged file is refused
// or ends, it never stops the game).
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_MAX_CHANNELS 8
#ifndef NDEBUG
#define NDEBUG
#define MUROV_VORBIS_UNDEF_NDEBUG
#endif
#include <stb_vorbis.h>
#ifdef MUROV_VORBIS_UNDEF_NDEBUG
#undef NDEBUG
#endif
#undef cos
#undef sin
#undef M_PI

namespace {

// The decoder's arena: its tables and every buffer of a frame. Tracks of the shipped
// episode need about 200 KB; the rest is room for other encoders' settings.
constexpr uint32_t ARENA_BYTES = 1u << 20;

struct Slot {
  stb_vorbis* decoder;
  uint32_t rate;
};

uint8_t file_bytes[VORBIS_SLOTS][VORBIS_FILE_MAX];
alignas(16) char arenas[VORBIS_SLOTS][ARENA_BYTES];
Slot slots[VORBIS_SLOTS];

int32_t open_slot(int32_t slot, uint32_t size) {
  stb_vorbis_alloc arena = {arenas[slot], static_cast<int>(ARENA_BYTES)};
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(file_bytes[slot], static_cast<int>(size), &error, &arena);
  if (v == nullptr) return VORBIS_REFUSED;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.sample_rate == 0 || info.sample_rate > 0x7FFFFFFFu || info.channels < 1) {
    stb_vorbis_close(v);
    return VORBIS_REFUSED;
  }
  slots[slot] = Slot{v, info.sample_rate};
  return VORBIS_OPENED;
}

}  // namespace

int32_t vorbis_open_file(int32_t slot, const char* path) {
  vorbis_close(slot);
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return VORBIS_NO_FILE;
  const uint32_t size = platform_file_size(file);
  if (size == 0xFFFFFFFFu) {
    platform_file_close(file);
    return VORBIS_NO_FILE;
  }
  if (size > VORBIS_FILE_MAX) {
    platform_file_close(file);
    return VORBIS_TOO_LONG;
  }
  uint32_t got = 0;
  const int read = platform_file_read(file, file_bytes[slot], size, &got) && got == size;
  platform_file_close(file);
  if (!read) return VORBIS_NO_FILE;
  return open_slot(slot, size);
}

int32_t vorbis_open_bytes(int32_t slot, const uint8_t* data, uint32_t size) {
  vorbis_close(slot);
  if (size > VORBIS_FILE_MAX) return VORBIS_TOO_LONG;
  if (size > 0) memcpy(file_bytes[slot], data, size);
  return open_slot(slot, size);
}

uint32_t vorbis_read(int32_t slot, int16_t* out, uint32_t max_frames) {
  stb_vorbis* v = slots[slot].decoder;
  if (v == nullptr || max_frames == 0) return 0;
  const int got =
      stb_vorbis_get_samples_short_interleaved(v, 2, out, static_cast<int>(max_frames * 2));
  return got > 0 ? static_cast<uint32_t>(got) : 0;
}

int vorbis_rewind(int32_t slot) {
  stb_vorbis* v = slots[slot].decoder;
  return v != nullptr && stb_vorbis_seek_start(v) != 0;
}

uint32_t vorbis_rate(int32_t slot) { return slots[slot].decoder != nullptr ? slots[slot].rate : 0; }

void vorbis_close(int32_t slot) {
  if (slots[slot].decoder != nullptr) stb_vorbis_close(slots[slot].decoder);
  slots[slot] = Slot{};
}
