// The binary side of murov-level: LevelData to level file bytes and back, section by
// section in file order, little-endian.
#include <cstring>

#include "level/level_records.h"
#include "murov_level/level_data.h"

namespace {

// Keeps only the low 16 bits of v and drops the rest without a word, so a count must already fit a
// u16 when it gets here. 0x1234 goes out as 34 12, whatever the byte order of the machine.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low byte first: 0x00A1B2C3 goes out as C3 B2 A1 00. Signed fields are cast to uint32_t before
// the call, which keeps their bit pattern.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// count records of size bytes each from p into table.
template <typename Record, typename Decode>
void decode_table(std::vector<Record>& table, uint32_t count, const uint8_t* p, uint32_t size,
                  Decode decode) {
  // The resize replaces whatever the table held, and a count of 0 leaves it empty without reading
  // p. The caller must have checked that count * size bytes lie behind p.
  table.resize(count);
  for (Record& r : table) {
    r = decode(p);
    p += size;
  }
}

SceneText decode_scene_text(const uint8_t* p) {
  SceneText t;
  std::memcpy(t.text, p, SCENE_TEXT_SIZE);
  return t;
}

}  // namespace

// Appends the sections in the order decode_level expects to find them, so a change to one function
// needs the same change in the other. Nothing is checked here; the table sizes become the header's
// counts as they are.
std::vector<uint8_t> encode_level(const LevelData& level) {
  const uint32_t v = level.version;
  std::vector<uint8_t> out;
  out.insert(out.end(), LEVEL_MAGIC, LEVEL_MAGIC + 4);
  put16(out, v);
  put16(out, level.width);
  put16(out, level.height);
  put16(out, level.spawn_x);
  put16(out, level.spawn_y);
  put16(out, level.spawn_angle);
  put16(out, static_cast<uint32_t>(level.entities.size()));
  put32(out, level.ceiling_color);
  put32(out, level.floor_color);
  // A section the version has is counted from its table, and one it lacks gets back the word that
  // was read from the file or given in the source. That is how a version 1 file with an odd portal
  // count word survives a round trip.
  put16(out, version_has_portals(v) ? level.portals.size() : level.unused_portal_count);
  put16(out, version_has_scene(v) ? level.events.size() : level.unused_scene_event_count);
  put16(out, version_has_scene(v) ? level.texts.size() : level.unused_scene_text_count);
  put16(out, level.scene_flags);
  put16(out, version_has_lights(v) ? level.lights.size() : level.unused_light_count);
  put16(out, level.reserved);

  out.insert(out.end(), level.tiles.begin(), level.tiles.end());
  for (const EntityRecord& e : level.entities) {
    put32(out, static_cast<uint32_t>(e.x));
    put32(out, static_cast<uint32_t>(e.y));
    put32(out, e.texture);
    put32(out, static_cast<uint32_t>(e.scale));
    put32(out, e.distance2);
    put32(out, e.behaviour);
  }
  // The portal, event and text loops do not ask for the version: they rely on the table being
  // empty when the version lacks the section. One stray record would make the file longer than its
  // header says.
  for (const PortalRecord& p : level.portals) {
    out.push_back(p.cell_x);
    out.push_back(p.cell_y);
    // The name goes out as the whole fixed field, padding included, so bytes after its end are
    // kept as well.
    out.insert(out.end(), p.level_name, p.level_name + PORTAL_NAME_SIZE);
    put16(out, p.dest_x);
    put16(out, p.dest_y);
    put16(out, p.dest_angle);
    out.push_back(p.fade);
    out.push_back(p.spare);
  }
  for (const SceneEvent& e : level.events) {
    put16(out, e.time);
    out.push_back(e.type);
    out.push_back(e.flags);
    put32(out, static_cast<uint32_t>(e.arg1));
    put32(out, static_cast<uint32_t>(e.arg2));
    put32(out, static_cast<uint32_t>(e.arg3));
  }
  for (const SceneText& t : level.texts) out.insert(out.end(), t.text, t.text + SCENE_TEXT_SIZE);
  // Lights do need the version test, because the configuration and the lightmap are not tables:
  // they hold values in every LevelData and would otherwise be written into older versions too.
  if (version_has_lights(v)) {
    uint32_t config[8];
    // Copying the struct into words and writing each with put32 fixes the byte order. It relies on
    // LightConfig being eight 32-bit fields in file order, and on LightSource below being ten; a
    // new field needs both numbers changed.
    std::memcpy(config, &level.light_config, sizeof config);
    for (uint32_t word : config) put32(out, word);
    for (const LightSource& l : level.lights) {
      uint32_t words[10];
      std::memcpy(words, &l, sizeof words);
      for (uint32_t word : words) put32(out, word);
    }
    for (uint32_t cell : level.lightmap) put32(out, cell);
  }
  return out;
}

bool decode_level(const uint8_t* data, size_t size, LevelData& level, std::string& error) {
  // Clears what the caller passed in, and gives versions without lights the default configuration
  // and lightmap. After a failure level may be partly filled, so use it only when the result is
  // true.
  level = LevelData{};
  // Has to come first, as the magic and all header reads below take their bytes without looking at
  // size.
  if (size < LEVEL_HEADER_SIZE) {
    error = "truncated: " + std::to_string(size) + " bytes, fewer than the " +
            std::to_string(LEVEL_HEADER_SIZE) + "-byte header";
    return false;
  }
  if (std::memcmp(data, LEVEL_MAGIC, 4) != 0) {
    error = "not a level file: it does not start with \"MURV\"";
    return false;
  }
  const uint8_t* h = data;
  const uint32_t v = level_u16_at(h + LEVEL_AT_VERSION);
  if (v < LEVEL_VERSION_MIN || v > LEVEL_VERSION_MAX) {
    error = "unknown version " + std::to_string(v) + " (the format has versions 1 to 5)";
    return false;
  }
  level.version = static_cast<uint16_t>(v);
  level.width = static_cast<uint16_t>(level_u16_at(h + LEVEL_AT_WIDTH));
  level.height = static_cast<uint16_t>(level_u16_at(h + LEVEL_AT_HEIGHT));
  level.spawn_x = static_cast<uint16_t>(level_u16_at(h + LEVEL_AT_SPAWN_X));
  level.spawn_y = static_cast<uint16_t>(level_u16_at(h + LEVEL_AT_SPAWN_Y));
  level.spawn_angle = static_cast<uint16_t>(level_u16_at(h + LEVEL_AT_SPAWN_ANGLE));
  level.ceiling_color = level_u32_at(h + LEVEL_AT_CEILING_COLOR);
  level.floor_color = level_u32_at(h + LEVEL_AT_FLOOR_COLOR);
  level.scene_flags = static_cast<uint16_t>(level_u16_at(h + LEVEL_AT_SCENE_FLAGS));
  level.reserved = static_cast<uint16_t>(level_u16_at(h + LEVEL_AT_RESERVED));

  // These are the raw header words. For a section the version lacks, the word is kept in its
  // unused_ field, and the tables are sized from n instead.
  const LevelCounts words{
      level_u16_at(h + LEVEL_AT_ENTITY_COUNT), level_u16_at(h + LEVEL_AT_PORTAL_COUNT),
      level_u16_at(h + LEVEL_AT_SCENE_EVENT_COUNT), level_u16_at(h + LEVEL_AT_SCENE_TEXT_COUNT),
      level_u16_at(h + LEVEL_AT_LIGHT_COUNT)};
  if (!version_has_portals(v)) level.unused_portal_count = static_cast<uint16_t>(words.portals);
  if (!version_has_scene(v)) {
    level.unused_scene_event_count = static_cast<uint16_t>(words.events);
    level.unused_scene_text_count = static_cast<uint16_t>(words.texts);
  }
  if (!version_has_lights(v)) level.unused_light_count = static_cast<uint16_t>(words.lights);
  const LevelCounts n = read_counts(v, words);
  const LevelLayout layout = level_layout(v, words);
  // The size must match exactly, in both directions. The section pointers below are taken from the
  // same layout, so no table may be read before this test.
  if (size != layout.file_size) {
    error = std::string(size < layout.file_size ? "truncated: " : "oversized: ") +
            std::to_string(size) + " bytes, but the header's counts make a version " +
            std::to_string(v) + " file of " + std::to_string(layout.file_size) + " bytes";
    return false;
  }

  const auto at = [&](LevelSection section) { return data + layout.at[section]; };
  std::memcpy(level.tiles.data(), at(LEVEL_SECTION_TILES), LEVEL_TILES_SIZE);
  decode_table(level.entities, n.entities, at(LEVEL_SECTION_ENTITIES), LEVEL_ENTITY_SIZE,
               decode_entity_record);
  decode_table(level.portals, n.portals, at(LEVEL_SECTION_PORTALS), LEVEL_PORTAL_SIZE,
               decode_portal_record);
  decode_table(level.events, n.events, at(LEVEL_SECTION_EVENTS), LEVEL_EVENT_SIZE,
               decode_scene_event);
  decode_table(level.texts, n.texts, at(LEVEL_SECTION_TEXTS), LEVEL_TEXT_SIZE, decode_scene_text);
  if (version_has_lights(v)) {
    level.light_config = decode_light_config(at(LEVEL_SECTION_LIGHT_CONFIG));
    decode_table(level.lights, n.lights, at(LEVEL_SECTION_LIGHTS), LEVEL_LIGHT_SIZE,
                 decode_light_source);
    const uint8_t* p = at(LEVEL_SECTION_LIGHTMAP);
    for (uint32_t& cell : level.lightmap) {
      cell = level_u32_at(p);
      p += 4;
    }
  }
  return true;
}
