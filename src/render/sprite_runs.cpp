// The opaque runs of each texture column of the sixteen slots, made again when the texture
// bank's change counter moved since they were made.
#include "render/sprite_runs.h"

#include "render/sprites.h"

SpriteRunCache sprite_run_cache;

namespace {

// The colours of the texels other than the key, each texel's index among them; no palette
// (a count of 0) past MAX_PALETTE_COLOURS.
void make_palette(const uint32_t* texture, SlotRuns& out) {
  int32_t count = 0;
  int32_t last = 0;  // neighbouring texels mostly share a colour
  for (int32_t i = 0; i < TEXTURE_TEXELS; ++i) {
    const uint32_t texel = texture[i];
    if (texel == TEXTURE_TRANSPARENT_KEY) {
      out.indices[i] = 0;
      continue;
    }
    if (count == 0 || out.palette[last] != texel) {
      last = 0;
      while (last < count && out.palette[last] != texel) ++last;
      if (last == count) {
        if (count == MAX_PALETTE_COLOURS) {
          out.palette_count = 0;
          return;
        }
        out.palette[count++] = texel;
      }
    }
    out.indices[i] = static_cast<uint8_t>(last);
  }
  out.palette_count = count;
}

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
  bool edge[TEXTURE_SIZE + 2] = {};
  for (int32_t u = 0; u < TEXTURE_SIZE; ++u) {
    for (int32_t k = 0; k < out.count[u]; ++k) {
      edge[out.runs[u][k].first] = true;
      edge[out.runs[u][k].last + 1] = true;
    }
    if (out.count[u] > 0 && out.runs[u][0].first == 0)
      edge[TEXTURE_SIZE] = edge[TEXTURE_SIZE + 1] = true;
  }
  out.edge_count = 0;
  for (int32_t t = 0; t < TEXTURE_SIZE + 2; ++t) {
    if (edge[t]) out.edges[out.edge_count++] = static_cast<uint8_t>(t);
  }
  make_palette(texture, out);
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
