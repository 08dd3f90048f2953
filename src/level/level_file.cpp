// load_level and its check stage: the header, the size, the sections in file order, then
// every field in the fixed check order, and only then the install in one step.
#include "level/level_file.h"

#include <cstring>

#include "assets/texture_bank.h"
#include "level/default_level.h"
#include "level/level_records.h"
#include "level/world_hooks.h"
#include "lighting/light_install.h"
#include "math/angle_tables.h"
#include "platform/platform.h"
#include "state/tile_map.h"

// Turns a level file, or a copy of one in memory, into live game state by way of one shared
// staging area. check_level_file reads into file_bytes and check_level_bytes uses the caller's
// buffer; both then run check_header, compare the size and hand over to check_sections, which
// decodes before it checks values. Each attempt begins by clearing level_staging, and
// checks_passed becomes 1 as the very last step, which is what install_staged_level tests. Staging
// and read buffer are single globals, so attempts can't overlap, and an install must follow its
// own check before another check starts. load_start_level adds the fallback to the built-in level.
LevelStaging level_staging;

namespace {

// The file as read by load_level; a file larger than this fails the size check first.
uint8_t file_bytes[LEVEL_FILE_MAX_SIZE];

// The layout of the staged header's counts (0 already for the sections its version lacks).
LevelLayout layout_of_staging() {
  // Meaningful once check_header has stored the version and all counts. The expected size, the
  // section reads and the decoding all take their offsets from here, so they can't disagree about
  // where a section lies.
  const LevelStaging& s = level_staging;
  return level_layout(s.version, LevelCounts{s.entity_count, s.portal_count, s.scene_event_count,
                                             s.scene_text_count, s.light_count});
}

// The header checks, in order; on success the staging holds the header's values with
// the counts of absent sections at 0, and result->expected_size the size formula.
int check_header(const uint8_t* h, LevelCheckResult* result) {
  // Expects LEVEL_HEADER_SIZE readable bytes at h and a freshly cleared staging: the scene and
  // light counts are written only for versions that have them, and otherwise keep the 0 from
  // begin_attempt.
  LevelStaging& s = level_staging;
  if (std::memcmp(h + LEVEL_AT_MAGIC, LEVEL_MAGIC, 4) != 0) {
    return fail_level_check(result, LEVEL_CHECK_MAGIC, -1, level_u32_at(h + LEVEL_AT_MAGIC));
  }
  s.version = level_u16_at(h + LEVEL_AT_VERSION);
  if (s.version < LEVEL_VERSION_MIN || s.version > LEVEL_VERSION_MAX) {
    return fail_level_check(result, LEVEL_CHECK_VERSION, -1, s.version);
  }
  const uint32_t width = level_u16_at(h + LEVEL_AT_WIDTH);
  if (width != MAP_SIZE) return fail_level_check(result, LEVEL_CHECK_WIDTH, -1, width);
  const uint32_t height = level_u16_at(h + LEVEL_AT_HEIGHT);
  if (height != MAP_SIZE) return fail_level_check(result, LEVEL_CHECK_HEIGHT, -1, height);
  s.spawn_x = level_u16_at(h + LEVEL_AT_SPAWN_X);
  if (s.spawn_x >= MAP_SIZE) return fail_level_check(result, LEVEL_CHECK_SPAWN_X, -1, s.spawn_x);
  s.spawn_y = level_u16_at(h + LEVEL_AT_SPAWN_Y);
  if (s.spawn_y >= MAP_SIZE) return fail_level_check(result, LEVEL_CHECK_SPAWN_Y, -1, s.spawn_y);
  s.spawn_angle = level_u16_at(h + LEVEL_AT_SPAWN_ANGLE);
  if (s.spawn_angle > ANGLE_MASK) {
    return fail_level_check(result, LEVEL_CHECK_SPAWN_ANGLE, -1, s.spawn_angle);
  }
  s.entity_count = level_u16_at(h + LEVEL_AT_ENTITY_COUNT);
  // Each count is capped by its table's size here, because decode_sections later uses it as a loop
  // bound on the fixed staging arrays without testing it again.
  if (s.entity_count > MAX_ENTITIES) {
    return fail_level_check(result, LEVEL_CHECK_ENTITY_COUNT, -1, s.entity_count);
  }
  s.ceiling_color = level_u32_at(h + LEVEL_AT_CEILING_COLOR);
  s.floor_color = level_u32_at(h + LEVEL_AT_FLOOR_COLOR);
  // For a version without portals the header field isn't looked at, so whatever bytes stand there
  // can't cause a failure.
  s.portal_count = version_has_portals(s.version) ? level_u16_at(h + LEVEL_AT_PORTAL_COUNT) : 0;
  if (s.portal_count > MAX_PORTALS) {
    return fail_level_check(result, LEVEL_CHECK_PORTAL_COUNT, -1, s.portal_count);
  }
  if (version_has_scene(s.version)) {
    s.scene_event_count = level_u16_at(h + LEVEL_AT_SCENE_EVENT_COUNT);
    if (s.scene_event_count > MAX_SCENE_EVENTS) {
      return fail_level_check(result, LEVEL_CHECK_SCENE_EVENT_COUNT, -1, s.scene_event_count);
    }
    s.scene_text_count = level_u16_at(h + LEVEL_AT_SCENE_TEXT_COUNT);
    if (s.scene_text_count > MAX_SCENE_TEXTS) {
      return fail_level_check(result, LEVEL_CHECK_SCENE_TEXT_COUNT, -1, s.scene_text_count);
    }
    s.scene_flags = level_u16_at(h + LEVEL_AT_SCENE_FLAGS);  // checked with the scene
  }
  if (version_has_lights(s.version)) {
    const uint32_t reserved = level_u16_at(h + LEVEL_AT_RESERVED);
    if (reserved != 0) return fail_level_check(result, LEVEL_CHECK_HEADER_RESERVED, -1, reserved);
    s.light_count = level_u16_at(h + LEVEL_AT_LIGHT_COUNT);
    if (s.light_count > MAX_LEVEL_LIGHTS) {
      return fail_level_check(result, LEVEL_CHECK_LIGHT_COUNT, -1, s.light_count);
    }
  }
  // Computed last, when every count is known to be within its cap. Callers compare it with the
  // real size before they touch anything past the header.
  result->expected_size = layout_of_staging().file_size;
  return 1;
}

// Decodes the sections of file (their sizes already match the header) into the staging,
// with the light defaults for files that carry no light data.
void decode_sections(const uint8_t* file) {
  // Needs a header that passed and a buffer of exactly the expected size. Field values are still
  // unchecked here, so nothing decoded may be used as an index yet.
  LevelStaging& s = level_staging;
  const LevelLayout layout = layout_of_staging();
  const uint8_t* p = file + layout.at[LEVEL_SECTION_TILES];
  std::memcpy(s.tiles, p, LEVEL_TILES_SIZE);
  p = file + layout.at[LEVEL_SECTION_ENTITIES];
  for (uint32_t i = 0; i < s.entity_count; ++i, p += LEVEL_ENTITY_SIZE) {
    s.entities[i] = decode_entity_record(p);
    // The conversion depends on the file's version and comes before check_entities, so the range
    // checks and any reported value are in map units, not in the units stored in the file.
    s.entities[i].x = entity_map_units(s.version, s.entities[i].x);
    s.entities[i].y = entity_map_units(s.version, s.entities[i].y);
  }
  p = file + layout.at[LEVEL_SECTION_PORTALS];
  for (uint32_t i = 0; i < s.portal_count; ++i, p += LEVEL_PORTAL_SIZE) {
    s.portals[i] = decode_portal_record(p);
  }
  p = file + layout.at[LEVEL_SECTION_EVENTS];
  for (uint32_t i = 0; i < s.scene_event_count; ++i, p += LEVEL_EVENT_SIZE) {
    s.scene_events[i] = decode_scene_event(p);
  }
  p = file + layout.at[LEVEL_SECTION_TEXTS];
  for (uint32_t i = 0; i < s.scene_text_count; ++i, p += LEVEL_TEXT_SIZE) {
    std::memcpy(s.scene_texts[i].text, p, LEVEL_TEXT_SIZE);
  }

  // The defaults go in first, so the early return below leaves a complete light setup.
  // light_sources then stays zeroed with a light_count of 0.
  s.light_config = DEFAULT_LIGHT_CONFIG;
  for (uint32_t& cell : s.lightmap) cell = LIGHTMAP_DEFAULT;
  if (!version_has_lights(s.version)) return;
  s.light_config = decode_light_config(file + layout.at[LEVEL_SECTION_LIGHT_CONFIG]);
  p = file + layout.at[LEVEL_SECTION_LIGHTS];
  for (uint32_t i = 0; i < s.light_count; ++i, p += LEVEL_LIGHT_SIZE) {
    s.light_sources[i] = decode_light_source(p);
  }
  p = file + layout.at[LEVEL_SECTION_LIGHTMAP];
  for (uint32_t& cell : s.lightmap) {
    cell = level_u32_at(p);
    p += 4;
  }
}

// Stops at the first bad entity. check_entity_record returns only which check failed, so the
// offending field is picked again here for the report.
int check_entities(LevelCheckResult* result) {
  const LevelStaging& s = level_staging;
  for (uint32_t n = 0; n < s.entity_count; ++n) {
    const EntityRecord& e = s.entities[n];
    const int32_t check = check_entity_record(e);
    if (check == LEVEL_CHECK_OK) continue;
    // Scale is the fallthrough case. A new check in check_entity_record needs its own branch here,
    // or its failure would be reported with the scale as the value.
    const uint32_t value = check == LEVEL_CHECK_ENTITY_X         ? static_cast<uint32_t>(e.x)
                           : check == LEVEL_CHECK_ENTITY_Y       ? static_cast<uint32_t>(e.y)
                           : check == LEVEL_CHECK_ENTITY_TEXTURE ? e.texture
                                                                 : static_cast<uint32_t>(e.scale);
    return fail_level_check(result, check, static_cast<int32_t>(n), value);
  }
  return 1;
}

// Checks each portal completely before the next one, so a late failure in portal 0 is reported
// ahead of an early one in portal 1. Runs after the tile codes have been range-checked.
int check_portals(LevelCheckResult* result) {
  const LevelStaging& s = level_staging;
  for (uint32_t n = 0; n < s.portal_count; ++n) {
    const PortalRecord& p = s.portals[n];
    const int32_t i = static_cast<int32_t>(n);
    if (p.cell_x >= MAP_SIZE)
      return fail_level_check(result, LEVEL_CHECK_PORTAL_CELL_X, i, p.cell_x);
    if (p.cell_y >= MAP_SIZE)
      return fail_level_check(result, LEVEL_CHECK_PORTAL_CELL_Y, i, p.cell_y);
    if (p.dest_x >= MAP_SIZE)
      return fail_level_check(result, LEVEL_CHECK_PORTAL_DEST_X, i, p.dest_x);
    if (p.dest_y >= MAP_SIZE)
      return fail_level_check(result, LEVEL_CHECK_PORTAL_DEST_Y, i, p.dest_y);
    if (p.dest_angle > ANGLE_MASK) {
      return fail_level_check(result, LEVEL_CHECK_PORTAL_DEST_ANGLE, i, p.dest_angle);
    }
    if (p.fade > 1) return fail_level_check(result, LEVEL_CHECK_PORTAL_FADE, i, p.fade);
    if (!is_portal_file_name(p.level_name)) {
      // The field may have no terminating NUL, so the count stops at PORTAL_NAME_SIZE and reports
      // the full field size in that case.
      uint32_t length = 0;
      while (length < PORTAL_NAME_SIZE && p.level_name[length] != 0) ++length;
      return fail_level_check(result, LEVEL_CHECK_PORTAL_NAME, i, length);
    }
    // Must stay below the cell_x and cell_y checks, which keep this index inside the map. With 32
    // cells to a row, cell_x 5 and cell_y 2 give 2 * 32 + 5 = 69.
    const uint8_t code = s.tiles[p.cell_y * MAP_SIZE + p.cell_x];
    if (!is_open_tile(code)) return fail_level_check(result, LEVEL_CHECK_PORTAL_TILE, i, code);
    // Compares with earlier portals only, so a clash is reported on the later one: if portals 0
    // and 2 share a cell, record is 2 and value is 0.
    for (uint32_t before = 0; before < n; ++before) {
      if (s.portals[before].cell_x == p.cell_x && s.portals[before].cell_y == p.cell_y) {
        return fail_level_check(result, LEVEL_CHECK_PORTAL_SHARED_CELL, i, before);
      }
    }
  }
  return 1;
}

// Linear search for a portal on a row-major cell index. It compares staged coordinates as they
// are, so it is meant for use after check_portals has bounded them.
int portal_on_cell(uint32_t cell) {
  const LevelStaging& s = level_staging;
  for (uint32_t n = 0; n < s.portal_count; ++n) {
    if (s.portals[n].cell_y * static_cast<uint32_t>(MAP_SIZE) + s.portals[n].cell_x == cell)
      return 1;
  }
  return 0;
}

// Where the player starts: the header spawn for start_x = -1, else the arguments, read
// unsigned so that any other negative value fails.
int check_start(int32_t start_x, int32_t start_y, int32_t start_angle, LevelCheckResult* result) {
  LevelStaging& s = level_staging;
  uint32_t column = s.spawn_x, row = s.spawn_y, angle = s.spawn_angle;
  // With start_x at -1 the other two arguments are ignored. A start_x of -2 becomes 0xFFFFFFFE and
  // fails the column check below.
  if (start_x != -1) {
    column = static_cast<uint32_t>(start_x);
    row = static_cast<uint32_t>(start_y);
    angle = static_cast<uint32_t>(start_angle);
  }
  if (column >= MAP_SIZE) return fail_level_check(result, LEVEL_CHECK_START_COLUMN, -1, column);
  if (row >= MAP_SIZE) return fail_level_check(result, LEVEL_CHECK_START_ROW, -1, row);
  if (angle > ANGLE_MASK) return fail_level_check(result, LEVEL_CHECK_START_ANGLE, -1, angle);
  const uint8_t code = s.tiles[row * MAP_SIZE + column];
  if (!is_open_tile(code)) return fail_level_check(result, LEVEL_CHECK_START_TILE, -1, code);
  // Stored only after all four checks, so the install can use these as a cell on an open tile
  // without testing them again.
  s.start_column = static_cast<int32_t>(column);
  s.start_row = static_cast<int32_t>(row);
  s.start_angle = static_cast<int32_t>(angle);
  return 1;
}

// Every check after the reads, in order, on the decoded sections.
int check_sections(const uint8_t* file, int32_t start_x, int32_t start_y, int32_t start_angle,
                   LevelCheckResult* result) {
  // Decoding everything first lets the checks refer to each other's sections, such as scene events
  // and portals to the tiles. The order of the checks below decides which failure is reported when
  // a file has several, and it follows the LevelCheck order.
  decode_sections(file);
  LevelStaging& s = level_staging;
  if (version_has_lights(s.version)) {
    if (!check_lights(&s.light_config, s.light_sources, s.light_count, result)) return 0;
    for (int32_t cell = 0; cell < MAP_CELLS; ++cell) {
      // An entry may use the low 24 bits only; 0x01000000 is the smallest value that fails.
      if (s.lightmap[cell] > 0xFFFFFF) {
        return fail_level_check(result, LEVEL_CHECK_LIGHTMAP_ENTRY, cell, s.lightmap[cell]);
      }
    }
  }
  // Runs ahead of the tile code loop below, so the tiles passed in here haven't been range-checked
  // yet.
  if (!check_scene(s.scene_event_count, s.scene_text_count, s.scene_flags, s.tiles, s.portal_count,
                   result)) {
    return 0;
  }
  for (int32_t cell = 0; cell < MAP_CELLS; ++cell) {
    if (s.tiles[cell] >= TILE_CODE_COUNT)
      return fail_level_check(result, LEVEL_CHECK_TILE_CODE, cell, s.tiles[cell]);
  }
  if (!check_entities(result) || !check_portals(result)) return 0;
  // The reverse of check_portals: that one goes from each portal to its tile, this one from each
  // portal tile to a portal. It has to come second, since it relies on the portal coordinates
  // being in range.
  for (int32_t cell = 0; cell < MAP_CELLS; ++cell) {
    if (s.tiles[cell] == TILE_PORTAL && !portal_on_cell(static_cast<uint32_t>(cell))) {
      return fail_level_check(result, LEVEL_CHECK_PORTAL_CELL_UNCOVERED, cell, TILE_PORTAL);
    }
  }
  if (!check_start(start_x, start_y, start_angle, result)) return 0;
  // The only place that sets the flag. A new check belongs above this line, or a level failing it
  // could still be installed.
  s.checks_passed = 1;
  return 1;
}

// A fresh result and an empty staging for a new attempt.
void begin_attempt(LevelCheckResult* result) {
  *result = LevelCheckResult{};
  result->info = &level_check_info(LEVEL_CHECK_OK);
  // Also resets checks_passed, so a level that passed in an earlier attempt can no longer be
  // installed once a new attempt has begun, even if the new one fails at once.
  level_staging = LevelStaging{};
}

// Fails on a short read as well as on a read error, and reports the bytes delivered. A request for
// 0 bytes succeeds without a platform call, which covers sections that are absent or empty.
int read_exact(int32_t file, uint8_t* into, uint32_t n, LevelCheckResult* result, int32_t failure) {
  if (n == 0) return 1;
  uint32_t got = 0;
  if (platform_file_read(file, into, n, &got) && got == n) return 1;
  return fail_level_check(result, failure, -1, got);
}

// The header is read alone first, because its counts determine the size the whole file must have.
// The size test then comes before any section is read.
int read_level_file(int32_t file, LevelCheckResult* result) {
  if (!read_exact(file, file_bytes, LEVEL_HEADER_SIZE, result, LEVEL_CHECK_HEADER_READ)) return 0;
  if (!check_header(file_bytes, result)) return 0;
  const uint32_t size = platform_file_size(file);
  if (size != result->expected_size)
    return fail_level_check(result, LEVEL_CHECK_FILE_SIZE, -1, size);

  const LevelLayout layout = layout_of_staging();
  // There is no seek: each read continues where the last one ended, so the layout must place the
  // sections back to back after the header, in index order. Each lands at its file offset in
  // file_bytes, which lets decode_sections treat this buffer like one passed to check_level_bytes.
  for (uint32_t section = 0; section < LEVEL_SECTION_COUNT; ++section) {
    if (!read_exact(file, file_bytes + layout.at[section], layout.size[section], result,
                    LEVEL_CHECK_SECTION_READ)) {
      return 0;
    }
  }
  return 1;
}

}  // namespace

// Positions are half-open, so MAP_UNITS itself fails, while ENTITY_SCALE_MAX itself is allowed. An
// entity with several bad fields yields the first in this order.
int32_t check_entity_record(const EntityRecord& e) {
  if (e.x < 0 || e.x >= MAP_UNITS) return LEVEL_CHECK_ENTITY_X;
  if (e.y < 0 || e.y >= MAP_UNITS) return LEVEL_CHECK_ENTITY_Y;
  if (e.texture >= static_cast<uint32_t>(TEXTURE_SLOTS)) return LEVEL_CHECK_ENTITY_TEXTURE;
  if (e.scale < 0 || e.scale > ENTITY_SCALE_MAX) return LEVEL_CHECK_ENTITY_SCALE;
  return LEVEL_CHECK_OK;
}

int check_level_bytes(const uint8_t* data, uint32_t size, int32_t start_x, int32_t start_y,
                      int32_t start_angle, LevelCheckResult* result) {
  LevelCheckResult local;
  // The checks below read expected_size back from result, so a caller passing null still needs a
  // real object behind it.
  if (result == nullptr) result = &local;
  begin_attempt(result);
  // Guards the header reads in check_header, which has no size to test against. A short buffer
  // reports its size and a null one reports 0, like a file read that delivered too little.
  if (data == nullptr || size < LEVEL_HEADER_SIZE) {
    return fail_level_check(result, LEVEL_CHECK_HEADER_READ, -1, data == nullptr ? 0 : size);
  }
  if (!check_header(data, result)) return 0;
  if (size != result->expected_size)
    return fail_level_check(result, LEVEL_CHECK_FILE_SIZE, -1, size);
  return check_sections(data, start_x, start_y, start_angle, result);
}

int check_level_bytes(const uint8_t* data, uint32_t size, LevelCheckResult* result) {
  // The -1 for start_x selects the header spawn; the -1 and 0 after it are never looked at.
  return check_level_bytes(data, size, -1, -1, 0, result);
}

int check_level_file(const char* name, int32_t start_x, int32_t start_y, int32_t start_angle,
                     LevelCheckResult* result) {
  LevelCheckResult local;
  if (result == nullptr) result = &local;
  begin_attempt(result);
  char path[LEVEL_PATH_SIZE];
  if (resolve_level_path(name, path) == 0) {
    // The report gives the length of the name as passed in, not of the resolved path, which may be
    // longer by the added folder prefix.
    uint32_t length = 0;
    if (name != nullptr) {
      while (name[length] != 0) ++length;
    }
    return fail_level_check(result, LEVEL_CHECK_PATH_LENGTH, -1, length);
  }
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return fail_level_check(result, LEVEL_CHECK_OPEN, -1, 0);
  const int read = read_level_file(file, result);
  // Closed before the outcome is tested, so a failed read doesn't leave the file open. Everything
  // after this works on file_bytes.
  platform_file_close(file);
  if (!read) return 0;
  return check_sections(file_bytes, start_x, start_y, start_angle, result);
}

// Everything that can fail has happened by now; past the flag test there is no way out halfway, so
// the live state isn't left partly replaced.
int install_staged_level() {
  const LevelStaging& s = level_staging;
  if (!s.checks_passed) return 0;
  stop_scene();
  // Whole tables are copied, not just the used entries. The staging is zero beyond its counts, so
  // nothing of the previous level survives in the unused slots. The byte count comes from the live
  // array, so the staged one must have the same size.
  std::memcpy(scene.scene_events, s.scene_events, sizeof scene.scene_events);
  std::memcpy(scene.scene_texts, s.scene_texts, sizeof scene.scene_texts);
  scene.scene_event_count = static_cast<int32_t>(s.scene_event_count);
  scene.scene_text_count = static_cast<int32_t>(s.scene_text_count);
  scene.scene_flags = static_cast<int32_t>(s.scene_flags);
  // Bit 0 of the flags alone decides whether a scene is pending after the install.
  scene.scene_pending = static_cast<int32_t>(s.scene_flags & 1);

  std::memcpy(world.tiles, s.tiles, sizeof world.tiles);
  std::memcpy(world.entities, s.entities, sizeof world.entities);
  std::memcpy(world.portals, s.portals, sizeof world.portals);
  world.entity_count = static_cast<int32_t>(s.entity_count);
  world.portal_count = static_cast<int32_t>(s.portal_count);

  // Drops the top byte, which the header checks let through with any value: 0xFF203040 is
  // installed as 0x203040.
  world.ceiling_color = static_cast<int32_t>(s.ceiling_color & 0xFFFFFF);
  world.floor_color = static_cast<int32_t>(s.floor_color & 0xFFFFFF);

  // The same row-major index as in the tile table: row 2, column 3 gives 2 * 32 + 3 = 67.
  world.last_cell = s.start_row * MAP_SIZE + s.start_column;
  // Half a cell is added so the player stands in the middle of the start cell rather than on its
  // corner.
  player.x = s.start_column * CELL_SIZE + CELL_SIZE / 2;
  player.y = s.start_row * CELL_SIZE + CELL_SIZE / 2;
  player.angle = s.start_angle;

  world.load_error_timer = 0;

  // Takes the staged lights whatever the version, since decode_sections has filled in defaults for
  // files without light data.
  set_lights(&s.light_config, s.light_sources, static_cast<int32_t>(s.light_count), s.lightmap);
  return 1;
}

// A failed check returns before the install, so the level in play carries on untouched.
int load_level(const char* name, int32_t x, int32_t y, int32_t angle, LevelCheckResult* result) {
  if (!check_level_file(name, x, y, angle, result)) return 0;
  return install_staged_level();
}

int load_start_level(LevelCheckResult* result) {
  // Points into world.level_path rather than copying it, so that buffer has to keep its contents
  // until the hook at the end has been called.
  const char* name = world.level_path[0] != 0 ? world.level_path : DEFAULT_LEVEL_FILE;
  const int loaded = load_level(name, -1, -1, 0, result);
  // The result still describes the failed file after this, and the function returns 0 even though
  // the built-in level is now in place.
  if (!loaded) build_default_level();
  world_level_loaded(loaded ? name : "");
  return loaded;
}
