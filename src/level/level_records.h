// The records of a level file as stored, little-endian: one decoder per record, shared by
// the loader and the level tool, so both read a file the same way.
#pragma once

#include <cstdint>
#include <cstring>

#include "lighting/light_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"

inline uint32_t level_u16_at(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }

inline uint32_t level_u32_at(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline int32_t level_i32_at(const uint8_t* p) { return static_cast<int32_t>(level_u32_at(p)); }

// 24 bytes. Version 1 stores x and y as Fixed16; the loader shifts them, the tool keeps
// them as stored.
inline EntityRecord decode_entity_record(const uint8_t* p) {
  return EntityRecord{level_i32_at(p),      level_i32_at(p + 4),  level_u32_at(p + 8),
                      level_i32_at(p + 12), level_u32_at(p + 16), level_u32_at(p + 20)};
}

// 42 bytes: the cell, the 32-byte name field, the destination and the fade flag.
inline PortalRecord decode_portal_record(const uint8_t* p) {
  PortalRecord r{};
  r.cell_x = p[0];
  r.cell_y = p[1];
  std::memcpy(r.level_name, p + 2, PORTAL_NAME_SIZE);
  r.dest_x = static_cast<uint16_t>(level_u16_at(p + 34));
  r.dest_y = static_cast<uint16_t>(level_u16_at(p + 36));
  r.dest_angle = static_cast<uint16_t>(level_u16_at(p + 38));
  r.fade = p[40];
  r.spare = p[41];
  return r;
}

// 16 bytes.
inline SceneEvent decode_scene_event(const uint8_t* p) {
  return SceneEvent{static_cast<uint16_t>(level_u16_at(p)),
                    p[2],
                    p[3],
                    level_i32_at(p + 4),
                    level_i32_at(p + 8),
                    level_i32_at(p + 12)};
}

// 32 bytes: eight words.
inline LightConfig decode_light_config(const uint8_t* p) {
  return LightConfig{level_u32_at(p),      level_u32_at(p + 4),  level_u32_at(p + 8),
                     level_u32_at(p + 12), level_u32_at(p + 16), level_u32_at(p + 20),
                     level_u32_at(p + 24), level_u32_at(p + 28)};
}

// 40 bytes: ten words.
inline LightSource decode_light_source(const uint8_t* p) {
  return LightSource{level_i32_at(p),      level_i32_at(p + 4),  level_i32_at(p + 8),
                     level_i32_at(p + 12), level_i32_at(p + 16), level_i32_at(p + 20),
                     level_i32_at(p + 24), level_i32_at(p + 28), level_i32_at(p + 32),
                     level_i32_at(p + 36)};
}
