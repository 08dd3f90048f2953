// The map checker: what the loader lets through but a level author wants to know. Each
// finding names its thing, so that the editor can select it and show its cell.
#pragma once

#include <string>
#include <vector>

#include "murov_edit/model/edit_level.h"
#include "murov_edit/model/level_commands.h"

enum class FindingKind {
  LOADER,              // the loader refuses the level (its first failing check)
  PORTAL_DESTINATION,  // a portal's level file is missing or refuses the arrival cell
  UNREACHABLE,         // an entity or portal the player cannot reach from the spawn
  IN_WALL,             // an entity or light inside a wall
  CAMERA_IN_WALL,      // a scene camera position inside a wall
  UNUSED_TEXT,         // a scene text no event shows or plays
  MISSING_TEXT,        // an event naming a text that does not exist
  SOUND,               // a sound file that is missing or will not play
};

struct Finding {
  FindingKind kind = FindingKind::LOADER;
  bool has_thing = false;  // thing and index name a record
  RecordKind thing = RecordKind::ENTITY;
  int32_t index = -1;
  int32_t column = -1, row = -1;  // the cell to show, -1 when none
  std::string text;               // "entity 3: inside a wall at cell (5, 6)"
  // The quick fix, where the fix is clear: what it does ("move it to cell (5, 7)") and
  // the commands that do it, as one undo step. Empty when there is none.
  std::string fix_label;
  std::vector<std::string> fix_lines;
};

// Where the level's neighbours are looked for: its own folder (portal destinations as
// NAME.dat, or the source NAME.txt beside it; sounds in sounds/ there or in ../sounds/).
// An empty folder is the current directory.
std::vector<Finding> check_map(const EditLevel& level, const std::string& folder);

// The loader's verdict as a finding naming the record it blames; none when it passes.
std::vector<Finding> check_loader(const EditLevel& level);
