// The opaque runs of each texture column of the sixteen slots, made again when the texture
// bank's change counter moved since they were made.
#include "render/sprite_runs.h"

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
  cache.made_at[slot] = texture_bank_change_count();
}

}  // namespace

void make_sprite_runs() {
  for (int32_t slot = 0; slot < TEXTURE_SLOTS; ++slot) make_runs(slot);
}

const SlotRuns& sprite_runs(int32_t slot) {
  SpriteRunCache& cache = sprite_run_cache;
  if (cache.made_at[slot] != texture_bank_change_count()) make_runs(slot);
  return cache.slots[slot];
}
