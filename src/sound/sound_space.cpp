// Distance and bearing in integers: the distance by an integer square root of the 64-bit
// sum of squares, the pan from the cross product of the view direction with the source's
// offset, divided by the distance.
#include "sound/sound_space.h"

#include "math/angle_tables.h"

namespace {

uint32_t isqrt64(uint64_t n) {
  uint64_t root = 0;
  uint64_t bit = uint64_t{1} << 62;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<uint32_t>(root);
}

}  // namespace

uint32_t sound_distance(int32_t dx, int32_t dy) {
  const int64_t x = dx;
  const int64_t y = dy;
  return isqrt64(static_cast<uint64_t>(x * x) + static_cast<uint64_t>(y * y));
}

int32_t sound_distance_volume(uint32_t distance) {
  if (distance <= SOUND_FULL_WITHIN) return 100;
  if (distance >= SOUND_SILENT_FROM) return 0;
  return static_cast<int32_t>((SOUND_SILENT_FROM - distance) * 100 /
                              (SOUND_SILENT_FROM - SOUND_FULL_WITHIN));
}

int32_t sound_pan(int32_t dx, int32_t dy, int32_t angle) {
  const uint32_t distance = sound_distance(dx, dy);
  if (distance == 0) return 0;
  // Turning right adds to the angle, so a source to the right has a positive cross product.
  const int64_t c = cos_table[angle & ANGLE_MASK];
  const int64_t s = sin_table[angle & ANGLE_MASK];
  const int64_t cross = c * dy - s * dx;  // |cross| <= 65536 * distance * 1.0...
  const int64_t pan = cross * 100 / (static_cast<int64_t>(distance) * 65536);
  return static_cast<int32_t>(pan < -100 ? -100 : pan > 100 ? 100 : pan);
}
