// One undo step's change of an editor level: only what differs between the level before
// and after, both ways, so a step costs about what it changed and undo restores the level
// byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "murov_edit/model/edit_level.h"

// The part of a table after its common beginning, before and after.
template <typename T>
struct TableDelta {
  size_t prefix = 0;
  std::vector<T> before, after;
  bool changed = false;
};

struct CellChange {
  uint16_t cell;
  uint32_t before, after;
};

// A level's scalar fields: the header words and the light settings.
struct LevelHeaderFields {
  uint16_t version, width, height, spawn_x, spawn_y, spawn_angle, scene_flags, reserved;
  uint16_t unused_counts[4];
  uint32_t ceiling_color, floor_color;
  uint32_t light_config[8];
  bool operator==(const LevelHeaderFields&) const = default;
};

struct LevelDelta {
  LevelHeaderFields header_before, header_after;
  bool allow_before = false, allow_after = false;
  std::vector<CellChange> tiles, lightmap;
  TableDelta<EntityRecord> entities;
  TableDelta<PortalRecord> portals;
  TableDelta<SceneEvent> events;
  TableDelta<SceneText> texts;
  TableDelta<LightSource> lights;
  TableDelta<LightmapStatement> lightmap_statements;
  TableDelta<Comment> entity_comments, portal_comments, event_comments, text_comments,
      light_comments;
  std::optional<LevelComments> comments_before, comments_after;  // the rest of the comments
};

// What changed from before to after; empty() when nothing did.
LevelDelta level_delta(const EditLevel& before, const EditLevel& after);
bool delta_is_empty(const LevelDelta& delta);

// Puts the level back to before (undo) or forward to after (redo).
void undo_delta(EditLevel& level, const LevelDelta& delta);
void redo_delta(EditLevel& level, const LevelDelta& delta);
