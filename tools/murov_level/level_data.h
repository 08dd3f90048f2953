// A level as murov-level holds it: every byte of a level file in named fields, including
// the ones the loader ignores for a version, so that text and binary convert both ways
// without loss. Plus the binary layout: encode to bytes and decode from bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "lighting/light_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

struct LevelData {
  uint16_t version = 5;
  uint16_t width = 32;
  uint16_t height = 32;
  uint16_t spawn_x = 0;
  uint16_t spawn_y = 0;
  uint16_t spawn_angle = 0;
  uint32_t ceiling_color = DEFAULT_CEILING_COLOR;  // as stored, top byte included
  uint32_t floor_color = DEFAULT_FLOOR_COLOR;
  uint16_t scene_flags = 0;  // stored in every version; read from version 4 on
  uint16_t reserved = 0;
  // The header's count words for the sections the version lacks (version 1 has no
  // portals, 1..3 no scene, 1..4 no lights). The loader ignores them; a present
  // section's count is its table's size.
  uint16_t unused_portal_count = 0;
  uint16_t unused_scene_event_count = 0;
  uint16_t unused_scene_text_count = 0;
  uint16_t unused_light_count = 0;

  std::array<uint8_t, MAP_CELLS> tiles = {};
  std::vector<EntityRecord> entities;  // x and y as stored (Fixed16 in version 1)
  std::vector<PortalRecord> portals;
  std::vector<SceneEvent> events;
  std::vector<SceneText> texts;
  LightConfig light_config = DEFAULT_LIGHT_CONFIG;
  std::vector<LightSource> lights;
  std::array<uint32_t, MAP_CELLS> lightmap = filled_lightmap();

  static std::array<uint32_t, MAP_CELLS> filled_lightmap() {
    std::array<uint32_t, MAP_CELLS> cells;
    cells.fill(LIGHTMAP_DEFAULT);
    return cells;
  }
};

// The file's bytes. The level must fit its format: tables no longer than a u16 count,
// and empty the tables the version lacks (the text parser sees to both).
std::vector<uint8_t> encode_level(const LevelData& level);

// Reads a file's bytes into level. Refuses, with a message in error, only what cannot be
// taken apart: fewer bytes than a header, a wrong magic, an unknown version, and a size
// that differs from what the header's counts call for. Everything else decodes, valid
// for the loader or not.
bool decode_level(const uint8_t* data, size_t size, LevelData& level, std::string& error);
