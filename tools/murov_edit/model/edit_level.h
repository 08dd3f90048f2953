// The level as the editor holds it: every byte of the level file (murov-level's
// LevelData), the comments of the text source that belong to its things, and the
// Lightmap's statements in painting order, so that a saved source keeps both.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "murov_level/level_data.h"

// The comment lines above a statement (each with its '#') and the comment after it on
// its line ("" for none).
struct Comment {
  std::vector<std::string> above;
  std::string after;

  bool empty() const { return above.empty() && after.empty(); }
  bool operator==(const Comment&) const = default;
};

// One Lightmap statement of the source, as its words (no comment), and its comment.
struct LightmapStatement {
  std::string text;
  Comment comment;
  bool operator==(const LightmapStatement&) const = default;
};

struct LevelComments {
  std::vector<std::string> head;        // the lines before the first statement
  std::map<std::string, Comment> keys;  // header and light settings by word, and "map"
  std::array<std::string, MAP_CELLS / 32> rows = {};  // after each map row
  std::map<int, Comment> tile_lines;                  // `tile` lines by cell
  std::vector<Comment> entities, portals, texts, events, lights;
  std::vector<std::string> tail;  // the lines after the last statement
  bool operator==(const LevelComments&) const = default;
};

struct EditLevel {
  LevelData level;
  LevelComments comments;
  // Replaying these in order over the default Lightmap gives level.lightmap.
  std::vector<LightmapStatement> lightmap_statements;
  bool allow_invalid = false;  // the source's `allow_invalid` statement
};

// The level a new document starts from: version 5, a floor walled in along the edge, the
// spawn in the north-west corner facing east, the game's default colours and light
// settings.
EditLevel template_level();

// The Lightmap statements that paint cells as murov-level dump writes them.
std::vector<LightmapStatement> lightmap_statements_of(const std::array<uint32_t, MAP_CELLS>& cells);

// The comment tables sized to the level's records (new records get none).
void fit_comments(EditLevel& level);

// The cells of the map joined to start through their four neighbours, each of them (start
// too) one that joins accepts: the paint bucket's area and the player's reach.
std::vector<bool> connected_cells(uint32_t start, const std::function<bool(uint32_t cell)>& joins);
