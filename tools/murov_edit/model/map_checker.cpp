// The map checker's rules, one function each, and the loader's verdict as a finding.
#include "murov_edit/model/map_checker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "common/tool_files.h"
#include "level/level_file.h"
#include "math/int_ops.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/scene_timeline.h"
#include "murov_level/level_words.h"
#include "platform/wave_header.h"
#include "state/tile_map.h"

namespace {

namespace fs = std::filesystem;

// The longest scene a loader takes ends by frame 65535; waits can hold it a little longer.
constexpr int32_t TIMELINE_FRAME_LIMIT = 65536 + 3600;

std::string cell_text(int32_t column, int32_t row) {
  return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// i must be a valid event index. A type without a name is shown by its number, as in "event 2 (99
// at 120)" if 99 has none.
std::string event_name(const LevelData& l, size_t i) {
  const SceneEvent& e = l.events[i];
  const char* type = name_of(SCENE_EVENT_NAMES, e.type);
  return "event " + std::to_string(i) + " (" + (type != nullptr ? type : std::to_string(e.type)) +
         " at " + std::to_string(e.time) + ")";
}

// A wall for things inside it: every code but the open ones, the closed door and glass.
bool is_wall(uint32_t code) {
  return !is_open_tile(code) && code != TILE_DOOR_CLOSED && code != TILE_GLASS;
}

// A place outside the map gives 1 instead of reading past the table, so the ring search below can
// step over the edges without bounds tests of its own.
uint8_t tile(const LevelData& l, int32_t column, int32_t row) {
  if (column < 0 || row < 0 || column >= MAP_SIZE || row >= MAP_SIZE) return 1;
  return l.tiles[static_cast<size_t>(row * MAP_SIZE + column)];
}

// The open cell nearest to (column, row) by rings of growing distance: floor or an open
// door, never a portal. False when the map has none.
bool nearest_free_cell(const LevelData& l, int32_t column, int32_t row, int32_t& out_c,
                       int32_t& out_r) {
  // Starts at 1 because the cell itself has already been found to be a wall. MAP_SIZE - 1 rings
  // are enough to reach any cell from any other. When nothing is found, out_c and out_r stay as
  // they were.
  for (int32_t d = 1; d < MAP_SIZE; ++d) {
    int32_t best = -1;
    for (int32_t r = row - d; r <= row + d; ++r) {
      for (int32_t c = column - d; c <= column + d; ++c) {
        // Keeps just the border of the square, since the cells inside it belonged to smaller
        // rings.
        if (std::max(std::abs(c - column), std::abs(r - row)) != d) continue;
        const uint8_t code = tile(l, c, r);
        if (code != TILE_EMPTY && code != TILE_DOOR_OPEN) continue;
        const int32_t dist = (c - column) * (c - column) + (r - row) * (r - row);
        // Squared distance chooses within one ring, and a tie stays with the first cell met, by
        // row and then by column. Rings come first, though: a free cell 3 across and 3 down (18)
        // is taken before one 4 across (16), because it lies on ring 3.
        if (best < 0 || dist < best) {
          best = dist;
          out_c = c;
          out_r = r;
        }
      }
    }
    if (best >= 0) return true;
  }
  return false;
}

// Moves a thing in a wall to the nearest free cell's centre.
void fix_by_moving(const LevelData& l, const char* thing, Finding& f) {
  // The finding's column and row must be set already, as the search starts from them. With no free
  // cell on the map the finding stays without a fix.
  int32_t c = 0, r = 0;
  if (!nearest_free_cell(l, f.column, f.row, c, r)) return;
  f.fix_label = "move it to the nearest free " + cell_text(c, r);
  // The command takes map units, not cells: cell (3, 2) becomes 3 * CELL_SIZE + CELL_SIZE / 2 and
  // 2 * CELL_SIZE + CELL_SIZE / 2.
  f.fix_lines = {std::string("move ") + thing + " " + std::to_string(f.index) + " " +
                 std::to_string(c * CELL_SIZE + CELL_SIZE / 2) + " " +
                 std::to_string(r * CELL_SIZE + CELL_SIZE / 2)};
}

// Builds a finding tied to one record. Column and row are -1 when the record has no place on the
// map, as for texts and for events that name a bad text or sound.
Finding finding(FindingKind kind, RecordKind thing, size_t index, int32_t column, int32_t row,
                const std::string& text) {
  Finding f;
  f.kind = kind;
  f.has_thing = true;
  f.thing = thing;
  f.index = static_cast<int32_t>(index);
  f.column = column;
  f.row = row;
  f.text = text;
  return f;
}

// The cells the player walks to from the spawn: floors, doors (open or closed) and portals.
std::vector<bool> reachable_cells(const LevelData& l) {
  // The spawn fields are unsigned, so testing the upper bound is enough. A spawn off the map
  // reaches nothing, and the things outside walls are then reported as unreachable.
  if (l.spawn_x >= MAP_SIZE || l.spawn_y >= MAP_SIZE) return std::vector<bool>(MAP_CELLS, false);
  // Spreads out from the spawn's cell through the cells the test lets pass. A closed door passes,
  // so rooms behind doors count as reached.
  return connected_cells(l.spawn_y * MAP_SIZE + l.spawn_x, [&](uint32_t cell) {
    const uint8_t code = l.tiles[cell];
    return is_open_tile(code) || code == TILE_DOOR_CLOSED;
  });
}

// Entities are tested for walls and for reach, portals just for reach, and lights just for walls,
// since the player need not get to a light.
void check_places(const LevelData& l, std::vector<Finding>& out) {
  const std::vector<bool> reached = reachable_cells(l);
  for (size_t i = 0; i < l.entities.size(); ++i) {
    const EntityRecord& e = l.entities[i];
    // Entity positions are stored in units that depend on the level's version, so they are
    // converted before the range test and cell_of.
    const int32_t x = entity_map_units(l.version, e.x), y = entity_map_units(l.version, e.y);
    if (x < 0 || y < 0 || x >= 2048 || y >= 2048) continue;  // the loader's to refuse
    const int32_t col = cell_of(x), row = cell_of(y);
    const std::string name = "entity " + std::to_string(i);
    // A thing in a wall is not reported as unreachable as well, so each entity gives at most one
    // finding.
    if (is_wall(tile(l, col, row))) {
      out.push_back(finding(FindingKind::IN_WALL, RecordKind::ENTITY, i, col, row,
                            name + ": inside a wall at " + cell_text(col, row)));
      // Runs after the push because it adds the fix to the finding already stored in out.
      fix_by_moving(l, "entity", out.back());
    } else if (!reached[static_cast<size_t>(row * MAP_SIZE + col)]) {
      out.push_back(
          finding(FindingKind::UNREACHABLE, RecordKind::ENTITY, i, col, row,
                  name + ": the player cannot reach " + cell_text(col, row) + " from the spawn"));
    }
  }
  for (size_t i = 0; i < l.portals.size(); ++i) {
    const PortalRecord& p = l.portals[i];
    // Needed before reached is indexed, which has no bounds test of its own. A portal is placed by
    // cell, so there are no units to convert.
    if (p.cell_x >= MAP_SIZE || p.cell_y >= MAP_SIZE) continue;
    if (!reached[static_cast<size_t>(p.cell_y * MAP_SIZE + p.cell_x)]) {
      out.push_back(finding(FindingKind::UNREACHABLE, RecordKind::PORTAL, i, p.cell_x, p.cell_y,
                            "portal " + std::to_string(i) + ": the player cannot reach " +
                                cell_text(p.cell_x, p.cell_y) + " from the spawn"));
    }
  }
  for (size_t i = 0; i < l.lights.size(); ++i) {
    const LightSource& s = l.lights[i];
    // Light positions are tested as they stand, without the version's conversion that entities
    // need.
    if (s.x < 0 || s.y < 0 || s.x >= 2048 || s.y >= 2048) continue;
    const int32_t col = cell_of(s.x), row = cell_of(s.y);
    if (is_wall(tile(l, col, row))) {
      out.push_back(
          finding(FindingKind::IN_WALL, RecordKind::LIGHT, i, col, row,
                  "light " + std::to_string(i) + ": inside a wall at " + cell_text(col, row)));
      fix_by_moving(l, "light", out.back());
    }
  }
}

// A name may fill its whole field with no zero at the end, so the length is bounded by size as
// well as by the first zero byte.
std::string field_text(const char* bytes, size_t size) {
  size_t n = 0;
  while (n < size && bytes[n] != 0) ++n;
  return std::string(bytes, n);
}

// The bytes of a portal's destination: NAME.dat in the folder, or its source NAME.txt
// there built; "" in error when found. Kept while the file's time and size stay, since the
// checks run after every edit and a level may have sixteen portals to one neighbour.
struct Destination {
  fs::file_time_type time;
  uintmax_t size = 0;
  std::vector<uint8_t> bytes;
  std::string error;  // "missing" or why the source does not build
};

// The level file is preferred and the source is used when there is none. The cache is keyed by the
// level file's path in both cases. The reference stays valid as the map grows, but a later call
// for the same path may refill what it refers to.
const Destination& destination_of(const fs::path& file, const fs::path& source) {
  static std::map<std::string, Destination> cache;
  std::error_code ec;
  const bool is_file = fs::exists(file, ec);
  const fs::path& path = is_file ? file : source;
  const fs::file_time_type time = fs::last_write_time(path, ec);
  // Skipped when the time could not be read, so that the first error stays in ec and marks the
  // destination as missing below.
  const uintmax_t size = ec ? 0 : fs::file_size(path, ec);
  Destination& d = cache[file.string()];
  // An entry without bytes is not reused, so a destination that was missing or did not build is
  // tried again on each call and its finding goes away once the file is put right.
  if (!ec && d.error != "missing" && d.time == time && d.size == size && !d.bytes.empty()) return d;
  d = Destination{time, size, {}, ""};
  std::string error;
  uint64_t real_size = 0;
  if (ec) {
    d.error = "missing";
  } else if (is_file) {
    // A level file that cannot be read leaves both bytes and error empty, so it is judged by the
    // loader's check in check_portals and not reported as missing.
    if (!read_file_bytes(file.string(), LEVEL_FILE_MAX_SIZE, d.bytes, real_size, error))
      d.bytes.clear();
  } else {
    EditLevel other;
    if (open_level(source.string(), other, error)) {
      // The source is built in memory with the encoder used for saving, so both kinds of
      // destination reach the check as level file bytes.
      d.bytes = encode_level(other.level);
    } else {
      d.error = error;
    }
  }
  return d;
}

// Reports at most one finding for each portal, in this order: destination missing, source not
// building, arrival refused.
void check_portals(const LevelData& l, const fs::path& folder, std::vector<Finding>& out) {
  for (size_t i = 0; i < l.portals.size(); ++i) {
    const PortalRecord& p = l.portals[i];
    const std::string name = field_text(p.level_name, PORTAL_NAME_SIZE);
    // Also guards the name.size() - 4 below, which swaps the ending: "attic.dat" is looked for
    // first and "attic.txt" after it.
    if (!is_portal_file_name(p.level_name)) continue;  // the loader's to refuse
    const std::string head = "portal " + std::to_string(i) + ": ";
    const Destination& d =
        destination_of(folder / name, folder / (name.substr(0, name.size() - 4) + ".txt"));
    if (d.error == "missing") {
      out.push_back(finding(FindingKind::PORTAL_DESTINATION, RecordKind::PORTAL, i, p.cell_x,
                            p.cell_y, head + name + " is missing beside the level"));
      continue;
    }
    if (!d.error.empty()) {
      out.push_back(finding(FindingKind::PORTAL_DESTINATION, RecordKind::PORTAL, i, p.cell_x,
                            p.cell_y,
                            head + "its destination's source does not build: " + d.error));
      continue;
    }
    LevelCheckResult result;
    // The destination is checked with the portal's arrival cell and angle as the start, not with
    // that level's own spawn. A level that is fine by itself can therefore still be refused here.
    if (!check_level_bytes(d.bytes.data(), static_cast<uint32_t>(d.bytes.size()), p.dest_x,
                           p.dest_y, p.dest_angle, &result)) {
      char verdict[256];
      format_level_check(result, verdict, sizeof verdict);
      out.push_back(finding(FindingKind::PORTAL_DESTINATION, RecordKind::PORTAL, i, p.cell_x,
                            p.cell_y,
                            head + name + " refuses the arrival at " +
                                cell_text(p.dest_x, p.dest_y) + ": " + verdict));
    }
  }
}

// Plays the scene frame by frame from the centre of the spawn cell and looks at the camera after
// each step. If the timeline does not start, there is nothing to report.
void check_camera(const LevelData& l, std::vector<Finding>& out) {
  SceneTimeline t;
  if (l.spawn_x >= MAP_SIZE || l.spawn_y >= MAP_SIZE) return;
  if (!start_timeline(t, l, l.spawn_x * CELL_SIZE + CELL_SIZE / 2,
                      l.spawn_y * CELL_SIZE + CELL_SIZE / 2, l.spawn_angle)) {
    return;
  }
  // One flag for each event, so a camera that stays in a wall for many frames gives one finding
  // for the event that was last to run, not one for each frame.
  std::vector<bool> reported(l.events.size(), false);
  // Ends the loop after 65536 + 3600 = 69136 frames even if the scene is still playing.
  for (int32_t frame = 0; frame < TIMELINE_FRAME_LIMIT && t.playing; ++frame) {
    step_timeline(t);
    if (t.last_event < 0 || reported[static_cast<size_t>(t.last_event)]) continue;
    const int32_t col = cell_of(t.x), row = cell_of(t.y);
    // The range is tested before the tile is read. This is stricter than is_wall: an open tile is
    // required, so a camera in a closed door is reported too, and so is one outside the map.
    if (t.x >= 0 && t.y >= 0 && t.x < 2048 && t.y < 2048 && is_open_tile(tile(l, col, row)))
      continue;
    const size_t i = static_cast<size_t>(t.last_event);
    reported[i] = true;
    // The clock has already moved on when the step returns, so one less names the frame just
    // played: a clock of 121 is reported as frame 120.
    out.push_back(finding(FindingKind::CAMERA_IN_WALL, RecordKind::EVENT, i, col, row,
                          event_name(l, i) + ": the camera is inside a wall at " +
                              cell_text(col, row) + " in frame " +
                              std::to_string(t.scene.scene_clock - 1)));
  }
}

void check_texts(const LevelData& l, const fs::path& folder, std::vector<Finding>& out) {
  std::vector<bool> used(l.texts.size(), false);
  for (size_t i = 0; i < l.events.size(); ++i) {
    const SceneEvent& e = l.events[i];
    // A subtitle event must name a text, while a sound event may hold -1 for none. Other event
    // types do not refer to texts.
    if (e.type != SCENE_SHOW_SUBTITLE && (e.type != SCENE_PLAY_SOUND || e.arg1 == -1)) continue;
    // As an unsigned number a negative index becomes very large, so the single comparison below
    // catches both ends: -1 turns into 4294967295. The message still shows the signed value.
    const uint32_t text = static_cast<uint32_t>(e.arg1);
    if (text >= l.texts.size()) {
      out.push_back(finding(
          FindingKind::MISSING_TEXT, RecordKind::EVENT, i, -1, -1,
          event_name(l, i) + ": names text " + std::to_string(e.arg1) + ", which the level lacks"));
      out.back().fix_label = "remove the event";
      out.back().fix_lines = {"delete event " + std::to_string(i)};
      continue;
    }
    // Marked before the sound tests, so a text whose sound file is missing is not also reported as
    // unused.
    used[text] = true;
    if (e.type != SCENE_PLAY_SOUND || !is_sound_file_name(l.texts[text].text)) continue;
    const std::string name = field_text(l.texts[text].text, SCENE_TEXT_SIZE);
    std::error_code ec;
    fs::path path = folder / "sounds" / name;
    // The level's own sounds folder comes first, then the one beside its parent folder. If neither
    // has the file, the event is reported and the header test is skipped.
    if (!fs::exists(path, ec)) path = folder / ".." / "sounds" / name;
    if (!fs::exists(path, ec)) {
      out.push_back(finding(FindingKind::SOUND, RecordKind::EVENT, i, -1, -1,
                            event_name(l, i) + ": the sound " + name + " is missing (no sounds/" +
                                name + " beside the level)"));
      continue;
    }
    WaveHeader header;
    if (!read_wave_header(path.string().c_str(), &header)) {
      out.push_back(finding(FindingKind::SOUND, RecordKind::EVENT, i, -1, -1,
                            event_name(l, i) + ": the sound " + name +
                                " will not play (not a wave file of a kind the game plays)"));
    }
  }
  // Has to wait until the events have all been seen, since any of them may use a text.
  for (size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) {
      out.push_back(finding(FindingKind::UNUSED_TEXT, RecordKind::TEXT, i, -1, -1,
                            "text " + std::to_string(i) + ": no event shows or plays it"));
    }
  }
}

}  // namespace

std::vector<Finding> check_map(const EditLevel& level, const std::string& folder) {
  // An empty folder means the current directory, so destinations and sounds are looked up there.
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  std::vector<Finding> out;
  const LevelData& l = level.level;
  check_portals(l, dir, out);
  check_places(l, out);
  check_camera(l, out);
  check_texts(l, dir, out);
  return out;
}

// Gives no finding when the loader accepts the level and exactly one otherwise, since the check
// reports a single failure. The rest of the function turns that result into a thing, a cell and,
// for two cases, a fix.
std::vector<Finding> check_loader(const EditLevel& level) {
  const std::vector<uint8_t> bytes = encode_level(level.level);
  LevelCheckResult result;
  if (check_level_bytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &result)) return {};
  char verdict[256];
  format_level_check(result, verdict, sizeof verdict);
  Finding f;
  f.kind = FindingKind::LOADER;
  f.text = verdict;
  // info can be null; the section is then empty and matches none of the names below, which leaves
  // a finding with text alone.
  const std::string section = result.info != nullptr ? result.info->section : "";
  const LevelData& l = level.level;
  const struct {
    const char* section;
    RecordKind kind;
  } records[] = {{"entity", RecordKind::ENTITY},
                 {"portal", RecordKind::PORTAL},
                 {"light", RecordKind::LIGHT},
                 {"scene event", RecordKind::EVENT},
                 {"scene text", RecordKind::TEXT}};
  for (const auto& r : records) {
    // A negative record means the failure is not about one record, so the finding names no thing.
    if (section == r.section && result.record >= 0) {
      f.has_thing = true;
      f.thing = r.kind;
      f.index = result.record;
    }
  }
  // The record number is tested against the table before it is used. When it lies past the end,
  // the finding keeps its thing but gets no cell.
  if (f.has_thing && f.thing == RecordKind::ENTITY &&
      static_cast<size_t>(f.index) < l.entities.size()) {
    const EntityRecord& e = l.entities[static_cast<size_t>(f.index)];
    f.column = cell_of(entity_map_units(l.version, e.x));
    f.row = cell_of(entity_map_units(l.version, e.y));
  } else if (f.has_thing && f.thing == RecordKind::PORTAL &&
             static_cast<size_t>(f.index) < l.portals.size()) {
    f.column = l.portals[static_cast<size_t>(f.index)].cell_x;
    f.row = l.portals[static_cast<size_t>(f.index)].cell_y;
  } else if (f.has_thing && f.thing == RecordKind::LIGHT &&
             static_cast<size_t>(f.index) < l.lights.size()) {
    f.column = cell_of(l.lights[static_cast<size_t>(f.index)].x);
    f.row = cell_of(l.lights[static_cast<size_t>(f.index)].y);
  } else if ((section == "tiles" || section == "lightmap") && result.record >= 0 &&
             result.record < MAP_CELLS) {
    // For tiles and the lightmap the record is a cell number, counted along the rows: MAP_SIZE + 5
    // is column 5 of row 1.
    f.column = result.record % MAP_SIZE;
    f.row = result.record / MAP_SIZE;
    // The cell by its column and row rather than its place in the table.
    const std::string flat = section + " " + std::to_string(result.record);
    // Rewrites the start of the message and keeps the rest: "tiles 7" followed by the reason
    // becomes "tiles at cell (7, 0)" and the same reason. A message that starts otherwise is left
    // as it is.
    if (f.text.rfind(flat, 0) == 0) {
      f.text = section + " at " + cell_text(f.column, f.row) + f.text.substr(flat.size());
    }
    if (section == "tiles" && l.tiles[static_cast<size_t>(result.record)] == TILE_PORTAL) {
      f.fix_label = "paint the cell floor (no portal record is there)";
      f.fix_lines = {"tile " + std::to_string(f.column) + " " + std::to_string(f.row) + " 0"};
    }
  }
  // Uses the cell that the portal branch above filled in, so it must come after it. The column
  // test skips a portal whose record was outside the table.
  if (result.check == LEVEL_CHECK_PORTAL_TILE && f.has_thing && f.thing == RecordKind::PORTAL &&
      f.column >= 0) {
    f.fix_label = "paint the portal's " + cell_text(f.column, f.row) + " with the portal code";
    f.fix_lines = {"tile " + std::to_string(f.column) + " " + std::to_string(f.row) + " 10"};
  } else if (section == "start" || section == "header") {
    // Points at the spawn for failures of the start or the header. Each coordinate is judged
    // alone, and one off the map becomes -1.
    f.column = l.spawn_x < MAP_SIZE ? l.spawn_x : -1;
    f.row = l.spawn_y < MAP_SIZE ? l.spawn_y : -1;
  }
  return {f};
}
