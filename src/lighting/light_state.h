// The lighting state: the level's light configuration, sixteen light slots and the
// Lightmap, one baked colour per TileMap cell.
#pragma once

#include <cstdint>

constexpr int32_t LIGHT_SLOTS = 16;
constexpr int32_t MAX_LEVEL_LIGHTS = 13;
constexpr uint32_t LIGHTMAP_DEFAULT = 0x282828;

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

struct LightState {
  int32_t light_mode = 0;  // 0 flat, 1 lightmap, 2 dynamic
  int32_t ambient_level = 40;
  int32_t flashlight_on = 1;
  int32_t flashlight_range = 384;
  int32_t flashlight_intensity = 240;
  int32_t flashlight_cone = 45;
  uint32_t light_clock = 0;
  LightSource light_slots[LIGHT_SLOTS] = {};
  uint32_t lightmap[1024] = {};
};

extern LightState lights;

// Light settings to their defaults, the clock to 0, every slot cleared, every Lightmap
// cell 0x282828.
void reset_lights();
