// Level files as bytes, for tests and tools: a LevelBuilder holds every field of a level
// file, starting as a valid empty version-5 level, and bytes() writes them in file order.
// Header counts follow the records unless set, so a test can write a count that lies.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "lighting/light_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

// Collects the parts of a level in public fields and serialises them on request, so a test can
// start from the defaults and change only what it is about. The adding methods return the builder
// itself, which lets calls be chained, and records keep the order in which they were added.
// Nothing is validated: bytes() writes odd versions, sizes and counts as they stand, which is how
// malformed files are made. bytes() leaves the builder unchanged, so it can be called again after
// further edits, and set16 and set32 alter its result afterwards.
struct LevelBuilder {
  char magic[4] = {'M', 'U', 'R', 'V'};
  uint16_t version = 5;
  uint16_t width = 32;
  uint16_t height = 32;
  uint16_t spawn_x = 2;
  uint16_t spawn_y = 2;
  uint16_t spawn_angle = 0;
  uint32_t ceiling_color = 0x383838;
  uint32_t floor_color = 0x222222;
  uint16_t scene_flags = 0;
  uint16_t reserved = 0;
  // Header counts; -1 writes the number of records held below.
  int32_t entity_count = -1;
  int32_t portal_count = -1;
  int32_t scene_event_count = -1;
  int32_t scene_text_count = -1;
  int32_t light_count = -1;

  uint8_t tiles[1024] = {};
  std::vector<EntityRecord> entities;
  std::vector<PortalRecord> portals;                // written from version 2 on
  std::vector<SceneEvent> events;                   // written from version 4 on
  std::vector<std::string> texts;                   // 96 bytes each; written from version 4 on
  LightConfig light_config = DEFAULT_LIGHT_CONFIG;  // this and below: version 5
  std::vector<LightSource> lights;
  // One word per cell. A test may resize it, since bytes() writes 1024 words whatever its length.
  std::vector<uint32_t> lightmap = std::vector<uint32_t>(1024, 0x282828);

  // Row-major: tile(3, 7, 12) sets tiles[227]. Column and row must be 0 to 31, because neither is
  // checked.
  LevelBuilder& tile(int32_t column, int32_t row, uint8_t code) {
    tiles[row * 32 + column] = code;
    return *this;
  }
  LevelBuilder& entity(int32_t x, int32_t y, uint32_t texture, int32_t scale = 0x10000,
                       uint32_t behaviour = 0, uint32_t distance2 = 0) {
    // The record holds distance2 before behaviour, the reverse of the parameter order.
    entities.push_back(EntityRecord{x, y, texture, scale, distance2, behaviour});
    return *this;
  }
  // The name's bytes fill the 32-byte field from the start; the rest stays 0, so a name
  // of 32 characters leaves the field without a NUL.
  LevelBuilder& portal(uint8_t cell_x, uint8_t cell_y, const std::string& name, uint16_t dest_x,
                       uint16_t dest_y, uint16_t dest_angle = 0, uint8_t fade = 0) {
    // Zeroed first, so spare and the unused end of the name are written as 0.
    PortalRecord p{};
    p.cell_x = cell_x;
    p.cell_y = cell_y;
    for (size_t i = 0; i < name.size() && i < sizeof p.level_name; ++i) p.level_name[i] = name[i];
    p.dest_x = dest_x;
    p.dest_y = dest_y;
    p.dest_angle = dest_angle;
    p.fade = fade;
    portals.push_back(p);
    return *this;
  }
  LevelBuilder& event(uint16_t time, uint8_t type, int32_t arg1 = 0, int32_t arg2 = 0,
                      int32_t arg3 = 0, uint8_t flags = 0) {
    // flags comes last among the parameters but sits right after type in the record and in the
    // file.
    events.push_back(SceneEvent{time, type, flags, arg1, arg2, arg3});
    return *this;
  }
  // Padded with NUL bytes to 96; 96 or more bytes give a field without a NUL.
  LevelBuilder& text(const std::string& bytes) {
    texts.push_back(text_field(bytes));
    return *this;
  }
  LevelBuilder& light(int32_t x, int32_t y, int32_t radius, int32_t intensity, int32_t type = 1,
                      int32_t flags = 1, int32_t color = 0xFFFFFF) {
    // The intensity fills both intensity and current_intensity, so the light starts at its full
    // value; decay and reserved start at 0.
    lights.push_back(LightSource{x, y, radius, intensity, intensity, type, flags, color, 0, 0});
    return *this;
  }

  static std::string text_field(const std::string& bytes) {
    // Cut first, then padded: "abc" becomes 3 bytes and 93 NULs, and 100 bytes lose their last 4.
    std::string field = bytes.substr(0, 96);
    field.resize(96, '\0');
    return field;
  }

  // The header is 38 bytes for every version, with the counts of sections that the version leaves
  // out still in it. Tiles follow at offset 38 and entities at 1062, 24 bytes each. The default
  // level comes to 5190 bytes: 38 + 1024 + 32 for the light settings + 4096 for the lightmap.
  std::string bytes() const {
    std::string out;
    const bool has_portals = version >= 2;
    const bool has_scene = version >= 4;
    // An exact match, unlike the two above: version 6 would get portals and scene records but no
    // lighting.
    const bool has_lights = version == 5;
    out.append(magic, 4);
    put16(out, version);
    put16(out, width);
    put16(out, height);
    put16(out, spawn_x);
    put16(out, spawn_y);
    put16(out, spawn_angle);
    put16(out, count(entity_count, entities.size()));
    put32(out, ceiling_color);
    put32(out, floor_color);
    put16(out, count(portal_count, portals.size()));
    put16(out, count(scene_event_count, events.size()));
    put16(out, count(scene_text_count, texts.size()));
    put16(out, scene_flags);
    put16(out, count(light_count, lights.size()));
    put16(out, reserved);

    // All 1024 cells go out whatever width and height say; those two change only the header.
    out.append(reinterpret_cast<const char*>(tiles), sizeof tiles);
    for (const EntityRecord& e : entities) {
      // Written word by word rather than copied as a struct, so the host's padding and byte order
      // cannot reach the file.
      for (uint32_t w : {static_cast<uint32_t>(e.x), static_cast<uint32_t>(e.y), e.texture,
                         static_cast<uint32_t>(e.scale), e.distance2, e.behaviour}) {
        put32(out, w);
      }
    }
    if (has_portals) {
      for (const PortalRecord& p : portals) {
        out.push_back(static_cast<char>(p.cell_x));
        out.push_back(static_cast<char>(p.cell_y));
        out.append(p.level_name, sizeof p.level_name);
        put16(out, p.dest_x);
        put16(out, p.dest_y);
        put16(out, p.dest_angle);
        out.push_back(static_cast<char>(p.fade));
        out.push_back(static_cast<char>(p.spare));
      }
    }
    if (has_scene) {
      for (const SceneEvent& e : events) {
        put16(out, e.time);
        out.push_back(static_cast<char>(e.type));
        out.push_back(static_cast<char>(e.flags));
        put32(out, static_cast<uint32_t>(e.arg1));
        put32(out, static_cast<uint32_t>(e.arg2));
        put32(out, static_cast<uint32_t>(e.arg3));
      }
      // Fitted again here because texts is public: a string pushed straight into it still takes
      // exactly 96 bytes.
      for (const std::string& t : texts) out += text_field(t);
    }
    if (has_lights) {
      const LightConfig& c = light_config;
      for (uint32_t w : {c.light_mode, c.ambient_level, c.flashlight_on, c.flashlight_range,
                         c.flashlight_intensity, c.flashlight_cone, c.marker, c.reserved}) {
        put32(out, w);
      }
      for (const LightSource& s : lights) {
        for (int32_t w : {s.x, s.y, s.radius, s.intensity, s.current_intensity, s.type, s.flags,
                          s.color, s.decay, s.reserved}) {
          put32(out, static_cast<uint32_t>(w));
        }
      }
      // A shorter lightmap is filled up with 0 and a longer one is cut, so the block stays 4096
      // bytes.
      for (size_t i = 0; i < 1024; ++i) put32(out, i < lightmap.size() ? lightmap[i] : 0);
    }
    return out;
  }

  // Little-endian patches of bytes already built.
  static void set16(std::string& bytes, size_t at, uint16_t v) {
    // Both bytes must already exist, as the string is not grown. Offset 4, just after the magic,
    // is the version.
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
  }
  static void set32(std::string& bytes, size_t at, uint32_t v) {
    // Needs four existing bytes from at; offset 18 is the ceiling colour.
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }

 private:
  static uint16_t count(int32_t given, size_t records) {
    // Any negative count means the real number of records. The result keeps 16 bits, so a given
    // 70000 is written as 4464.
    return static_cast<uint16_t>(given >= 0 ? static_cast<size_t>(given) : records);
  }
  static void put16(std::string& out, uint16_t v) {
    // Low byte first: 0x0102 becomes 02 01.
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  }
  static void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
};
