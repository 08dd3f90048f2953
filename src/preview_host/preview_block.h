// The preview block: the shared memory through which a host editor asks the preview server
// for frames. Its layout, the status words and the records it carries, shared by the
// server and the host library. All numbers in the block are little-endian.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the block's words are little-endian and are copied as they lie");

constexpr uint32_t PREVIEW_BLOCK_SIZE = 1362408;
constexpr uint8_t PREVIEW_MAGIC[4] = {'M', 'V', 'P', 'V'};
constexpr uint32_t PREVIEW_VERSION = 2;

// Values of the status word. The host raises REQUEST once the request is written and
// leaves the block alone until it reads FRAME_READY; QUIT asks the server to end. Every
// other value means idle.
enum PreviewStatus : uint32_t {
  PREVIEW_STATUS_IDLE = 0,
  PREVIEW_STATUS_REQUEST = 1,
  PREVIEW_STATUS_FRAME_READY = 2,
  PREVIEW_STATUS_QUIT = 3,
};

// The texture generation the server starts from: a request carrying it keeps the
// procedural textures.
constexpr uint32_t PREVIEW_PROCEDURAL_TEXTURES = 0xFFFFFFFF;

constexpr uint32_t PREVIEW_TILE_BYTES = 1024;
constexpr uint32_t PREVIEW_ENTITY_RECORDS = 32;
constexpr uint32_t PREVIEW_ENTITY_RECORD_BYTES = 24;
constexpr uint32_t PREVIEW_SUBTITLE_BYTES = 96;
constexpr uint32_t PREVIEW_TEXTURE_SLOTS = 16;
constexpr uint32_t PREVIEW_SLOT_TEXELS = 128 * 128;
constexpr uint32_t PREVIEW_TEXEL_BYTES = PREVIEW_TEXTURE_SLOTS * PREVIEW_SLOT_TEXELS * 4;
constexpr uint32_t PREVIEW_FRAME_WIDTH = 320;
constexpr uint32_t PREVIEW_FRAME_HEIGHT = 240;
constexpr uint32_t PREVIEW_FRAME_PIXELS = PREVIEW_FRAME_WIDTH * PREVIEW_FRAME_HEIGHT;
constexpr uint32_t PREVIEW_FRAME_BYTES = PREVIEW_FRAME_PIXELS * 4;
constexpr uint32_t PREVIEW_LIGHT_RECORDS = 13;
constexpr uint32_t PREVIEW_LIGHT_RECORD_BYTES = 40;
constexpr uint32_t PREVIEW_LIGHTMAP_CELLS = 1024;

// Byte offsets of the fields. The host writes everything but the frame; the server writes
// only the frame and the status.
enum PreviewOffset : uint32_t {
  PREVIEW_AT_MAGIC = 0x00,
  PREVIEW_AT_VERSION = 0x04,
  PREVIEW_AT_STATUS = 0x08,
  PREVIEW_AT_HOST_PID = 0x0C,
  PREVIEW_AT_CAMERA_X = 0x10,      // map units, below 2048
  PREVIEW_AT_CAMERA_Y = 0x14,      // map units, below 2048
  PREVIEW_AT_CAMERA_ANGLE = 0x18,  // the low 9 bits are used
  PREVIEW_AT_CEILING_COLOR = 0x1C,
  PREVIEW_AT_FLOOR_COLOR = 0x20,
  PREVIEW_AT_ENTITY_COUNT = 0x24,  // 0..32
  PREVIEW_AT_SCENE_OVERLAY = 0x28,
  PREVIEW_AT_SCENE_FADE = 0x2C,  // 0..16, read only with the overlay
  PREVIEW_AT_TEXTURE_GENERATION = 0x30,
  PREVIEW_AT_LIGHT_MODE = 0x34,
  PREVIEW_AT_AMBIENT_LEVEL = 0x38,
  PREVIEW_AT_FLASHLIGHT_ON = 0x3C,
  PREVIEW_AT_LIGHT_COUNT = 0x40,  // 0..13
  PREVIEW_AT_FLASHLIGHT_RANGE = 0x44,
  PREVIEW_AT_FLASHLIGHT_INTENSITY = 0x48,
  PREVIEW_AT_FLASHLIGHT_CONE = 0x4C,
  PREVIEW_AT_LIGHT_FRAME = 0x54,  // 0x50 and 0x58..0x7F are reserved
  PREVIEW_AT_TILES = 0x80,
  PREVIEW_AT_ENTITY_RECORDS = 0x480,
  PREVIEW_AT_SUBTITLE = 0x780,
  PREVIEW_AT_TEXELS = 0x7E0,
  PREVIEW_AT_FRAME = 0x1007E0,
  PREVIEW_AT_LIGHTS = 0x14B7E0,
  PREVIEW_AT_LIGHTMAP = 0x14B9E8,
};

static_assert(PREVIEW_AT_ENTITY_RECORDS == PREVIEW_AT_TILES + PREVIEW_TILE_BYTES);
static_assert(PREVIEW_AT_SUBTITLE ==
              PREVIEW_AT_ENTITY_RECORDS + PREVIEW_ENTITY_RECORDS * PREVIEW_ENTITY_RECORD_BYTES);
static_assert(PREVIEW_AT_TEXELS == PREVIEW_AT_SUBTITLE + PREVIEW_SUBTITLE_BYTES);
static_assert(PREVIEW_AT_FRAME == PREVIEW_AT_TEXELS + PREVIEW_TEXEL_BYTES);
static_assert(PREVIEW_AT_LIGHTS == PREVIEW_AT_FRAME + PREVIEW_FRAME_BYTES);
static_assert(PREVIEW_AT_LIGHTMAP ==
              PREVIEW_AT_LIGHTS + PREVIEW_LIGHT_RECORDS * PREVIEW_LIGHT_RECORD_BYTES);
static_assert(PREVIEW_BLOCK_SIZE == PREVIEW_AT_LIGHTMAP + PREVIEW_LIGHTMAP_CELLS * 4);

// A sprite as the block carries it: the level file's entity record. distance2 and
// behaviour are carried but not used.
struct PreviewEntityRecord {
  int32_t x;  // map units
  int32_t y;
  uint32_t texture;  // texture slot, below 16; 0 draws nothing
  int32_t scale;     // 16.16 fixed point, 0..16.0; 0 is drawn as 1.0
  uint32_t distance2;
  uint32_t behaviour;
};
static_assert(sizeof(PreviewEntityRecord) == PREVIEW_ENTITY_RECORD_BYTES);

// A light source as the block carries it: the level file's light record.
struct PreviewLightRecord {
  int32_t x;  // map units
  int32_t y;
  int32_t radius;
  int32_t intensity;
  int32_t current_intensity;
  int32_t type;   // 0 static, 1 dynamic, 4 pulsing
  int32_t flags;  // 1 on, 2 shadows, 4 flicker
  int32_t color;  // 0x00RRGGBB
  int32_t decay;
  int32_t reserved;
};
static_assert(sizeof(PreviewLightRecord) == PREVIEW_LIGHT_RECORD_BYTES);

// A plain word of the block (not the status word, which is only touched atomically).
inline uint32_t preview_get_u32(const uint8_t* block, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, block + offset, 4);
  return value;
}

inline void preview_put_u32(uint8_t* block, uint32_t offset, uint32_t value) {
  std::memcpy(block + offset, &value, 4);
}
