// Copy, cut and paste of a rectangle of cells with what lies in it: the tile codes, the
// Lightmap's colours, and the entities, lights and portals whose cell is inside, with their
// comments. The clip keeps positions relative to the rectangle's top-left corner, so it
// pastes anywhere, into another level of the session too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "murov_edit/model/edit_level.h"

struct LevelClip {
  int32_t columns = 0, rows = 0;
  std::vector<uint8_t> tiles;      // row by row
  std::vector<uint32_t> lightmap;  // row by row
  // Positions in map units (entities, lights) or cells (portals) from the corner.
  std::vector<EntityRecord> entities;
  std::vector<LightSource> lights;
  std::vector<PortalRecord> portals;
  std::vector<Comment> entity_comments, light_comments, portal_comments;

  bool empty() const { return columns == 0; }
};

// The rectangle's cells (corners included, in any order) and their things. False with
// error when a corner is off the map.
bool copy_cells(const EditLevel& level, int32_t c0, int32_t r0, int32_t c1, int32_t r1,
                LevelClip& clip, std::string& error);

// Empties the rectangle: floor tiles, the default Lightmap colour, its things removed
// (events that name a later portal follow the renumbering, as a deletion does).
void clear_cells(EditLevel& level, int32_t c0, int32_t r0, int32_t c1, int32_t r1);

// Puts the clip with its top-left corner at column, row: its cells replace the level's and
// its things replace those inside the rectangle. Refused, the level unchanged, when a cell
// would fall off the map or on its outer wall, or a table would overflow.
bool paste_cells(EditLevel& level, const LevelClip& clip, int32_t column, int32_t row,
                 std::string& error);
