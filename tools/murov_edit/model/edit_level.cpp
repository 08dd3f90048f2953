// The template level and the helpers that keep comments and Lightmap statements in step
// with the level.
#include "murov_edit/model/edit_level.h"

#include "murov_level/level_text_lines.h"

EditLevel template_level() {
  EditLevel e;
  LevelData& l = e.level;
  for (int i = 0; i < MAP_SIZE; ++i) {
    // A cell's index is row * MAP_SIZE + column, so each pass walls one cell per edge: i = 5 sets
    // 5 (top), 997 (bottom), 160 (left) and 191 (right).
    l.tiles[static_cast<size_t>(i)] = 1;
    l.tiles[static_cast<size_t>(31 * MAP_SIZE + i)] = 1;
    l.tiles[static_cast<size_t>(i * MAP_SIZE)] = 1;
    l.tiles[static_cast<size_t>(i * MAP_SIZE + 31)] = 1;
  }
  l.spawn_x = 2;
  l.spawn_y = 2;
  l.spawn_angle = 0;
  e.comments.keys["spawn"].after = "# column, row, angle (0 faces east)";
  for (int row = 0; row < MAP_SIZE; ++row) {
    e.comments.rows[static_cast<size_t>(row)] = "# " + std::to_string(row);
  }
  return e;
}

std::vector<LightmapStatement> lightmap_statements_of(
    const std::array<uint32_t, MAP_CELLS>& cells) {
  std::string text;
  write_lightmap(text, cells);
  std::vector<LightmapStatement> statements;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    statements.push_back({text.substr(start, end - start), {}});
    // Relies on a line end after each statement: without one, find gives npos and end + 1 wraps
    // round to 0.
    start = end + 1;
  }
  return statements;
}

// Resizing works at the end of each table, so a comment stays with its index, not with its record:
// whoever removes a record from the middle must remove its comment there too.
void fit_comments(EditLevel& e) {
  LevelComments& c = e.comments;
  c.entities.resize(e.level.entities.size());
  c.portals.resize(e.level.portals.size());
  c.texts.resize(e.level.texts.size());
  c.events.resize(e.level.events.size());
  c.lights.resize(e.level.lights.size());
}

// A flood fill with its own stack. An invalid start, or one that joins refuses, gives a table with
// no cell set.
std::vector<bool> connected_cells(uint32_t start, const std::function<bool(uint32_t cell)>& joins) {
  std::vector<bool> joined(MAP_CELLS, false);
  if (start >= static_cast<uint32_t>(MAP_CELLS) || !joins(start)) return joined;
  std::vector<uint32_t> stack = {start};
  joined[start] = true;
  while (!stack.empty()) {
    const uint32_t cell = stack.back();
    stack.pop_back();
    const uint32_t x = cell % MAP_SIZE, y = cell / MAP_SIZE;
    const uint32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] >= MAP_SIZE || n[1] >= MAP_SIZE) continue;  // unsigned: -1 is large too
      const uint32_t c = n[1] * MAP_SIZE + n[0];
      if (joined[c] || !joins(c)) continue;
      // Marked when pushed, not when popped, so a cell reached from two sides enters the stack
      // once.
      joined[c] = true;
      stack.push_back(c);
    }
  }
  return joined;
}
