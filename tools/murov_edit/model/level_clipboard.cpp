// The clipboard's copy, clear and paste on an editor level.
#include "murov_edit/model/level_clipboard.h"

#include <algorithm>

#include "level/level_layout.h"
#include "lighting/light_state.h"
#include "math/int_ops.h"
#include "murov_edit/model/level_commands.h"

namespace {

// Moves rectangles of cells between levels through a LevelClip. copy_cells stores things relative
// to the top-left corner and paste_cells adds the new corner back; rectangles include both of
// their corners. Clearing and pasting first remove the things inside by running delete commands,
// so comments and event references follow. paste_cells works on a copy of the level and hands it
// over at the end, while clear_cells changes the level directly and expects corners that lie on
// the map.
struct CellRect {
  int32_t c0, r0, c1, r1;
  bool holds(int32_t c, int32_t r) const { return c >= c0 && c <= c1 && r >= r0 && r <= r1; }
};

CellRect ordered(int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
  return {std::min(c0, c1), std::min(r0, r1), std::max(c0, c1), std::max(r0, r1)};
}

// Entities are stored in a unit that depends on the level's version, so the position goes to map
// units before its cell is taken; lights need no such step.
int32_t entity_cell(const LevelData& l, int32_t stored) {
  return cell_of(entity_map_units(l.version, stored));
}

// The indexes of a table's records for which inside holds, from the last down.
template <typename T, typename F>
std::vector<size_t> inside_from_last(const std::vector<T>& table, F inside) {
  std::vector<size_t> out;
  // Deleting a record moves the later ones down, so indexes 2 and 5 are handed out as 5, 2, and
  // the 2 still fits after the first deletion.
  for (size_t i = table.size(); i-- > 0;) {
    if (inside(table[i])) out.push_back(i);
  }
  return out;
}

// Removes the things inside the rectangle, as `delete` would, one by one from the last.
void remove_things(EditLevel& e, const CellRect& r) {
  LevelData& l = e.level;
  std::string error;
  // The error text is dropped: the indexes were just taken from the same tables.
  const auto run = [&](const std::string& line) { apply_level_command(e, line, error); };
  for (size_t i : inside_from_last(l.entities, [&](const EntityRecord& x) {
         return r.holds(entity_cell(l, x.x), entity_cell(l, x.y));
       })) {
    run("delete entity " + std::to_string(i));
  }
  for (size_t i : inside_from_last(
           l.lights, [&](const LightSource& x) { return r.holds(cell_of(x.x), cell_of(x.y)); })) {
    run("delete light " + std::to_string(i));
  }
  for (size_t i : inside_from_last(
           l.portals, [&](const PortalRecord& x) { return r.holds(x.cell_x, x.cell_y); })) {
    run("delete portal " + std::to_string(i));
  }
}

// The Lightmap cell painted with colour through its statement, so a source keeps it.
void paint_lightmap(EditLevel& e, int32_t c, int32_t r, uint32_t colour) {
  // An equal colour adds no lightmap statement, so clearing or pasting over unchanged cells does
  // not lengthen the source.
  if (e.level.lightmap[static_cast<size_t>(r * MAP_SIZE + c)] == colour) return;
  char line[64];
  std::snprintf(line, sizeof line, "lightmap_cell %d %d 0x%06X", c, r, colour & 0xFFFFFFu);
  std::string error;
  apply_level_command(e, line, error);
}

}  // namespace

bool copy_cells(const EditLevel& e, int32_t c0, int32_t r0, int32_t c1, int32_t r1, LevelClip& clip,
                std::string& error) {
  for (int32_t v : {c0, r0, c1, r1}) {
    if (v < 0 || v >= MAP_SIZE) {
      error = "the corner " + std::to_string(v) + " is off the map (0..31)";
      return false;
    }
  }
  const CellRect r = ordered(c0, r0, c1, r1);
  const LevelData& l = e.level;
  LevelClip c;
  // Both corners belong to the rectangle, so columns 2 to 5 give 4.
  c.columns = r.c1 - r.c0 + 1;
  c.rows = r.r1 - r.r0 + 1;
  for (int32_t row = r.r0; row <= r.r1; ++row) {
    for (int32_t col = r.c0; col <= r.c1; ++col) {
      c.tiles.push_back(l.tiles[static_cast<size_t>(row * MAP_SIZE + col)]);
      c.lightmap.push_back(l.lightmap[static_cast<size_t>(row * MAP_SIZE + col)]);
    }
  }
  // A comment table may be shorter than its records. Filling the gap with an empty Comment gives
  // the clip one comment per record, which paste_cells relies on when it indexes them.
  const auto comment = [](const std::vector<Comment>& table, size_t i) {
    return i < table.size() ? table[i] : Comment{};
  };
  for (size_t i = 0; i < l.entities.size(); ++i) {
    EntityRecord x = l.entities[i];
    if (!r.holds(entity_cell(l, x.x), entity_cell(l, x.y))) continue;
    // Kept in map units from the corner whatever the version.
    x.x = entity_map_units(l.version, x.x) - r.c0 * CELL_SIZE;
    x.y = entity_map_units(l.version, x.y) - r.r0 * CELL_SIZE;
    c.entities.push_back(x);
    c.entity_comments.push_back(comment(e.comments.entities, i));
  }
  for (size_t i = 0; i < l.lights.size(); ++i) {
    LightSource x = l.lights[i];
    if (!r.holds(cell_of(x.x), cell_of(x.y))) continue;
    x.x -= r.c0 * CELL_SIZE;
    x.y -= r.r0 * CELL_SIZE;
    c.lights.push_back(x);
    c.light_comments.push_back(comment(e.comments.lights, i));
  }
  for (size_t i = 0; i < l.portals.size(); ++i) {
    PortalRecord x = l.portals[i];
    if (!r.holds(x.cell_x, x.cell_y)) continue;
    // Cannot go below zero, since holds has placed the cell at the corner or to the right of it.
    x.cell_x = static_cast<uint8_t>(x.cell_x - r.c0);
    x.cell_y = static_cast<uint8_t>(x.cell_y - r.r0);
    c.portals.push_back(x);
    c.portal_comments.push_back(comment(e.comments.portals, i));
  }
  clip = std::move(c);
  return true;
}

void clear_cells(EditLevel& e, int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
  const CellRect r = ordered(c0, r0, c1, r1);
  fit_comments(e);
  remove_things(e, r);
  for (int32_t row = r.r0; row <= r.r1; ++row) {
    for (int32_t col = r.c0; col <= r.c1; ++col) {
      e.level.tiles[static_cast<size_t>(row * MAP_SIZE + col)] = TILE_EMPTY;
      paint_lightmap(e, col, row, LIGHTMAP_DEFAULT);
    }
  }
}

bool paste_cells(EditLevel& e, const LevelClip& c, int32_t column, int32_t row,
                 std::string& error) {
  if (c.empty()) {
    error = "nothing to paste: copy or cut cells first";
    return false;
  }
  const CellRect r{column, row, column + c.columns - 1, row + c.rows - 1};
  // The outermost cells are refused too. Three columns at 29 end at 31 and are reported as the
  // outer wall; at 30 they end at 32 and are reported as off the map.
  if (r.c0 < 1 || r.r0 < 1 || r.c1 > MAP_SIZE - 2 || r.r1 > MAP_SIZE - 2) {
    error = "the " + std::to_string(c.columns) + "x" + std::to_string(c.rows) + " cells at (" +
            std::to_string(column) + ", " + std::to_string(row) + ") would reach " +
            (r.c0 < 0 || r.r0 < 0 || r.c1 >= MAP_SIZE || r.r1 >= MAP_SIZE ? "off the map"
                                                                          : "the outer wall") +
            "; cells 1..30 take a paste";
    return false;
  }
  EditLevel out = e;
  fit_comments(out);
  // Done on the copy before the tables are counted, so the things being replaced free their room
  // for the pasted ones.
  remove_things(out, r);
  LevelData& l = out.level;
  const auto full = [&](size_t have, size_t add, size_t most, const char* what) {
    if (have + add <= most) return false;
    error = "the paste would make " + std::to_string(have + add) + " " + what + " (at most " +
            std::to_string(most) + ")";
    return true;
  };
  if (full(l.entities.size(), c.entities.size(), MAX_ENTITIES, "entities") ||
      full(l.lights.size(), c.lights.size(), MAX_LEVEL_LIGHTS, "lights") ||
      full(l.portals.size(), c.portals.size(), MAX_PORTALS, "portals")) {
    return false;
  }
  for (int32_t y = 0; y < c.rows; ++y) {
    for (int32_t x = 0; x < c.columns; ++x) {
      // The clip's rows are c.columns wide and the level's are MAP_SIZE wide, hence two separate
      // indexes.
      const size_t from = static_cast<size_t>(y * c.columns + x);
      l.tiles[static_cast<size_t>((row + y) * MAP_SIZE + column + x)] = c.tiles[from];
      paint_lightmap(out, column + x, row + y, c.lightmap[from]);
    }
  }
  for (size_t i = 0; i < c.entities.size(); ++i) {
    EntityRecord x = c.entities[i];
    // The clip holds map units whatever level it came from, so the result is converted to this
    // level's version: x 96 is stored as 6291456 in version 1 and as 96 otherwise.
    const int32_t map_x = c.entities[i].x + column * CELL_SIZE;
    const int32_t map_y = c.entities[i].y + row * CELL_SIZE;
    // Version 1 stores Fixed16 map units.
    x.x = l.version == 1 ? wrap_mul(map_x, 65536) : map_x;
    x.y = l.version == 1 ? wrap_mul(map_y, 65536) : map_y;
    l.entities.push_back(x);
    // Added together with its record, so that both tables keep the same index.
    out.comments.entities.push_back(c.entity_comments[i]);
  }
  for (size_t i = 0; i < c.lights.size(); ++i) {
    LightSource x = c.lights[i];
    x.x += column * CELL_SIZE;
    x.y += row * CELL_SIZE;
    l.lights.push_back(x);
    out.comments.lights.push_back(c.light_comments[i]);
  }
  for (size_t i = 0; i < c.portals.size(); ++i) {
    PortalRecord x = c.portals[i];
    x.cell_x = static_cast<uint8_t>(x.cell_x + column);
    x.cell_y = static_cast<uint8_t>(x.cell_y + row);
    l.portals.push_back(x);
    out.comments.portals.push_back(c.portal_comments[i]);
  }
  e = std::move(out);
  return true;
}
