// The opaque runs of each texture column of the sixteen slots, made from a copy of the
// slot's texels and made again when the slot no longer matches that copy.
#include "render/sprite_runs.h"

#include <cstring>

#include "render/sprites.h"

SpriteRunCache sprite_run_cache;

namespace {

void make_runs(int32_t slot) {
  SpriteRunCache& cache = sprite_run_cache;
  const uint32_t* texture = texture_bank.slots[slot];
  SlotRuns& out = cache.slots[slot];
  for (int32_t u = 0; u < TEXTURE_SIZE; ++u) {
    int32_t count = 0;
    int32_t v = 0;
    while (v < TEXTURE_SIZE) {
      if (texture[texel_index(u, v)] == TEXTURE_TRANSPARENT_KEY) {
        ++v;
        continue;
      }
      const int32_t first = v;
      while (v < TEXTURE_SIZE && texture[texel_index(u, v)] != TEXTURE_TRANSPARENT_KEY) ++v;
      out.runs[u][count++] = SpriteRun{static_cast<uint8_t>(first), static_cast<uint8_t>(v - 1)};
    }
    out.count[u] = static_cast<uint8_t>(count);
  }
  std::memcpy(cache.texels[slot], texture, sizeof cache.texels[slot]);
  cache.made[slot] = 1;
}

}  // namespace

void make_sprite_runs() {
  for (int32_t slot = 0; slot < TEXTURE_SLOTS; ++slot) make_runs(slot);
}

void begin_sprite_runs_frame() { sprite_run_cache.checked = 0; }

const SlotRuns& sprite_runs(int32_t slot) {
  SpriteRunCache& cache = sprite_run_cache;
  const uint32_t bit = 1u << slot;
  if ((cache.checked & bit) == 0) {
    cache.checked |= bit;
    if (cache.made[slot] == 0 ||
        std::memcmp(cache.texels[slot], texture_bank.slots[slot], sizeof cache.texels[slot]) != 0) {
      make_runs(slot);
    }
  }
  return cache.slots[slot];
}
