// The source line behind a failed loader check, for build's report.
#include "murov_level/level_text.h"

namespace {

// Checks of a header or light setting, by the statement that sets it.
struct CheckStatement {
  // Compared with the check of a LevelCheckResult.
  int32_t check;
  // The key looked up in LevelSourceLines::keys. Checks may share one, as the spawn checks do.
  const char* word;
};

constexpr CheckStatement CHECK_STATEMENTS[] = {
    {LEVEL_CHECK_VERSION, "version"},
    {LEVEL_CHECK_WIDTH, "width"},
    {LEVEL_CHECK_HEIGHT, "height"},
    {LEVEL_CHECK_SPAWN_X, "spawn"},
    {LEVEL_CHECK_SPAWN_Y, "spawn"},
    {LEVEL_CHECK_SPAWN_ANGLE, "spawn"},
    {LEVEL_CHECK_HEADER_RESERVED, "reserved"},
    {LEVEL_CHECK_LIGHT_MODE, "light_mode"},
    {LEVEL_CHECK_AMBIENT_LEVEL, "ambient_level"},
    {LEVEL_CHECK_FLASHLIGHT_ON, "flashlight_on"},
    {LEVEL_CHECK_FLASHLIGHT_RANGE, "flashlight_range"},
    {LEVEL_CHECK_FLASHLIGHT_INTENSITY, "flashlight_intensity"},
    {LEVEL_CHECK_FLASHLIGHT_CONE, "flashlight_cone"},
    {LEVEL_CHECK_LIGHT_MARKER, "light_marker"},
    {LEVEL_CHECK_LIGHT_RESERVED, "light_reserved"},
    {LEVEL_CHECK_SCENE_FLAGS, "scene_flags"},
    {LEVEL_CHECK_START_COLUMN, "spawn"},
    {LEVEL_CHECK_START_ROW, "spawn"},
    {LEVEL_CHECK_START_ANGLE, "spawn"},
    {LEVEL_CHECK_START_TILE, "spawn"},
};

// Gives 0 for an index outside the table: with three entries, 2 gives the last line and 3 gives 0.
// The sign is tested before the cast, which would turn -1 into a huge index.
int line_at(const std::vector<int>& table, int64_t index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)]
                                                                 : 0;
}

}  // namespace

// Settings are tried first, then tables over their limit, then single records. A result of 0 means
// no line is known.
int source_line_of(const LevelSourceLines& lines, const LevelCheckResult& result) {
  const int32_t c = result.check;
  for (const CheckStatement& s : CHECK_STATEMENTS) {
    if (s.check != c) continue;
    // A word without a recorded line ends the search with 0.
    auto it = lines.keys.find(s.word);
    return it == lines.keys.end() ? 0 : it->second;
  }
  const int32_t i = result.record;
  // The tile and lightmap lines are indexed directly, without line_at, so they need this test.
  const bool in_grid = i >= 0 && i < MAP_CELLS;
  // A table over its limit: the first record past it.
  if (c == LEVEL_CHECK_ENTITY_COUNT) return line_at(lines.entities, MAX_ENTITIES);
  // Records count from 0, so the limit itself is the index of the first one too many: with a limit
  // of 4, records 0 to 3 fit and 4 doesn't.
  if (c == LEVEL_CHECK_PORTAL_COUNT) return line_at(lines.portals, MAX_PORTALS);
  if (c == LEVEL_CHECK_SCENE_EVENT_COUNT) return line_at(lines.events, MAX_SCENE_EVENTS);
  if (c == LEVEL_CHECK_SCENE_TEXT_COUNT) return line_at(lines.texts, MAX_SCENE_TEXTS);
  if (c == LEVEL_CHECK_LIGHT_COUNT) return line_at(lines.lights, MAX_LEVEL_LIGHTS);
  // The record a check names, counted in its section.
  if (c == LEVEL_CHECK_LIGHTMAP_ENTRY) return in_grid ? lines.lightmap[static_cast<size_t>(i)] : 0;
  if (c == LEVEL_CHECK_TILE_CODE || c == LEVEL_CHECK_PORTAL_CELL_UNCOVERED) {
    return in_grid ? lines.tiles[static_cast<size_t>(i)] : 0;
  }
  if (c == LEVEL_CHECK_TEXT_UNTERMINATED || c == LEVEL_CHECK_TEXT_BYTE) {
    return line_at(lines.texts, i);
  }
  // This check goes to the last event whatever the record says; back() needs a table that isn't
  // empty.
  if (c == LEVEL_CHECK_LAST_NOT_END) return lines.events.empty() ? 0 : lines.events.back();
  // This and the range tests below rely on the numeric order of the check constants: a new check
  // belongs to a group only if its value lies between the group's two ends.
  if (c >= LEVEL_CHECK_LIGHT_X && c <= LEVEL_CHECK_LIGHT_COLOR) return line_at(lines.lights, i);
  if (c >= LEVEL_CHECK_EVENT_TIME_ORDER && c <= LEVEL_CHECK_EVENT_END_TIME) {
    return line_at(lines.events, i);
  }
  if (c >= LEVEL_CHECK_ENTITY_X && c <= LEVEL_CHECK_ENTITY_SCALE) return line_at(lines.entities, i);
  if (c >= LEVEL_CHECK_PORTAL_CELL_X && c <= LEVEL_CHECK_PORTAL_SHARED_CELL) {
    return line_at(lines.portals, i);
  }
  return 0;
}
