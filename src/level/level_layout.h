// The layout of a level file: the header's fields, which sections each version carries
// and where each one lies, and how version 1 stores entity positions. The loader, the
// level tool and the editor read and write files through these, so a version's layout is
// written down once.
#pragma once

#include <cstdint>

#include "lighting/light_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

constexpr uint8_t LEVEL_MAGIC[4] = {'M', 'U', 'R', 'V'};
constexpr uint32_t LEVEL_VERSION_MIN = 1;
constexpr uint32_t LEVEL_VERSION_MAX = 5;
constexpr uint32_t LEVEL_HEADER_SIZE = 38;
constexpr uint32_t LEVEL_TILES_SIZE = 1024;
constexpr uint32_t LEVEL_ENTITY_SIZE = 24;
constexpr uint32_t LEVEL_PORTAL_SIZE = 42;
constexpr uint32_t LEVEL_EVENT_SIZE = 16;
constexpr uint32_t LEVEL_TEXT_SIZE = 96;
constexpr uint32_t LEVEL_LIGHT_CONFIG_SIZE = 32;
constexpr uint32_t LEVEL_LIGHT_SIZE = 40;
constexpr uint32_t LEVEL_LIGHTMAP_SIZE = 4096;

// Header byte offsets (all little-endian).
enum LevelHeaderOffset : uint32_t {
  LEVEL_AT_MAGIC = 0,
  LEVEL_AT_VERSION = 4,
  LEVEL_AT_WIDTH = 6,
  LEVEL_AT_HEIGHT = 8,
  LEVEL_AT_SPAWN_X = 10,
  LEVEL_AT_SPAWN_Y = 12,
  LEVEL_AT_SPAWN_ANGLE = 14,
  LEVEL_AT_ENTITY_COUNT = 16,
  LEVEL_AT_CEILING_COLOR = 18,
  LEVEL_AT_FLOOR_COLOR = 22,
  LEVEL_AT_PORTAL_COUNT = 26,
  LEVEL_AT_SCENE_EVENT_COUNT = 28,
  LEVEL_AT_SCENE_TEXT_COUNT = 30,
  LEVEL_AT_SCENE_FLAGS = 32,
  LEVEL_AT_LIGHT_COUNT = 34,
  LEVEL_AT_RESERVED = 36,
};

// Which sections a version carries: every version the tiles and entities, version 2 on
// the portals, version 4 on the scene (and reads the scene flags), version 5 the light
// data (and reads the light count and the reserved word). The header holds every count
// word in every version; a version ignores the words of the sections it lacks.
constexpr bool version_has_portals(uint32_t version) { return version >= 2; }
constexpr bool version_has_scene(uint32_t version) { return version >= 4; }
constexpr bool version_has_lights(uint32_t version) { return version == 5; }

// The sections after the header, in file order.
enum LevelSection : uint32_t {
  LEVEL_SECTION_TILES,
  LEVEL_SECTION_ENTITIES,
  LEVEL_SECTION_PORTALS,
  LEVEL_SECTION_EVENTS,
  LEVEL_SECTION_TEXTS,
  LEVEL_SECTION_LIGHT_CONFIG,
  LEVEL_SECTION_LIGHTS,
  LEVEL_SECTION_LIGHTMAP,
  LEVEL_SECTION_COUNT
};

// The header's count words.
struct LevelCounts {
  uint32_t entities = 0, portals = 0, events = 0, texts = 0, lights = 0;
};

// Where each section of a file lies and how long it is, and the whole file's size.
struct LevelLayout {
  uint32_t at[LEVEL_SECTION_COUNT] = {};  // from the start of the file
  uint32_t size[LEVEL_SECTION_COUNT] = {};
  uint32_t file_size = 0;
};

// The counts a version reads from the header's words: 0 for the sections it lacks.
constexpr LevelCounts read_counts(uint32_t version, const LevelCounts& words) {
  LevelCounts n = words;
  if (!version_has_portals(version)) n.portals = 0;
  if (!version_has_scene(version)) n.events = n.texts = 0;
  if (!version_has_lights(version)) n.lights = 0;
  return n;
}

// The layout of a file of version with the header's count words (no count word above
// 65535 can overflow it).
constexpr LevelLayout level_layout(uint32_t version, const LevelCounts& words) {
  const LevelCounts n = read_counts(version, words);
  const bool lights = version_has_lights(version);
  const uint32_t sizes[LEVEL_SECTION_COUNT] = {
      LEVEL_TILES_SIZE,
      LEVEL_ENTITY_SIZE * n.entities,
      LEVEL_PORTAL_SIZE * n.portals,
      LEVEL_EVENT_SIZE * n.events,
      LEVEL_TEXT_SIZE * n.texts,
      lights ? LEVEL_LIGHT_CONFIG_SIZE : 0,
      lights ? LEVEL_LIGHT_SIZE * n.lights : 0,
      lights ? LEVEL_LIGHTMAP_SIZE : 0,
  };
  LevelLayout layout;
  uint32_t at = LEVEL_HEADER_SIZE;
  for (uint32_t section = 0; section < LEVEL_SECTION_COUNT; ++section) {
    layout.at[section] = at;
    layout.size[section] = sizes[section];
    at += sizes[section];
  }
  layout.file_size = at;
  return layout;
}

// The largest file that can pass the header checks: every table at its capacity.
constexpr uint32_t LEVEL_FILE_MAX_SIZE =
    level_layout(LEVEL_VERSION_MAX, LevelCounts{MAX_ENTITIES, MAX_PORTALS, MAX_SCENE_EVENTS,
                                                MAX_SCENE_TEXTS, MAX_LEVEL_LIGHTS})
        .file_size;

// The largest layout of all: every count word at 65535, with version 5's light data.
constexpr uint32_t LEVEL_LAYOUT_MAX_SIZE =
    level_layout(LEVEL_VERSION_MAX, LevelCounts{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}).file_size;

// Version 1 stores an entity's x and y as Fixed16 map units; later versions store whole map
// units.
constexpr bool entity_positions_are_fixed16(uint32_t version) { return version == 1; }

// The position an entity has in the world, from its stored coordinate (a version 1
// fraction dropped).
constexpr int32_t entity_map_units(uint32_t version, int32_t stored) {
  return entity_positions_are_fixed16(version) ? stored >> 16 : stored;
}

// The coordinate stored for a position in whole map units, with the fraction version 1 may
// keep beside it.
constexpr int32_t stored_entity_coordinate(uint32_t version, int32_t map_units,
                                           uint32_t fraction = 0) {
  return entity_positions_are_fixed16(version)
             ? static_cast<int32_t>(static_cast<uint32_t>(map_units) << 16 | (fraction & 0xFFFF))
             : map_units;
}

// The fraction of a stored coordinate: its low 16 bits in version 1, 0 after.
constexpr uint32_t stored_entity_fraction(uint32_t version, int32_t stored) {
  return entity_positions_are_fixed16(version) ? static_cast<uint32_t>(stored) & 0xFFFF : 0;
}
