// The session's verbs, its undo history and its textures, and the script runner.
#include "murov_edit/model/edit_session.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ostream>

#include "assets/texture_bank.h"
#include "assets/texture_pack.h"
#include "common/tool_files.h"
#include "level/level_layout.h"
#include "math/angle_tables.h"
#include "math/int_ops.h"
#include "murov_edit/model/editor_settings.h"
#include "murov_edit/model/episode_export.h"
#include "murov_edit/model/level_commands.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/map_checker.h"
#include "murov_edit/model/number_words.h"
#include "murov_level/level_text_tokens.h"
#include "murov_preview/image_files.h"
#include "murov_texpack/png_texture.h"
#include "murov_texpack/texpack_tool.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t RENDER_WAIT_MS = 10000;

// Words part at spaces and tabs, and a word that begins with '#' ends the line: `open a.txt #
// note` gives two words, while `a#b` stays one. There is no quoting, so a file name with a space
// in it falls apart into several words.
std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// Takes digits alone, so a sign is refused, and leaves value untouched on failure. The limit of 10
// characters keeps the sum well inside 64 bits: 9999999999 is computed exactly and then fails the
// range test instead of wrapping.
bool parse_count(const std::string& word, uint32_t low, uint32_t high, uint32_t& value) {
  if (word.empty() || word.size() > 10) return false;
  uint64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v < low || v > high) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

// texels_ has its full size before new_level runs, because load_textures copies the built-in set
// straight into it.
EditSession::EditSession() : texels_(ALL_TEXELS, 0) { new_level(); }

// The link is made by the first call of preview(), so there may be none to close.
EditSession::~EditSession() {
  if (preview_) preview_close(*preview_);
}

// The link takes its copy of server_path when it is first made; a path set after that does not
// reach it, so server_path has to be set before the first render.
PreviewLink& EditSession::preview() {
  if (!preview_) {
    preview_ = std::make_unique<PreviewLink>();
    preview_->server = server_path;
  }
  return *preview_;
}

// A state of the document is named by the id of its last undo step, 0 when there is none. Saved
// after step 7, the level turns dirty when undo brings step 6 to the back and clean again when
// redo brings back 7. An open group counts as dirty, since its edits have no step yet.
bool EditSession::dirty() const {
  const uint64_t state = undo_steps_.empty() ? 0 : undo_steps_.back().id;
  return state != saved_id_ || group_depth_ > 0;
}

// Empty for a level without a name and also for a bare file name such as `a.txt`;
// texture_pack_target reads both as the current folder.
std::string EditSession::folder() const {
  const fs::path p(path_);
  return p.has_parent_path() ? p.parent_path().string() : "";
}

std::string EditSession::texture_pack_target() const {
  if (!texture_pack_override_.empty()) return texture_pack_override_;
  return (fs::path(folder().empty() ? "." : folder()) / "textures" / "texturepack.bin").string();
}

// The slots: the built-in set, with the pack beside the level over it, or for a level
// without one the pack the game ships, which is what an installed game shows it with.
void EditSession::load_textures() {
  build_textures();
  // The built-in set goes in first, so slots that a shorter pack does not reach keep their
  // built-in texture: a pack of 12 covers slots 0 to 11 and leaves 12 to 15.
  std::memcpy(texels_.data(), texture_bank.slots, ALL_TEXELS * 4);
  textures_custom_ = false;
  textures_dirty_ = false;
  texture_pack_shipped_ = false;
  slot_source_ = SlotSource::BUILT_IN;
  // Kept so that save can tell whether the level has moved to another folder, where another pack
  // may apply.
  textures_folder_ = folder();
  texture_pack_.clear();
  std::string pack = texture_pack_target();
  const std::string shipped = shipped_texture_pack(server_path);
  std::error_code ec;
  // The shipped pack stands in only when no override is set: an override that does not exist
  // leaves the built-in set in place.
  if (!fs::exists(pack, ec) && texture_pack_override_.empty() && !shipped.empty()) {
    pack = shipped;
    texture_pack_shipped_ = true;
  }
  std::vector<uint8_t> bytes;
  uint32_t count = 0;
  // read_texture_pack returns its error as text, so empty means success. A pack that it refuses
  // ends in the else branch, which takes back the shipped mark set above.
  if (fs::exists(pack, ec) && read_texture_pack(pack, bytes, count).empty()) {
    std::memcpy(texels_.data(), bytes.data() + TEXTURE_PACK_HEADER_BYTES,
                count * TEXTURE_PACK_SLOT_BYTES);
    textures_custom_ = true;
    texture_pack_ = pack;
    std::vector<uint8_t> shipped_bytes;
    uint32_t shipped_count = 0;
    // A pack beside the level that equals the shipped one byte for byte also counts as the shipped
    // pack, wherever it lies.
    slot_source_ = texture_pack_shipped_ ||
                           (!shipped.empty() &&
                            read_texture_pack(shipped, shipped_bytes, shipped_count).empty() &&
                            shipped_bytes == bytes)
                       ? SlotSource::SHIPPED_PACK
                       : SlotSource::OTHER_PACK;
  } else {
    texture_pack_shipped_ = false;
  }
  // Raised even when the texels came out the same, since render compares this number and not the
  // texels.
  texture_revision_ += 1;
}

// Looks beside the game first, then in the shared folder of an installed one: for /usr/games/murov
// that is /usr/games/assets/textures/texturepack.bin, then
// /usr/share/games/murov/assets/textures/texturepack.bin. A relative server path is taken from the
// current directory. Empty when neither file exists.
std::string shipped_texture_pack(const std::string& server_path) {
  if (server_path.empty()) return "";
  std::error_code ec;
  const fs::path game = fs::absolute(server_path, ec);
  const fs::path dir = game.parent_path();
  for (const fs::path& pack : {dir / "assets" / "textures" / "texturepack.bin",
                               dir.parent_path() / "share" / "games" / "murov" / "assets" /
                                   "textures" / "texturepack.bin"}) {
    if (fs::is_regular_file(pack, ec)) return pack.lexically_normal().string();
  }
  return "";
}

// The one place where a document is replaced: history, selection, episode and group state all go,
// so no undo step can be applied to a level it was not made from. The clipboard stays, which lets
// cells be copied from one level and pasted into the next.
void EditSession::start_document(EditLevel level, const std::string& path) {
  level_ = std::move(level);
  path_ = path;
  episode_.reset();
  undo_steps_.clear();
  redo_steps_.clear();
  selection_.clear();
  saved_id_ = 0;
  group_depth_ = 0;
  revision_ += 1;
  new_autosave_.clear();
  if (path.empty()) {
    // Each new level autosaves under a name of its own, from the time it was started.
    static int started = 0;
    char name[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "new-level-%Y%m%d-%H%M%S", std::localtime(&now));
    // The time in the name goes down to seconds; the counter keeps apart two levels started within
    // the same second.
    new_autosave_ = std::string(name) + "-" + std::to_string(++started) + ".autosave.txt";
  }
  // Comes after path_ is set, because the folder searched for a pack is derived from it.
  load_textures();
}

void EditSession::new_level() { start_document(template_level(), ""); }

// A plain level file is read into a level of its own first, so one that cannot be opened leaves
// the current document and its history as they were. The level argument matters for an episode
// archive alone.
bool EditSession::open(const std::string& path, std::string& error, const std::string& level) {
  if (is_episode_archive(path)) return open_from_episode(path, level, error);
  EditLevel opened;
  if (!open_level(path, opened, error)) return false;
  start_document(std::move(opened), path);
  return true;
}

// An empty path means the level's present name. Until save_level has succeeded nothing of the
// session changes, so a refused save leaves the name, the autosave and the dirty state alone.
bool EditSession::save(const std::string& path, bool allow_invalid, std::string& error) {
  const std::string target = path.empty() ? path_ : path;
  if (target.empty()) {
    error = "save needs a file name: the level has none yet";
    return false;
  }
  // A level opened out of an episode cannot go back into it, nor into another archive; it has to
  // be saved under a file name of its own.
  if (episode_ && (target == path_ || is_episode_archive(target))) {
    error = episode_read_only_text(*episode_);
    return false;
  }
  if (!save_level(target, level_, allow_invalid, error)) return false;
  // Called twice because autosave_path follows path_: this call removes the autosave of the old
  // name, the one after the assignment removes one left under the new name.
  remove_autosave();
  path_ = target;
  remove_autosave();
  // Marks the present state as the saved one for dirty(); the undo history itself survives a save.
  saved_id_ = undo_steps_.empty() ? 0 : undo_steps_.back().id;
  const bool was_episode = episode_ != nullptr;
  episode_.reset();  // saved as a level of its own now
  revision_ += 1;
  // Saved into another folder, or out of an episode: the pack there (or the game's) is
  // the level's now, unless imports wait to be saved.
  if ((was_episode || folder() != textures_folder_) && !textures_dirty_) load_textures();
  return true;
}

// Each step gets a new id, and the steps waiting for redo are dropped, since they were made from a
// state that the new step has left. After an undo and a different edit the level therefore does
// not pass for the saved state, even with the same number of steps.
void EditSession::record(UndoStep step) {
  step.id = next_id_++;
  undo_steps_.push_back(std::move(step));
  redo_steps_.clear();
  revision_ += 1;
}

// Groups nest: the outermost begin takes the copy of the level, and inner ones only count. Until
// the matching end, edits change level_ directly and collect their text, but record no step.
void EditSession::begin_group() {
  if (group_depth_++ == 0) {
    group_before_ = level_;
    group_text_.clear();
  }
}

// Only the end that brings the depth to 0 records, as one step from the copy taken at the start to
// the level now. A surplus end does nothing, and a group whose edits cancel out leaves no step, so
// redo stays available.
void EditSession::end_group(const std::string& label) {
  if (group_depth_ == 0 || --group_depth_ > 0) return;
  UndoStep step;
  step.delta = level_delta(group_before_, level_);
  step.text = label.empty() ? group_text_ : label + "\n" + group_text_;
  if (!delta_is_empty(step.delta)) record(std::move(step));
}

// Drops the whole group whatever its depth, so the end_group calls still to come find depth 0 and
// do nothing. The selection is checked again because the group may have added things that are now
// gone.
void EditSession::cancel_group() {
  if (group_depth_ == 0) return;
  level_ = group_before_;
  group_depth_ = 0;
  revision_ += 1;
  keep_selection_valid();
}

// Runs change on the level in place and puts the copy back when it fails, so change may stop
// halfway through its work. Outside a group the result becomes one step, or none when nothing
// differs. Inside a group the label joins the group's text, and the step waits for end_group.
bool EditSession::edit_level(const std::string& label,
                             const std::function<bool(EditLevel&, std::string&)>& change,
                             std::string& error) {
  EditLevel before = level_;
  if (!change(level_, error)) {
    level_ = std::move(before);
    return false;
  }
  if (group_depth_ > 0) {
    group_text_ += (group_text_.empty() ? "" : "\n") + label;
    revision_ += 1;
    return true;
  }
  UndoStep step;
  step.delta = level_delta(before, level_);
  step.text = label;
  if (!delta_is_empty(step.delta)) record(std::move(step));
  keep_selection_valid();
  return true;
}

// All lines or none: if the third of five is refused, edit_level takes back the first two. The
// error names the line that failed, and a successful run is a single undo step under label.
bool EditSession::run_lines(const std::string& label, const std::vector<std::string>& lines,
                            std::string& error) {
  return edit_level(
      label,
      [&](EditLevel& level, std::string& e) {
        for (const std::string& line : lines) {
          if (!apply_level_command(level, line, e)) {
            e = line + ": " + e;
            return false;
          }
        }
        return true;
      },
      error);
}

void EditSession::set_selection(std::vector<ThingRef> things) {
  selection_.clear();
  for (const ThingRef& t : things) {
    // Looks in the list being built, so a thing named twice is kept once, at its first place.
    if (!is_selected(t)) selection_.push_back(t);
  }
  keep_selection_valid();
}

bool EditSession::is_selected(const ThingRef& thing) const {
  return std::find(selection_.begin(), selection_.end(), thing) != selection_.end();
}

// Drops references that point past the end of their list, as after an undo that removed a new
// entity. A kind other than the three here has size 0, so it goes too. The test is of the range
// alone: an index that still fits stays, whatever record it now names.
void EditSession::keep_selection_valid() {
  const LevelData& l = level_.level;
  const auto size_of = [&](RecordKind k) {
    return k == RecordKind::ENTITY   ? l.entities.size()
           : k == RecordKind::LIGHT  ? l.lights.size()
           : k == RecordKind::PORTAL ? l.portals.size()
                                     : 0;
  };
  selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                  [&](const ThingRef& t) {
                                    return t.index < 0 ||
                                           static_cast<size_t>(t.index) >= size_of(t.kind);
                                  }),
                   selection_.end());
}

// The result is kept until revision_ moves, so a change to the level or its folder has to raise
// revision_ or this list goes stale. The loader's findings come first and the map's follow;
// fix_problem counts through both.
const std::vector<Finding>& EditSession::problems() {
  if (problems_revision_ != revision_) {
    problems_revision_ = revision_;
    problems_ = check_loader(level_);
    const std::vector<Finding> map = check_map(level_, folder());
    problems_.insert(problems_.end(), map.begin(), map.end());
  }
  return problems_;
}

// The index is that of problems(), not of the lines printed by the `problems` verb, which leaves
// out the loader's part: with one loader finding, 0 is that finding and 1 is the first printed
// line.
bool EditSession::fix_problem(size_t index, std::string& error) {
  const std::vector<Finding>& list = problems();
  if (index >= list.size()) {
    error = "fix " + std::to_string(index) + ": the level has " + std::to_string(list.size()) +
            " problem" + (list.size() == 1 ? "" : "s");
    return false;
  }
  // Copied, because list refers to the kept problems_, which is rebuilt by the first problems()
  // call after an edit.
  const Finding f = list[index];
  if (f.fix_lines.empty()) {
    error = "fix " + std::to_string(index) + ": no quick fix for '" + f.text + "'";
    return false;
  }
  return run_lines("fix " + std::to_string(index) + ": " + f.fix_label, f.fix_lines, error);
}

// One level command as one undo step, or as a part of the open group. Unlike edit_level it does
// not put the level back after a failure, so it counts on apply_level_command to leave a level
// alone when it refuses a line.
bool EditSession::edit(const std::string& line, std::string& error) {
  if (group_depth_ > 0) {
    if (!apply_level_command(level_, line, error)) return false;
    group_text_ += (group_text_.empty() ? "" : "\n") + line;
    revision_ += 1;
    return true;
  }
  EditLevel before = level_;
  if (!apply_level_command(level_, line, error)) return false;
  UndoStep step;
  step.delta = level_delta(before, level_);
  step.text = line;
  if (!delta_is_empty(step.delta)) record(std::move(step));
  keep_selection_valid();
  return true;
}

namespace {

const char* thing_word(RecordKind k) {
  return k == RecordKind::ENTITY ? "entity" : k == RecordKind::LIGHT ? "light" : "portal";
}

bool parse_int(const std::string& word, int32_t& value) {
  return parse_int_word(word, -999999, 999999, value);
}

// Reads n words starting at index first. Missing words fail like bad ones, so callers need not
// check the length before; on failure out may be partly filled.
bool cell_words(const std::vector<std::string>& w, size_t first, size_t n, int32_t* out,
                std::string& error) {
  for (size_t i = 0; i < n; ++i) {
    if (first + i >= w.size() || !parse_int(w[first + i], out[i]) || out[i] < 0 ||
        out[i] >= MAP_SIZE) {
      error = "cells are columns and rows 0..31";
      return false;
    }
  }
  return true;
}

// The map position of a thing, in map units.
void thing_position(const LevelData& l, const ThingRef& t, int32_t& x, int32_t& y) {
  const size_t i = static_cast<size_t>(t.index);
  if (t.kind == RecordKind::ENTITY) {
    x = entity_map_units(l.version, l.entities[i].x);
    y = entity_map_units(l.version, l.entities[i].y);
  } else if (t.kind == RecordKind::LIGHT) {
    x = l.lights[i].x;
    y = l.lights[i].y;
  } else {
    // A portal has a cell and no finer position, so the middle of the cell stands for it: column 5
    // gives 5 * 64 + 32 = 352.
    x = l.portals[i].cell_x * CELL_SIZE + CELL_SIZE / 2;
    y = l.portals[i].cell_y * CELL_SIZE + CELL_SIZE / 2;
  }
}

}  // namespace

// select [add] THING...: THING is `entity I`, `light I`, `portal I`, `rect C0 R0 C1 R1`
// (everything whose cell is inside), `all` or `none`.
// move_selected DX DY, delete_selected, set_selected FIELD VALUE...: one undo step each.
bool EditSession::run_selection_verb(const std::vector<std::string>& w, const std::string& line,
                                     std::string& error) {
  const LevelData& l = level_.level;
  if (w[0] == "select") {
    const char* usage =
        "usage: select [add] entity I | light I | portal I | rect C0 R0 C1 R1 | all | none ...";
    // The words are worked through from left to right on this list, and the session's selection is
    // replaced only after the last one. `select all none entity 2` ends with entity 2 alone, and a
    // mistake in a later word leaves the old selection as it was.
    std::vector<ThingRef> chosen;
    size_t i = 1;
    if (i < w.size() && w[i] == "add") {
      chosen = selection_;
      ++i;
    }
    if (i >= w.size()) {
      error = usage;
      return false;
    }
    const auto add_all = [&](RecordKind k, size_t n) {
      for (size_t j = 0; j < n; ++j) chosen.push_back({k, static_cast<int32_t>(j)});
    };
    while (i < w.size()) {
      const std::string& word = w[i];
      int32_t index = 0;
      if (word == "none") {
        chosen.clear();
        ++i;
      } else if (word == "all") {
        add_all(RecordKind::ENTITY, l.entities.size());
        add_all(RecordKind::LIGHT, l.lights.size());
        add_all(RecordKind::PORTAL, l.portals.size());
        ++i;
      } else if (word == "rect") {
        int32_t c[4];
        if (!cell_words(w, i + 1, 4, c, error)) return false;
        // The two corners may come in either order: `rect 9 4 3 8` covers columns 3 to 9 and rows
        // 4 to 8, both ends included.
        const int32_t c0 = std::min(c[0], c[2]), c1 = std::max(c[0], c[2]);
        const int32_t r0 = std::min(c[1], c[3]), r1 = std::max(c[1], c[3]);
        for (RecordKind k : {RecordKind::ENTITY, RecordKind::LIGHT, RecordKind::PORTAL}) {
          const size_t n = k == RecordKind::ENTITY  ? l.entities.size()
                           : k == RecordKind::LIGHT ? l.lights.size()
                                                    : l.portals.size();
          for (size_t j = 0; j < n; ++j) {
            int32_t x = 0, y = 0;
            thing_position(l, {k, static_cast<int32_t>(j)}, x, y);
            if (cell_of(x) >= c0 && cell_of(x) <= c1 && cell_of(y) >= r0 && cell_of(y) <= r1)
              chosen.push_back({k, static_cast<int32_t>(j)});
          }
        }
        // Past the word rect and its four numbers; cell_words has already made sure that they are
        // there.
        i += 5;
      } else if ((word == "entity" || word == "light" || word == "portal") && i + 1 < w.size() &&
                 parse_int(w[i + 1], index)) {
        const RecordKind k = word == "entity"  ? RecordKind::ENTITY
                             : word == "light" ? RecordKind::LIGHT
                                               : RecordKind::PORTAL;
        const size_t n = k == RecordKind::ENTITY  ? l.entities.size()
                         : k == RecordKind::LIGHT ? l.lights.size()
                                                  : l.portals.size();
        if (index < 0 || static_cast<size_t>(index) >= n) {
          error = "no " + word + " " + w[i + 1] + " (the level has " + std::to_string(n) + ")";
          return false;
        }
        chosen.push_back({k, index});
        i += 2;
      } else {
        error = usage;
        return false;
      }
    }
    // Takes care of things chosen twice, for example by `all` and again by `rect`.
    set_selection(std::move(chosen));
    return true;
  }
  if (selection_.empty()) {
    error = w[0] + ": nothing is selected";
    return false;
  }
  if (w[0] == "move_selected") {
    int32_t dx = 0, dy = 0;
    if (w.size() != 3 || !parse_int(w[1], dx) || !parse_int(w[2], dy)) {
      error = "usage: move_selected DX DY (map units; portals move by whole cells)";
      return false;
    }
    std::vector<std::string> lines, clear, paint;
    // The lines are all written from the positions before the move, and one thing that would leave
    // the map refuses the move for the whole selection before anything has changed.
    for (const ThingRef& t : selection_) {
      int32_t x = 0, y = 0;
      thing_position(l, t, x, y);
      // The sums cannot overflow: parse_int keeps DX and DY within 999999 either way, and
      // positions on the map are small.
      if (x + dx < 0 || y + dy < 0 || x + dx > 2047 || y + dy > 2047) {
        error = "move_selected: " + std::string(thing_word(t.kind)) + " " +
                std::to_string(t.index) + " would leave the map";
        return false;
      }
      const std::string i = std::to_string(t.index);
      if (t.kind != RecordKind::PORTAL) {
        lines.push_back(std::string("move ") + thing_word(t.kind) + " " + i + " " +
                        std::to_string(x + dx) + " " + std::to_string(y + dy));
        continue;
      }
      // A portal takes its portal tile along.
      const PortalRecord& p = l.portals[static_cast<size_t>(t.index)];
      // Counted from the middle of the cell, so a portal changes cell once the move carries that
      // point over an edge. From column 5 (middle 352), DX 31 gives 383 and stays, while DX 32
      // gives 384 and lands in column 6.
      const int32_t c = cell_of(x + dx), r = cell_of(y + dy);
      if (c == p.cell_x && r == p.cell_y) continue;
      lines.push_back("set portal " + i + " cell " + std::to_string(c) + " " + std::to_string(r));
      // The old cell is cleared only if it holds a portal tile, so a wall or door drawn there
      // since is kept.
      if (l.tiles[static_cast<size_t>(p.cell_y * MAP_SIZE + p.cell_x)] == TILE_PORTAL)
        clear.push_back("tile " + std::to_string(p.cell_x) + " " + std::to_string(p.cell_y) + " 0");
      paint.push_back("tile " + std::to_string(c) + " " + std::to_string(r) + " 10");
    }
    // Every clearing comes before the first painting. With portals in columns 5 and 6 both moving
    // one to the right, column 6 is the old cell of one and the new cell of the other; cleared
    // last, it would lose the tile just painted.
    lines.insert(lines.end(), clear.begin(), clear.end());
    lines.insert(lines.end(), paint.begin(), paint.end());
    return run_lines(line, lines, error);
  }
  if (w[0] == "delete_selected") {
    if (w.size() != 1) {
      error = "usage: delete_selected";
      return false;
    }
    std::vector<ThingRef> order = selection_;
    // The highest indexes first, so that each deletion leaves the others' numbers.
    std::sort(order.begin(), order.end(), [](const ThingRef& a, const ThingRef& b) {
      return a.kind != b.kind ? a.kind < b.kind : a.index > b.index;
    });
    std::vector<std::string> lines;
    for (const ThingRef& t : order)
      lines.push_back(std::string("delete ") + thing_word(t.kind) + " " + std::to_string(t.index));
    if (!run_lines(line, lines, error)) return false;
    // Emptied rather than checked for range, since an index that still fits would now name a
    // different thing.
    selection_.clear();
    return true;
  }
  if (w[0] == "set_selected") {
    if (w.size() < 3) {
      error = "usage: set_selected FIELD VALUE...";
      return false;
    }
    // The values are cut from the line as typed and not joined from the words, so spacing inside
    // them survives. The search starts behind the 12 letters of the verb, so a field name that
    // also occurs within the verb is not found there.
    const std::string rest = line.substr(line.find(w[1], line.find("set_selected") + 12));
    std::vector<std::string> lines;
    std::string first_error;
    for (const ThingRef& t : selection_) {
      const std::string one =
          std::string("set ") + thing_word(t.kind) + " " + std::to_string(t.index) + " " + rest;
      // Each thing is tried on a fresh copy of the level, so one trial cannot influence the next.
      // Things that refuse the field are left out, which lets a mixed selection take a field that
      // just one kind has.
      EditLevel probe = level_;
      std::string e;
      if (apply_level_command(probe, one, e)) {
        lines.push_back(one);
      } else if (first_error.empty()) {
        first_error = e;
      }
    }
    // An error only when not a single thing accepts the setting; the message of the first refusal
    // then stands for them all.
    if (lines.empty()) {
      error = "set_selected: no selected thing takes it: " + first_error;
      return false;
    }
    return run_lines(line, lines, error);
  }
  error = "unknown command '" + w[0] + "'";
  return false;
}

// Takes the last step of from, puts the level (and a texture slot) to its state before
// (undo) or after (redo) it, and hands it to to.
bool EditSession::step(std::vector<UndoStep>& from, std::vector<UndoStep>& to, bool forward) {
  // Refused while a group is open: the copy taken by begin_group and the level would no longer
  // belong together.
  if (from.empty() || group_depth_ > 0) return false;
  UndoStep s = std::move(from.back());
  from.pop_back();
  forward ? redo_delta(level_, s.delta) : undo_delta(level_, s.delta);
  // A negative slot marks a step without a texture. For the others the stored texels replace the
  // whole slot, and the new revision makes the next render see them.
  if (s.texture_slot >= 0) {
    std::memcpy(&texels_[static_cast<size_t>(s.texture_slot) * TEXTURE_SLOT_TEXELS],
                (forward ? s.texels_after : s.texels_before).data(), TEXTURE_SLOT_TEXELS * 4);
    texture_revision_ += 1;
  }
  to.push_back(std::move(s));
  revision_ += 1;
  return true;
}

bool EditSession::undo() {
  const bool done = step(undo_steps_, redo_steps_, false);
  keep_selection_valid();
  return done;
}

bool EditSession::redo() {
  const bool done = step(redo_steps_, undo_steps_, true);
  keep_selection_valid();
  return done;
}

// Puts an image into one slot and records it as an undo step that carries the slot's texels from
// before and after. The pack on disk stays as it is until save_textures.
bool EditSession::import_texture(int32_t slot, const std::string& png_path, std::string& error) {
  if (slot < 0 || slot >= 16) {
    error = "texture: slots are 0..15";
    return false;
  }
  std::vector<uint8_t> png;
  uint64_t size = 0;
  constexpr size_t LARGEST_IMAGE = 64u << 20;
  if (!read_file_bytes(png_path, LARGEST_IMAGE, png, size, error)) return false;
  // read_file_bytes succeeds for a larger file too and hands back its beginning, so the size has
  // to be tested here.
  if (size > LARGEST_IMAGE) {
    error = png_path + ": too large for a 128x128 image";
    return false;
  }
  UndoStep step;
  step.texels_after.resize(TEXTURE_SLOT_TEXELS);
  // Decoded into the step and not into the slot, so an image that is refused leaves the slot
  // untouched.
  if (!decode_png_texture(png, png_path, step.texels_after.data(), error)) return false;
  uint32_t* slot_texels = &texels_[static_cast<size_t>(slot) * TEXTURE_SLOT_TEXELS];
  step.texels_before.assign(slot_texels, slot_texels + TEXTURE_SLOT_TEXELS);
  std::memcpy(slot_texels, step.texels_after.data(), TEXTURE_SLOT_TEXELS * 4);
  step.texture_slot = slot;
  step.text = "texture " + std::to_string(slot) + " " + png_path;
  // An empty delta: the level does not change. The step goes to record directly, without the test
  // for an empty delta that other edits make, since that test would drop it.
  step.delta = level_delta(level_, level_);
  record(std::move(step));
  textures_custom_ = true;
  textures_dirty_ = true;
  texture_revision_ += 1;
  return true;
}

// Writes all the slots, not just the imported ones, so a pack saved over a mix of built-in and
// imported textures holds the complete set.
bool EditSession::save_textures(const std::string& path, std::string& error) {
  const std::string target = path.empty() ? texture_pack_target() : path;
  std::error_code ec;
  if (fs::path(target).has_parent_path())
    fs::create_directories(fs::path(target).parent_path(), ec);
  if (!write_file_bytes(target, encode_texture_pack(texels_.data()), error)) return false;
  texture_pack_ = target;
  // The pack is now a file of the user's choice, even if the slots were first filled from the
  // shipped one.
  texture_pack_shipped_ = false;
  textures_dirty_ = false;
  return true;
}

// A named level autosaves beside its file: `a.txt` gives `a.txt.autosave.txt`. The folder and name
// of a new level are joined as plain strings, so editor_data_dir() has to bring the separator at
// its end.
std::string EditSession::autosave_path() const {
  if (!path_.empty()) return path_ + ".autosave.txt";
  return editor_data_dir() + new_autosave_;
}

bool EditSession::write_autosave(std::string& error) const {
  EditLevel copy = level_;
  // A level that the loader refuses is written with the allow_invalid statement. It is set on a
  // copy, so that autosaving does not change the document.
  if (!loader_verdict(copy).empty()) copy.allow_invalid = true;
  std::error_code ec;
  if (path_.empty()) fs::create_directories(editor_data_dir(), ec);
  return write_file_bytes(autosave_path(), write_level_source(copy), error);
}

// A file that is not there is no error, which save relies on: it calls this without knowing
// whether an autosave exists.
void EditSession::remove_autosave() const {
  std::error_code ec;
  fs::remove(autosave_path(), ec);
}

// Looks through the names that start_document makes, from `new-level-` to `.autosave.txt`, and
// returns the path of the one written last. Empty when there is none or when the folder cannot be
// read.
std::string EditSession::newest_new_level_autosave() {
  std::string newest;
  fs::file_time_type newest_time{};
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(editor_data_dir(), ec)) {
    const std::string name = entry.path().filename().string();
    // The length is tested before compare, which would throw if the start position, size - 13, lay
    // outside a shorter name.
    if (name.rfind("new-level-", 0) != 0 || name.size() < 13 ||
        name.compare(name.size() - 13, 13, ".autosave.txt") != 0) {
      continue;
    }
    const fs::file_time_type time = entry.last_write_time(ec);
    if (newest.empty() || time > newest_time) {
      newest = entry.path().string();
      newest_time = time;
    }
  }
  return newest;
}

// The restored level arrives as an undo step on the present document, so undo leads back to what
// was there before. The path stays too, and a later save goes to the level's own file and not to
// the autosave.
bool EditSession::restore_autosave(const std::string& autosave, std::string& error) {
  EditLevel restored;
  if (!open_level(autosave, restored, error)) return false;
  EditLevel before = level_;
  level_ = std::move(restored);
  UndoStep step;
  step.delta = level_delta(before, level_);
  step.text = "# restored " + autosave;
  // Recorded without a test for a difference, so the level counts as dirty even when the autosave
  // equals it.
  record(std::move(step));
  // A new level restored from an autosave goes on autosaving into that file, so that it
  // goes away with the changes it holds (saved, discarded or undone).
  std::error_code ec;
  if (path_.empty() && fs::path(autosave).parent_path() == fs::path(autosave_path()).parent_path())
    new_autosave_ = fs::path(autosave).filename().string();
  return true;
}

bool EditSession::render(const std::vector<std::string>& w, std::string& error) {
  const char* usage = "usage: render X Y ANGLE OUT.png [light_mode M] [light_frame N]";
  // The verb and its four values make 5 words, and each option adds a pair, which leaves 5, 7 or 9
  // as valid lengths.
  if (w.size() != 5 && w.size() != 7 && w.size() != 9) {
    error = usage;
    return false;
  }
  PreviewView view;
  if (!parse_count(w[1], 0, 2047, view.x) || !parse_count(w[2], 0, 2047, view.y)) {
    error = "render: X and Y are map units 0..2047";
    return false;
  }
  if (!parse_count(w[3], 0, ANGLE_MASK, view.angle)) {
    error = "render: ANGLE is 0..511";
    return false;
  }
  // An option given twice is accepted, and the later value wins.
  for (size_t i = 5; i + 1 < w.size(); i += 2) {
    uint32_t v = 0;
    if (w[i] == "light_mode" && parse_count(w[i + 1], 0, 2, v)) {
      view.light_mode = static_cast<int32_t>(v);
    } else if (w[i] == "light_frame" && parse_count(w[i + 1], 0, 0xFFFFFFFFu, v)) {
      view.light_frame = v;
    } else {
      error = std::string(usage) + " (light_mode 0..2)";
      return false;
    }
  }
  PreviewLink& link = preview();
  // The texels go out only when their revision differs from the one last sent, so a row of renders
  // with unchanged textures uploads them once.
  if (textures_custom_ && texture_revision_sent_ != texture_revision_) {
    preview_set_textures(link, texels_.data());
    texture_revision_sent_ = texture_revision_;
  }
  if (!preview_render(link, preview_scene_of(level_.level, view), RENDER_WAIT_MS, true)) {
    error = "render: " + link.failure;
    return false;
  }
  return write_png_file(w[4], preview_host_frame(link.host), error);
}

// Runs one line of a script or of the editor. False comes with a message in error, while results
// are appended to out. A blank line or a comment is a success that does nothing. Verbs that
// concern the session are matched first, and what remains is handed to edit as a command on the
// level.
bool EditSession::run(const std::string& line, std::string& out, std::string& error) {
  const std::vector<std::string> w = split_words(line);
  if (w.empty()) return true;
  const std::string& verb = w[0];
  if (verb == "new") {
    if (w.size() != 1) {
      error = "usage: new";
      return false;
    }
    new_level();
    return true;
  }
  if (verb == "open") {
    if (w.size() != 2 && !(w.size() == 3 && is_episode_archive(w[1]))) {
      error = "usage: open FILE, or open EPISODE.zip [LEVEL.dat]";
      return false;
    }
    return open(w[1], error, w.size() == 3 ? w[2] : "");
  }
  if (verb == "save") {
    // The flag is looked for at the end, so `save allow_invalid` saves under the present name and
    // `save a.txt allow_invalid` has two names, the verb and the file.
    const bool allow = w.size() >= 2 && w.back() == "allow_invalid";
    const size_t names = w.size() - (allow ? 1 : 0);
    if (names > 2) {
      error = "usage: save [FILE] [allow_invalid]";
      return false;
    }
    return save(names == 2 ? w[1] : "", allow, error);
  }
  if (verb == "undo" || verb == "redo") {
    uint32_t n = 1;
    if (w.size() > 2 || (w.size() == 2 && !parse_count(w[1], 1, 0xFFFFFFFFu, n))) {
      error = "usage: " + verb + " [N] (N from 1)";
      return false;
    }
    const size_t available = verb == "undo" ? undo_steps_.size() : redo_steps_.size();
    // Counted before the first step, so asking for 5 with 3 available is refused as a whole
    // instead of stopping after 3.
    if (n > available) {
      error = verb + " " + std::to_string(n) + ": only " + std::to_string(available) + " step" +
              (available == 1 ? "" : "s") + " to " + verb;
      return false;
    }
    for (uint32_t i = 0; i < n; ++i) verb == "undo" ? undo() : redo();
    return true;
  }
  if (verb == "check") {
    const std::string verdict = loader_verdict(level_);
    // A bad verdict is output and not a failure: the verb returns true, and a script goes on after
    // it.
    out += (verdict.empty() ? "ok" : verdict) + "\n";
    return true;
  }
  if (verb == "problems") {
    for (const Finding& f : check_map(level_, folder())) out += f.text + "\n";
    return true;
  }
  if (verb == "render") return render(w, error);
  if (verb == "select" || verb == "move_selected" || verb == "delete_selected" ||
      verb == "set_selected") {
    return run_selection_verb(w, line, error);
  }
  if (verb == "copy" || verb == "cut") {
    int32_t c[4];
    if (w.size() != 5 || !cell_words(w, 1, 4, c, error)) {
      error = "usage: " + verb + " C0 R0 C1 R1 (columns and rows 0..31)";
      return false;
    }
    LevelClip clip;
    if (!copy_cells(level_, c[0], c[1], c[2], c[3], clip, error)) return false;
    // Replaced only after copy_cells has succeeded, so a failed copy keeps the earlier clip. The
    // clip is no part of the undo history: undoing a cut brings the cells back and leaves the clip
    // ready for pasting.
    clipboard_ = std::move(clip);
    if (verb == "copy") return true;
    return edit_level(
        line,
        [&](EditLevel& level, std::string&) {
          clear_cells(level, c[0], c[1], c[2], c[3]);
          return true;
        },
        error);
  }
  if (verb == "paste") {
    int32_t at[2] = {0, 0};
    if (w.size() != 3 || !parse_int(w[1], at[0]) || !parse_int(w[2], at[1])) {
      error = "usage: paste C R (the cell of the paste's top-left corner)";
      return false;
    }
    return edit_level(
        line,
        [&](EditLevel& level, std::string& e) {
          return paste_cells(level, clipboard_, at[0], at[1], e);
        },
        error);
  }
  if (verb == "fix") {
    int32_t n = 0;
    if (w.size() != 2 || !parse_int(w[1], n) || n < 0) {
      error = "usage: fix N (the Nth problem, from 0, of the loader's verdict and `problems`)";
      return false;
    }
    return fix_problem(static_cast<size_t>(n), error);
  }
  if (verb == "export_episode") {
    EpisodeExport e;
    return parse_export_episode(line, e, error) && export_episode(*this, e, error);
  }
  if (verb == "texture") {
    uint32_t slot = 0;
    if (w.size() != 3 || !parse_count(w[1], 0, 15, slot)) {
      error = "usage: texture SLOT IMAGE.png (slots 0..15)";
      return false;
    }
    return import_texture(static_cast<int32_t>(slot), w[2], error);
  }
  if (verb == "save_textures") {
    if (w.size() > 2) {
      error = "usage: save_textures [PACK.bin]";
      return false;
    }
    return save_textures(w.size() == 2 ? w[1] : "", error);
  }
  // Tested here so that a misspelt verb is reported as unknown, not as a faulty level command.
  if (!is_level_command(line)) {
    error = "unknown command '" + verb + "'";
    return false;
  }
  return edit(line, error);
}

// Runs the lines in order on one session and stops at the first that fails, with exit code 1 and
// the script's name and line number on err. Files written by earlier lines stay, and the level
// itself reaches the disk only through the script's own save.
int run_edit_script(const std::string& script, const std::string& file, const std::string& server,
                    std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string error;
  if (!read_file_bytes(script, 64u << 20, bytes, size, error)) {
    err << error << "\n";
    return 1;
  }
  EditSession session;
  session.server_path = server;
  session.new_level();  // with the game's textures, now that the server is known
  if (!file.empty() && !session.open(file, error)) {
    err << error << "\n";
    return 1;
  }
  const std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line end: end is then the text's size, and start moves past it,
    // which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the number in an error is the one a
    // text editor shows.
    ++number;
    // Scripts with Windows line ends work too; otherwise the carriage return would stick to the
    // last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string output;
    const bool ok = session.run(line.substr(first), output, error);
    // Printed before the result is looked at, so output gathered by a failing line still appears.
    out << output;
    if (!ok) {
      err << script << ":" << number << ": " << error << "\n";
      return 1;
    }
  }
  return 0;
}
