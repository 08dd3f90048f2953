// The lighting state: the level's light configuration, sixteen light slots and the
// Lightmap, one baked colour per TileMap cell.
#pragma once

#include <cstdint>

#include "state/world_state.h"

constexpr int32_t LIGHT_SLOTS = 16;
constexpr int32_t MAX_LEVEL_LIGHTS = 13;
constexpr uint32_t LIGHTMAP_DEFAULT = 0x282828;

// The three light modes, in the order the L key cycles them.
enum LightMode : int32_t {
  LIGHT_MODE_FLAT = 0,      // textures as stored, halved by side and distance
  LIGHT_MODE_LIGHTMAP = 1,  // each sample times the Lightmap colour of its cell
  LIGHT_MODE_DYNAMIC = 2,   // the Lightmap plus light sources, shadows and the flashlight
  LIGHT_MODE_COUNT = 3,
};

// LightSource.type. A stored level holds static, dynamic or pulsing lights; fading ones
// are the weapon flashes of the two reserved slots.
constexpr int32_t LIGHT_STATIC = 0;   // baked into the Lightmap; shading never adds it again
constexpr int32_t LIGHT_DYNAMIC = 1;  // steady at its intensity
constexpr int32_t LIGHT_FADING = 3;   // loses `decay` a frame, frees its slot at 0
constexpr int32_t LIGHT_PULSING = 4;  // between half and full intensity, 128 frames a swing

// LightSource.flags bits.
constexpr int32_t LIGHT_ON = 1;       // the slot holds a live light
constexpr int32_t LIGHT_SHADOWS = 2;  // walls block it (line-of-sight walk)
constexpr int32_t LIGHT_FLICKER = 4;  // a random offset of -7..+8, new every fourth frame

// Slot 0 never holds a light; 1..13 are the level's, the last two the weapon flashes.
constexpr int32_t FIRST_LIGHT_SLOT = 1;
constexpr int32_t MUZZLE_FLASH_SLOT = 14;
constexpr int32_t EXPLOSION_SLOT = 15;

// Forty bytes, the same layout in memory and in the level file.
struct LightSource {
  int32_t x;
  int32_t y;
  int32_t radius;
  int32_t intensity;
  int32_t current_intensity;
  int32_t type;
  int32_t flags;
  int32_t color;
  int32_t decay;
  int32_t reserved;
};
static_assert(sizeof(LightSource) == 40);

// The stored light configuration: eight 32-bit words.
struct LightConfig {
  uint32_t light_mode;
  uint32_t ambient_level;
  uint32_t flashlight_on;
  uint32_t flashlight_range;
  uint32_t flashlight_intensity;
  uint32_t flashlight_cone;
  uint32_t marker;
  uint32_t reserved;
};
static_assert(sizeof(LightConfig) == 32);

// The light configuration of a level file that carries none (versions 1 to 4), and the
// defaults of the live light state.
constexpr LightConfig DEFAULT_LIGHT_CONFIG = {LIGHT_MODE_FLAT, 40, 1, 384, 240, 45, 1, 0};

// While a frame is drawn the tile map stands still, and the light lines may be answered
// from the cells that block light, counted over every rectangle from the grid's corner
// (begin_light_frame and end_light_frame, light_sources.h): the count in any box of cells
// is then four reads.
struct LightFrame {
  int32_t active = 0;  // between begin_light_frame and end_light_frame
  // blocked_before[y][x]: the cells that block light in rows < y and columns < x.
  uint16_t blocked_before[MAP_SIZE + 1][MAP_SIZE + 1] = {};
};

struct LightState {
  int32_t light_mode = LIGHT_MODE_FLAT;  // a LightMode
  int32_t ambient_level = static_cast<int32_t>(DEFAULT_LIGHT_CONFIG.ambient_level);
  int32_t flashlight_on = static_cast<int32_t>(DEFAULT_LIGHT_CONFIG.flashlight_on);
  int32_t flashlight_range = static_cast<int32_t>(DEFAULT_LIGHT_CONFIG.flashlight_range);
  int32_t flashlight_intensity = static_cast<int32_t>(DEFAULT_LIGHT_CONFIG.flashlight_intensity);
  int32_t flashlight_cone = static_cast<int32_t>(DEFAULT_LIGHT_CONFIG.flashlight_cone);
  uint32_t light_clock = 0;
  LightSource light_slots[LIGHT_SLOTS] = {};
  uint32_t lightmap[1024] = {};
  LightFrame frame;
};

extern LightState lights;

// Light settings to their defaults, the clock to 0, every slot cleared, every Lightmap
// cell 0x282828.
void reset_lights();
