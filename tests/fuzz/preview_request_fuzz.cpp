// The preview server's request handling on arbitrary blocks: take_preview_request, then
// the frame when it was let in. Each input makes two requests in a row on one block of
// exactly the block's size in its own allocation, so that AddressSanitizer stops any read
// past it, and UndefinedBehaviorSanitizer any index outside a fixed table while the frame
// is drawn. The verdict, the copy of the request, the texture bank and the installed
// state are worked out here from the block's bytes at the offsets of the block layout,
// typed in apart from the server's headers: a refused request installs nothing, an
// accepted one installs exactly what the block holds.
#include <cstring>
#include <vector>

#include "assets/texture_bank.h"
#include "fuzz/fuzz_support.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "preview/preview_request.h"
#include "preview_host/preview_block.h"
#include "render/frame_buffer.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"

namespace {

// The block layout: byte offsets and sizes of the request fields.
constexpr uint32_t BLOCK_BYTES = 1362408;
constexpr uint32_t AT_CAMERA_X = 0x10, AT_CAMERA_Y = 0x14, AT_ANGLE = 0x18;
constexpr uint32_t AT_CEILING = 0x1C, AT_FLOOR = 0x20, AT_ENTITY_COUNT = 0x24;
constexpr uint32_t AT_OVERLAY = 0x28, AT_FADE = 0x2C, AT_GENERATION = 0x30;
constexpr uint32_t AT_LIGHT_MODE = 0x34, AT_AMBIENT = 0x38, AT_FLASHLIGHT_ON = 0x3C;
constexpr uint32_t AT_LIGHT_COUNT = 0x40, AT_RANGE = 0x44, AT_INTENSITY = 0x48, AT_CONE = 0x4C;
constexpr uint32_t AT_LIGHT_FRAME = 0x54;
constexpr uint32_t AT_TILES = 0x80, TILE_BYTES = 1024;
constexpr uint32_t AT_ENTITIES = 0x480, ENTITY_BYTES = 24, ENTITY_SLOTS = 32;
constexpr uint32_t AT_SUBTITLE = 0x780, SUBTITLE_BYTES = 96;
constexpr uint32_t AT_TEXELS = 0x7E0, TEXEL_BYTES = 16 * 128 * 128 * 4;
constexpr uint32_t AT_LIGHTS = 0x14B7E0, LIGHT_BYTES = 40, LIGHT_SLOTS_IN_BLOCK = 13;
constexpr uint32_t AT_LIGHTMAP = 0x14B9E8, LIGHTMAP_BYTES = 4096;

// The bytes an edit may change: the request words, then each table, one after another.
struct Region {
  uint32_t at;
  uint32_t size;
};
constexpr Region EDITABLE[] = {
    {AT_CAMERA_X, 0x80 - AT_CAMERA_X},
    {AT_TILES, TILE_BYTES},
    {AT_ENTITIES, ENTITY_SLOTS* ENTITY_BYTES},
    {AT_SUBTITLE, SUBTITLE_BYTES},
    {AT_LIGHTS, LIGHT_SLOTS_IN_BLOCK* LIGHT_BYTES},
    {AT_LIGHTMAP, LIGHTMAP_BYTES},
};
constexpr uint32_t editable_bytes() {
  uint32_t n = 0;
  for (const Region& r : EDITABLE) n += r.size;
  return n;
}

uint32_t u32(const uint8_t* block, uint32_t at) {
  return static_cast<uint32_t>(block[at]) | static_cast<uint32_t>(block[at + 1]) << 8 |
         static_cast<uint32_t>(block[at + 2]) << 16 | static_cast<uint32_t>(block[at + 3]) << 24;
}

void put32(uint8_t* block, uint32_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) block[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The rules a request must keep to be drawn, read straight off the block.
bool light_in_range(const uint8_t* l) {
  const uint32_t type = u32(l, 20);
  return u32(l, 0) < 2048 && u32(l, 4) < 2048 && u32(l, 8) >= 1 && u32(l, 8) <= 2048 &&
         u32(l, 12) <= 255 && u32(l, 16) <= 255 && (type == 0 || type == 1 || type == 4) &&
         u32(l, 24) <= 7 && u32(l, 28) <= 0xFFFFFF;
}

bool acceptable(const uint8_t* b) {
  if (u32(b, AT_CAMERA_X) >= 2048 || u32(b, AT_CAMERA_Y) >= 2048) return false;
  const uint32_t entities = u32(b, AT_ENTITY_COUNT);
  if (entities > ENTITY_SLOTS) return false;
  for (uint32_t i = 0; i < TILE_BYTES; ++i) {
    if (b[AT_TILES + i] > 15) return false;
  }
  for (uint32_t i = 0; i < entities; ++i) {
    const uint8_t* e = b + AT_ENTITIES + i * ENTITY_BYTES;
    if (u32(e, 0) >= 2048 || u32(e, 4) >= 2048 || u32(e, 8) >= 16 || u32(e, 12) > 0x100000) {
      return false;
    }
  }
  if (u32(b, AT_LIGHT_MODE) > 2 || u32(b, AT_AMBIENT) > 255 || u32(b, AT_FLASHLIGHT_ON) > 1 ||
      u32(b, AT_RANGE) < 32 || u32(b, AT_RANGE) > 2048 || u32(b, AT_INTENSITY) > 255 ||
      u32(b, AT_CONE) < 1 || u32(b, AT_CONE) > 96) {
    return false;
  }
  const uint32_t light_count = u32(b, AT_LIGHT_COUNT);
  if (light_count > LIGHT_SLOTS_IN_BLOCK) return false;
  for (uint32_t i = 0; i < light_count; ++i) {
    if (!light_in_range(b + AT_LIGHTS + i * LIGHT_BYTES)) return false;
  }
  for (uint32_t i = 0; i < LIGHTMAP_BYTES; i += 4) {
    if (b[AT_LIGHTMAP + i + 3] != 0) return false;
  }
  return u32(b, AT_OVERLAY) == 0 || u32(b, AT_FADE) <= 16;
}

// The intensity one animation step at `clock` gives a light of slot s that is on: steady
// for static and dynamic lights, between half and full along the sine for pulsing ones,
// then the flicker offset, which changes every fourth frame.
int32_t animated_intensity(const uint8_t* l, uint32_t clock, int32_t s) {
  const int32_t type = static_cast<int32_t>(u32(l, 20));
  const int32_t flags = static_cast<int32_t>(u32(l, 24));
  int32_t v = static_cast<int32_t>(u32(l, 12));
  if (type == 0) return v;
  if (type == 4) {
    const int32_t factor = (sin_table[(clock * 4 + static_cast<uint32_t>(s)) & 511] >> 1) + 98304;
    v = static_cast<int32_t>((static_cast<int64_t>(v) * factor) >> 17);
  }
  if (flags & 4) {
    const uint32_t mixed = (clock >> 2) * 1103515245u + static_cast<uint32_t>(s) * 12345u;
    v += static_cast<int32_t>((mixed >> 16) & 15) - 7;
    v = v < 0 ? 0 : v > 255 ? 255 : v;
  }
  return v;
}

struct Snapshot {
  WorldState world;
  Player player;
  LightState lights;
  SceneState scene;
};

Snapshot take_snapshot() {
  Snapshot s;
  std::memcpy(&s.world, &world, sizeof world);
  std::memcpy(&s.player, &player, sizeof player);
  std::memcpy(&s.lights, &lights, sizeof lights);
  std::memcpy(&s.scene, &scene, sizeof scene);
  return s;
}

bool same_snapshot(const Snapshot& a, const Snapshot& b) {
  return std::memcmp(&a.world, &b.world, sizeof a.world) == 0 &&
         std::memcmp(&a.player, &b.player, sizeof a.player) == 0 &&
         std::memcmp(&a.lights, &b.lights, sizeof a.lights) == 0 &&
         std::memcmp(&a.scene, &b.scene, sizeof a.scene) == 0;
}

// The request copy holds every field exactly as the block held it.
void check_copy(const uint8_t* b) {
  const PreviewRequest& r = preview.request;
  // clang-format off
  const uint32_t words[][2] = {
      {r.camera_x, AT_CAMERA_X},         {r.camera_y, AT_CAMERA_Y},
      {r.camera_angle, AT_ANGLE},        {r.ceiling_color, AT_CEILING},
      {r.floor_color, AT_FLOOR},         {r.entity_count, AT_ENTITY_COUNT},
      {r.scene_overlay, AT_OVERLAY},     {r.scene_fade, AT_FADE},
      {r.texture_generation, AT_GENERATION}, {r.light_count, AT_LIGHT_COUNT},
      {r.light_frame, AT_LIGHT_FRAME},
      {r.light_config.light_mode, AT_LIGHT_MODE}, {r.light_config.ambient_level, AT_AMBIENT},
      {r.light_config.flashlight_on, AT_FLASHLIGHT_ON}, {r.light_config.flashlight_range, AT_RANGE},
      {r.light_config.flashlight_intensity, AT_INTENSITY}, {r.light_config.flashlight_cone, AT_CONE},
  };
  // clang-format on
  for (const auto& w : words) FUZZ_CHECK(w[0] == u32(b, w[1]), "a request word is copied");
  FUZZ_CHECK(r.light_config.marker == 1 && r.light_config.reserved == 0,
             "the light record is completed with marker 1 and reserved 0");
  FUZZ_CHECK(std::memcmp(r.tiles, b + AT_TILES, TILE_BYTES) == 0, "the tiles are copied");
  FUZZ_CHECK(std::memcmp(r.entities, b + AT_ENTITIES, ENTITY_SLOTS * ENTITY_BYTES) == 0,
             "all 32 entity records are copied");
  FUZZ_CHECK(std::memcmp(&r.subtitle, b + AT_SUBTITLE, SUBTITLE_BYTES) == 0,
             "the subtitle is copied");
  FUZZ_CHECK(std::memcmp(r.lights, b + AT_LIGHTS, LIGHT_SLOTS_IN_BLOCK * LIGHT_BYTES) == 0,
             "all 13 light records are copied");
  FUZZ_CHECK(std::memcmp(r.lightmap, b + AT_LIGHTMAP, LIGHTMAP_BYTES) == 0,
             "the lightmap is copied");
}

// An accepted request is installed exactly; everything else stays as it was.
void check_installed(const uint8_t* b, const Snapshot& before) {
  FUZZ_CHECK(player.x == static_cast<int32_t>(u32(b, AT_CAMERA_X)) &&
                 player.y == static_cast<int32_t>(u32(b, AT_CAMERA_Y)) &&
                 player.angle == static_cast<int32_t>(u32(b, AT_ANGLE) & 511),
             "the camera is the player");
  FUZZ_CHECK(player.walk_speed == before.player.walk_speed &&
                 player.collision_radius == before.player.collision_radius,
             "the rest of the player stays");
  FUZZ_CHECK(world.ceiling_color == static_cast<int32_t>(u32(b, AT_CEILING)) &&
                 world.floor_color == static_cast<int32_t>(u32(b, AT_FLOOR)),
             "the level colours");
  FUZZ_CHECK(world.entity_count == static_cast<int32_t>(u32(b, AT_ENTITY_COUNT)),
             "the entity count");
  FUZZ_CHECK(std::memcmp(world.tiles, b + AT_TILES, TILE_BYTES) == 0, "the tile map");
  FUZZ_CHECK(std::memcmp(world.entities, b + AT_ENTITIES, ENTITY_SLOTS * ENTITY_BYTES) == 0,
             "the entity table");
  FUZZ_CHECK(world.portal_count == before.world.portal_count &&
                 std::memcmp(world.portals, before.world.portals, sizeof world.portals) == 0,
             "the portals stay");

  FUZZ_CHECK(lights.light_mode == static_cast<int32_t>(u32(b, AT_LIGHT_MODE)) &&
                 lights.ambient_level == static_cast<int32_t>(u32(b, AT_AMBIENT)) &&
                 lights.flashlight_on == static_cast<int32_t>(u32(b, AT_FLASHLIGHT_ON)) &&
                 lights.flashlight_range == static_cast<int32_t>(u32(b, AT_RANGE)) &&
                 lights.flashlight_intensity == static_cast<int32_t>(u32(b, AT_INTENSITY)) &&
                 lights.flashlight_cone == static_cast<int32_t>(u32(b, AT_CONE)),
             "the light configuration");
  const uint32_t clock = u32(b, AT_LIGHT_FRAME);
  FUZZ_CHECK(lights.light_clock == clock, "the light clock stands at light_frame");
  const uint32_t count = u32(b, AT_LIGHT_COUNT);
  for (uint32_t s = 0; s < 16; ++s) {
    const LightSource& slot = lights.light_slots[s];
    if (s == 0 || s > count) {
      const LightSource empty{};
      FUZZ_CHECK(std::memcmp(&slot, &empty, sizeof slot) == 0,
                 "slots without a light of the request are cleared, the flashes too");
      continue;
    }
    const uint8_t* l = b + AT_LIGHTS + (s - 1) * LIGHT_BYTES;
    uint8_t expected[LIGHT_BYTES];
    std::memcpy(expected, l, LIGHT_BYTES);
    if (u32(l, 24) & 1) {
      put32(expected, 16,
            static_cast<uint32_t>(animated_intensity(l, clock, static_cast<int32_t>(s))));
    }
    FUZZ_CHECK(std::memcmp(&slot, expected, LIGHT_BYTES) == 0,
               "each light is installed and animated to light_frame");
  }
  FUZZ_CHECK(std::memcmp(lights.lightmap, b + AT_LIGHTMAP, LIGHTMAP_BYTES) == 0, "the lightmap");
  FUZZ_CHECK(std::memcmp(&scene, &before.scene, sizeof scene) == 0,
             "taking a request leaves the scene alone");
}

std::vector<uint8_t> procedural_bank;
std::vector<uint8_t> block;       // exactly one block, so a read past it is caught
std::vector<uint8_t> valid_base;  // a request that is let in, for the edits to start from

// A walled room with a door, glass, a portal wall and pillars, three sprites and four
// lights of each kind over a Lightmap that changes from cell to cell, seen through the
// scene overlay.
void build_valid_base() {
  valid_base.assign(BLOCK_BYTES, 0);
  uint8_t* b = valid_base.data();
  std::memcpy(b, "MVPV", 4);
  put32(b, 0x04, 2);
  put32(b, AT_CAMERA_X, 300);
  put32(b, AT_CAMERA_Y, 420);
  put32(b, AT_ANGLE, 1000);
  put32(b, AT_CEILING, 0x303038);
  put32(b, AT_FLOOR, 0x2A2420);
  put32(b, AT_ENTITY_COUNT, 3);
  put32(b, AT_OVERLAY, 1);
  put32(b, AT_FADE, 5);
  put32(b, AT_GENERATION, 7);
  put32(b, AT_LIGHT_MODE, 2);
  put32(b, AT_AMBIENT, 40);
  put32(b, AT_FLASHLIGHT_ON, 1);
  put32(b, AT_LIGHT_COUNT, 4);
  put32(b, AT_RANGE, 384);
  put32(b, AT_INTENSITY, 240);
  put32(b, AT_CONE, 45);
  put32(b, AT_LIGHT_FRAME, 37);
  for (uint32_t i = 0; i < 32; ++i) {
    b[AT_TILES + i] = 1;
    b[AT_TILES + 31 * 32 + i] = 2;
    b[AT_TILES + i * 32] = 3;
    b[AT_TILES + i * 32 + 31] = 4;
  }
  b[AT_TILES + 6 * 32 + 9] = 5;
  b[AT_TILES + 7 * 32 + 9] = 8;
  b[AT_TILES + 8 * 32 + 9] = 10;
  b[AT_TILES + 3 * 32 + 12] = 15;
  const uint32_t sprites[3][4] = {
      {500, 400, 13, 0x10000}, {620, 460, 11, 0x100000}, {420, 300, 10, 0}};
  for (uint32_t i = 0; i < 3; ++i) {
    for (uint32_t w = 0; w < 4; ++w)
      put32(b, AT_ENTITIES + i * ENTITY_BYTES + 4 * w, sprites[i][w]);
  }
  std::memcpy(b + AT_SUBTITLE, "line one\nline two", 17);
  const uint32_t lamps[4][8] = {{400, 400, 300, 200, 200, 1, 7, 0xFFEECC},
                                {700, 300, 400, 180, 180, 4, 3, 0x66AAFF},
                                {200, 600, 2048, 255, 255, 0, 1, 0xFF0000},
                                {900, 900, 1, 0, 0, 4, 4, 0x00FF00}};
  for (uint32_t i = 0; i < 4; ++i) {
    for (uint32_t w = 0; w < 8; ++w) put32(b, AT_LIGHTS + i * LIGHT_BYTES + 4 * w, lamps[i][w]);
  }
  for (uint32_t cell = 0; cell < 1024; ++cell) {
    put32(b, AT_LIGHTMAP + 4 * cell, (cell * 0x030507u) & 0xFFFFFF);
  }
  FUZZ_CHECK(acceptable(b), "the base request is let in");
}

// Texel patterns made once, so that a copy into the bank shows which one came.
std::vector<uint8_t> texel_patterns[4];

void build_texel_patterns() {
  for (uint32_t p = 0; p < 4; ++p) {
    texel_patterns[p].resize(TEXEL_BYTES);
    for (uint32_t i = 0; i < TEXEL_BYTES; i += 4) {
      put32(texel_patterns[p].data(), i, (i * 2654435761u + (p + 1) * 40503u) & 0xFFFFFF);
    }
  }
}

void fill_texels(uint8_t* b, uint8_t pattern) {
  std::memcpy(b + AT_TEXELS, texel_patterns[pattern & 3].data(), TEXEL_BYTES);
}

// Applies edits of 6 bytes each: a position among the editable bytes (low 15 bits) and a
// flag (top bit) for a byte or a 32-bit word, then the value.
void apply_edits(uint8_t* b, const uint8_t* edits, size_t size) {
  for (size_t at = 0; at + 6 <= size; at += 6) {
    uint32_t pos =
        static_cast<uint32_t>(edits[at] | (edits[at + 1] & 0x7F) << 8) % editable_bytes();
    const bool word = (edits[at + 1] & 0x80) != 0;
    for (const Region& r : EDITABLE) {
      if (pos >= r.size) {
        pos -= r.size;
        continue;
      }
      if (word) {
        const uint32_t aligned = pos & ~3u;
        std::memcpy(b + r.at + aligned, edits + at + 2, 4);
      } else {
        b[r.at + pos] = edits[at + 2];
      }
      break;
    }
  }
}

uint32_t last_generation;

// One request on the block and every promise about it.
void check_request() {
  const uint8_t* b = block.data();
  const std::vector<uint8_t> bank_before(
      reinterpret_cast<const uint8_t*>(texture_bank.slots),
      reinterpret_cast<const uint8_t*>(texture_bank.slots) + TEXEL_BYTES);
  const Snapshot before = take_snapshot();
  const int taken = take_preview_request(b);
  FUZZ_CHECK(taken == (acceptable(b) ? 1 : 0), "the verdict follows the block's values");
  check_copy(b);

  const uint32_t generation = u32(b, AT_GENERATION);
  const uint8_t* bank = reinterpret_cast<const uint8_t*>(texture_bank.slots);
  if (generation != last_generation) {
    FUZZ_CHECK(std::memcmp(bank, b + AT_TEXELS, TEXEL_BYTES) == 0,
               "a new texture generation brings the block's texels");
  } else {
    FUZZ_CHECK(std::memcmp(bank, bank_before.data(), TEXEL_BYTES) == 0,
               "the same generation keeps the bank");
  }
  last_generation = generation;

  if (!taken) {
    FUZZ_CHECK(same_snapshot(take_snapshot(), before), "a refused request installs nothing");
    return;
  }
  check_installed(b, before);

  draw_preview_frame(preview.request);
  if (u32(b, AT_OVERLAY) != 0) {
    if (b[AT_SUBTITLE] != 0) {
      const SceneText& t = scene.scene_texts[0];
      FUZZ_CHECK(scene.subtitle_index == 0 && scene.scene_text_count == 1 &&
                     std::memcmp(t.text, b + AT_SUBTITLE, SUBTITLE_BYTES - 1) == 0 &&
                     t.text[SUBTITLE_BYTES - 1] == 0,
                 "the subtitle is drawn from a copy that ends within its 96 bytes");
    } else {
      FUZZ_CHECK(scene.subtitle_index == -1, "an empty subtitle shows none");
    }
    // The lower letterbox bar stays black under any fade.
    for (int32_t i = 188 * FB_WIDTH; i < FB_PIXELS; ++i) {
      FUZZ_CHECK(frame_buffer[i] == 0, "the lower letterbox bar is black");
    }
    if (u32(b, AT_FADE) == 16) {
      for (uint32_t pixel : frame_buffer) FUZZ_CHECK(pixel == 0, "fade 16 is a black frame");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reset_engine_for_test();
  build_angle_tables();
  build_textures();
  procedural_bank.assign(reinterpret_cast<const uint8_t*>(texture_bank.slots),
                         reinterpret_cast<const uint8_t*>(texture_bank.slots) + TEXEL_BYTES);
  build_valid_base();
  build_texel_patterns();
  block.assign(BLOCK_BYTES, 0);
  return 0;
}

// The first byte chooses how the block starts: an even byte lays the input over the
// editable fields of an empty block (bytes beyond the input stay 0); an odd byte starts
// from a request that is let in, lays the input over its request words (0x10..0x7F), so
// that comparisons with them steer the fuzzer, and reads what follows as edits of 6
// bytes. Its upper bits give the number of edits for the first request; the remaining
// edits change the block again for a second request, which exercises the texture
// generation. The second byte picks the texel pattern.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // A fresh server: procedural textures, no generation seen, the start state.
  reset_engine_for_test();
  std::memcpy(texture_bank.slots, procedural_bank.data(), TEXEL_BYTES);
  texture_bank_changed();
  last_generation = 0xFFFFFFFF;

  const bool based = (data[0] & 1) != 0;
  const size_t first_edits = data[0] >> 1;
  const uint8_t pattern = data[1];
  data += 2;
  size -= 2;

  size_t at = 0;
  if (based) {
    std::memcpy(block.data(), valid_base.data(), BLOCK_BYTES);
    at = std::min<size_t>(size, EDITABLE[0].size);
    std::memcpy(block.data() + EDITABLE[0].at, data, at);
  } else {
    std::memset(block.data(), 0, BLOCK_BYTES);
    for (const Region& r : EDITABLE) {
      const size_t n = std::min<size_t>(r.size, size - at);
      std::memcpy(block.data() + r.at, data + at, n);
      at += n;
    }
  }
  const size_t split = std::min(size, at + first_edits * 6);
  apply_edits(block.data(), data + at, split - at);
  fill_texels(block.data(), pattern);
  check_request();

  if (based && split < size) {
    fill_texels(block.data(), static_cast<uint8_t>(pattern + 1));
    apply_edits(block.data(), data + split, size - split);
    check_request();
  }
  return 0;
}
