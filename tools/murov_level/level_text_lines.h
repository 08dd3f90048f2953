// The single lines of level text that `dump` writes for a record or a value, for other
// writers of level text (the level editor) that lay a source out their own way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "murov_level/level_data.h"

// A colour as 0xRRGGBB; a stored top byte shows as a fourth pair.
std::string colour(uint32_t value);

// One statement line (without line end) per record, every stored value written, fields
// at their defaults left out. Version 1 stores entity positions as Fixed16.
std::string entity_line(const EntityRecord& entity, uint32_t version);
std::string portal_line(const PortalRecord& portal);
std::string event_line(const SceneEvent& event);
std::string light_line(const LightSource& light);

// The light configuration's statement lines (without line end), in the order a source
// writes them; set is true where the value differs from what a source without that
// statement stores.
struct LightSettingLine {
  const char* word;
  std::string line;
  bool set;
};
std::vector<LightSettingLine> light_setting_lines(const LightConfig& config);

// The Lightmap as lightmap_fill, lightmap_row and lightmap_cell lines, each ending in a
// line feed; nothing for the default Lightmap.
void write_lightmap(std::string& out, const std::array<uint32_t, MAP_CELLS>& cells);
