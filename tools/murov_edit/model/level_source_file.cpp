// The editor's sources and level files. Comments are found by a pass over the source's
// lines beside murov-level's parse: the parser reports the line of every statement, and
// each comment goes to the thing whose statement it stands on or above.
#include "murov_edit/model/level_source_file.h"

#include "common/tool_files.h"
#include "level/level_file.h"
#include "murov_level/level_text.h"
#include "murov_level/level_text_lines.h"
#include "murov_level/level_text_tokens.h"
#include "murov_level/level_tool.h"
#include "murov_level/level_words.h"

namespace {

// What a source line stands for.
enum class Thing { NONE, KEY, ROW, TILE_LINE, ENTITY, PORTAL, TEXT, EVENT, LIGHT, LIGHTMAP };

// The default Target stands for a line that has no place to keep a comment: comment_of answers
// nullptr for NONE, and for ROW too, whose trailing text read_level_source stores itself.
struct Target {
  Thing thing = Thing::NONE;
  int index = 0;     // record, row, cell or Lightmap statement
  std::string word;  // for KEY
};

void note_records(std::map<int, Target>& at, const std::vector<int>& lines, Thing thing) {
  for (size_t i = 0; i < lines.size(); ++i) at[lines[i]] = {thing, static_cast<int>(i), {}};
}

// Finds the Comment a target owns, for the caller to fill. The record tables and
// lightmap_statements are indexed without a bound check, so they must already have an entry for
// t.index.
Comment* comment_of(EditLevel& e, const Target& t) {
  LevelComments& c = e.comments;
  const size_t i = static_cast<size_t>(t.index);
  switch (t.thing) {
    case Thing::KEY:
      // operator[] adds an empty Comment when the word has none. Reading a source therefore leaves
      // an entry for each key statement it met, commented or not, and write_level_source relies on
      // that to keep statements that hold a default value.
      return &c.keys[t.word];
    case Thing::TILE_LINE:
      return &c.tile_lines[t.index];
    case Thing::ENTITY:
      return &c.entities[i];
    case Thing::PORTAL:
      return &c.portals[i];
    case Thing::TEXT:
      return &c.texts[i];
    case Thing::EVENT:
      return &c.events[i];
    case Thing::LIGHT:
      return &c.lights[i];
    case Thing::LIGHTMAP:
      return &e.lightmap_statements[i].comment;
    default:
      return nullptr;
  }
}

// A comment after a line as written: its own blanks before it, or two.
std::string after_text(const std::string& after) { return after[0] == '#' ? "  " + after : after; }

// Writes just the lines above a thing. A null c means it has no comment; put_line and the map
// header both come through here.
void put_comment(std::string& out, const Comment* c, bool with_comments) {
  if (c == nullptr || !with_comments) return;
  for (const std::string& line : c->above) out += line + "\n";
}

// Writes one statement between its comment lines and its trailing comment. The after text is
// tested for emptiness first because after_text looks at its first character.
void put_line(std::string& out, const std::string& line, const Comment* c, bool with_comments) {
  put_comment(out, c, with_comments);
  out += line;
  if (c != nullptr && with_comments && !c->after.empty()) out += after_text(c->after);
  out += "\n";
}

const Comment* find_comment(const std::map<std::string, Comment>& keys, const std::string& word) {
  auto it = keys.find(word);
  return it == keys.end() ? nullptr : &it->second;
}

// A record past the end of its comment table counts as uncommented, so writing works even when the
// table is shorter than the records.
const Comment* at_index(const std::vector<Comment>& table, size_t i) {
  return i < table.size() ? &table[i] : nullptr;
}

}  // namespace

// Parses first, then walks the raw lines once, holding comment lines in pending until a statement
// claims them. On a parse error out keeps its old contents, since it is reset after the parse has
// succeeded.
bool read_level_source(const std::string& text, const std::string& file_name, EditLevel& out,
                       std::string& error) {
  LevelSource source;
  if (!parse_level_text(text, file_name, 0, source, error)) return false;
  out = EditLevel{};
  out.level = source.level;
  out.allow_invalid = source.allow_invalid;
  // Has to come before the pass below, because comment_of indexes the record tables directly.
  fit_comments(out);

  const LevelSourceLines& lines = source.lines;
  // Maps a source line, counted from 1 as the parser does, to what stands on it.
  std::map<int, Target> at;
  for (const auto& [word, line] : lines.keys) at[line] = {Thing::KEY, 0, word};
  const int map_line = lines.keys.count("map") != 0 ? lines.keys.at("map") : 0;
  for (int row = 0; row < MAP_SIZE; ++row) at[map_line + 1 + row] = {Thing::ROW, row, {}};
  for (int cell = 0; cell < MAP_CELLS; ++cell) {
    const int line = lines.tiles[static_cast<size_t>(cell)];
    // A cell drawn by its map row has a line inside the rows and must not replace that row's
    // target. A line beyond the last row means the cell has a tile statement of its own.
    if (line > map_line + MAP_SIZE) at[line] = {Thing::TILE_LINE, cell, {}};
  }
  note_records(at, lines.entities, Thing::ENTITY);
  note_records(at, lines.portals, Thing::PORTAL);
  note_records(at, lines.texts, Thing::TEXT);
  note_records(at, lines.events, Thing::EVENT);
  note_records(at, lines.lights, Thing::LIGHT);

  const std::vector<std::string> raw = split_source_lines(text);
  std::vector<std::string> pending;
  bool seen_statement = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::string line = trim_blanks(raw[i]);
    // Blank lines leave pending alone, so a comment still belongs to the next statement when a gap
    // lies between them.
    if (line.empty()) continue;
    auto it = at.find(number);
    // The target is looked up before '#' is tested, so a map row that begins with that character
    // is still read as a row.
    if (it == at.end() && line[0] == '#') {
      pending.push_back(line);
      continue;
    }
    Target target = it != at.end() ? it->second : Target{};
    std::string after;
    // A comment after a statement keeps the blanks before it, so columns stay lined up.
    if (target.thing == Thing::ROW) {
      // The first MAP_SIZE characters are the tiles and the rest is the comment. This needs the
      // raw line, as trimming could shift the columns. A rest of nothing but blanks is stored as
      // no comment.
      after = raw[i].size() > MAP_SIZE ? raw[i].substr(MAP_SIZE) : "";
      out.comments.rows[static_cast<size_t>(target.index)] =
          trim_blanks(after).empty() ? "" : after;
      continue;
    }
    const size_t hash = comment_start(raw[i]);
    if (hash != std::string::npos) {
      // Finds the last character before the blanks that lead up to the comment. In "spawn 3 4 0  #
      // start" the '#' is at 13 and the words end at 10, so after becomes "  # start" from
      // position 11. The test for hash 0 keeps hash - 1 from wrapping round.
      const size_t words_end = raw[i].find_last_not_of(" \t", hash == 0 ? 0 : hash - 1);
      after = raw[i].substr(words_end == std::string::npos || hash == 0 ? hash : words_end + 1);
    }
    // Lightmap statements have no entry in the line map, so they are known by their prefix. Their
    // words are kept as text without the comment, in source order, and the new entry's index
    // becomes the target.
    if (target.thing == Thing::NONE && line.rfind("lightmap_", 0) == 0) {
      const std::string words =
          trim_blanks(hash == std::string::npos ? raw[i] : raw[i].substr(0, hash));
      out.lightmap_statements.push_back({words, {}});
      target = {Thing::LIGHTMAP, static_cast<int>(out.lightmap_statements.size()) - 1, {}};
    }
    // Comment lines before the first statement go to the head of the level and not to that
    // statement: two comment lines above version fill head and leave version's own above list
    // empty.
    if (!seen_statement) {
      out.comments.head = pending;
      pending.clear();
      seen_statement = true;
    }
    if (Comment* c = comment_of(out, target)) {
      c->above.insert(c->above.end(), pending.begin(), pending.end());
      if (!after.empty()) c->after = after;
    }
    // Cleared whether or not the target took the lines, so that they cannot drift down to a later
    // statement.
    pending.clear();
  }
  // Whatever no statement followed is the tail.
  out.comments.tail = pending;
  return true;
}

// Writes the sections in a fixed order whatever order the source had. Each statement goes through
// put_line, which also places its comment, so with_comments false gives the same statements bare.
std::string write_level_source(const EditLevel& e, bool with_comments) {
  const LevelData& l = e.level;
  const LevelComments& c = e.comments;
  const uint32_t v = l.version;
  std::string out;
  auto key = [&](const std::string& word, const std::string& line) {
    put_line(out, line, find_comment(c.keys, word), with_comments);
  };
  // True when the level has an entry for the word, even an empty one. A source that spells out a
  // default, such as a width of MAP_SIZE, thus gets that line back on saving, while a level
  // without the entry leaves it out.
  auto commented = [&](const char* word) { return find_comment(c.keys, word) != nullptr; };
  if (with_comments) {
    for (const std::string& line : c.head) out += line + "\n";
  }
  key("version", "version " + std::to_string(v));
  if (e.allow_invalid) key("allow_invalid", "allow_invalid");
  key("spawn", "spawn " + std::to_string(l.spawn_x) + " " + std::to_string(l.spawn_y) + " " +
                   std::to_string(l.spawn_angle));
  key("ceiling_color", "ceiling_color " + colour(l.ceiling_color));
  key("floor_color", "floor_color " + colour(l.floor_color));
  if (l.width != MAP_SIZE || commented("width")) key("width", "width " + std::to_string(l.width));
  if (l.height != MAP_SIZE || commented("height"))
    key("height", "height " + std::to_string(l.height));
  if (l.reserved != 0 || commented("reserved"))
    key("reserved", "reserved " + std::to_string(l.reserved));
  // The value 1 is written as the word autostart and others as numbers, so 2 gives "scene_flags
  // 2".
  const std::string flags = "scene_flags " + (l.scene_flags == 1 ? std::string("autostart")
                                                                 : std::to_string(l.scene_flags));
  const bool write_flags = l.scene_flags != 0 || commented("scene_flags");
  // A version without a scene gets the flags here among the header words; a version with one gets
  // them at the start of its scene part. The two tests exclude each other, so the statement is
  // written once.
  if (write_flags && !version_has_scene(v)) key("scene_flags", flags);
  // Count words of sections this version lacks: kept as stored, though never read.
  const struct {
    const char* word;
    bool absent;
    uint16_t value;
    // clang-format off
  } unused[] = {
      {"portal_count", !version_has_portals(v), l.unused_portal_count},
      {"scene_event_count", !version_has_scene(v), l.unused_scene_event_count},
      {"scene_text_count", !version_has_scene(v), l.unused_scene_text_count},
      {"light_count", !version_has_lights(v), l.unused_light_count},
  };
  // clang-format on
  for (const auto& u : unused) {
    // A stored 3 in a version without portals gives "portal_count 3". Zero is left out, as is the
    // count of a section the version does have.
    if (u.absent && u.value != 0) key(u.word, std::string(u.word) + " " + std::to_string(u.value));
  }

  out += "\n";
  put_comment(out, find_comment(c.keys, "map"), with_comments);
  out += "map\n";
  std::string tile_lines;
  // The rows must follow the map line with nothing between them, since read_level_source finds
  // them by counting from it.
  for (int row = 0; row < MAP_SIZE; ++row) {
    for (int col = 0; col < MAP_SIZE; ++col)
      out += tile_char(l.tiles[static_cast<size_t>(row * MAP_SIZE + col)]);
    const std::string& after = c.rows[static_cast<size_t>(row)];
    if (with_comments && !after.empty()) out += after_text(after);
    out += "\n";
  }
  for (int cell = 0; cell < MAP_CELLS; ++cell) {
    const uint8_t code = l.tiles[static_cast<size_t>(cell)];
    // Codes up to 15 are left to their row character; a larger one also needs a tile statement to
    // carry its number. Code 20 in column 3 of row 2 gives "tile 3 2 20". These lines come after
    // the rows, where the reader looks for them.
    if (code <= 15) continue;
    auto it = c.tile_lines.find(cell);
    put_line(out,
             "tile " + std::to_string(cell % MAP_SIZE) + " " + std::to_string(cell / MAP_SIZE) +
                 " " + std::to_string(code),
             it == c.tile_lines.end() ? nullptr : &it->second, with_comments);
  }

  // A blank line opens the entities, portals and scene parts just when they have something to
  // write, so an empty part leaves no gap.
  if (!l.entities.empty()) out += "\n";
  for (size_t i = 0; i < l.entities.size(); ++i)
    put_line(out, entity_line(l.entities[i], v), at_index(c.entities, i), with_comments);
  if (!l.portals.empty()) out += "\n";
  for (size_t i = 0; i < l.portals.size(); ++i)
    put_line(out, portal_line(l.portals[i]), at_index(c.portals, i), with_comments);
  const bool scene_part =
      (write_flags && version_has_scene(v)) || !l.texts.empty() || !l.events.empty();
  if (scene_part) out += "\n";
  if (write_flags && version_has_scene(v)) key("scene_flags", flags);
  for (size_t i = 0; i < l.texts.size(); ++i) {
    // A text is written with its index because events refer to texts by number.
    put_line(out, "text " + std::to_string(i) + " " + quote_bytes(l.texts[i].text, SCENE_TEXT_SIZE),
             at_index(c.texts, i), with_comments);
  }
  for (size_t i = 0; i < l.events.size(); ++i)
    put_line(out, event_line(l.events[i]), at_index(c.events, i), with_comments);

  if (version_has_lights(v)) {
    std::string lights;
    // key and put_line append to out, so out is exchanged for an empty string while this part is
    // written and exchanged back afterwards. Then lights holds the finished part, and the blank
    // line before it can depend on whether anything was written.
    std::swap(out, lights);
    for (const LightSettingLine& s : light_setting_lines(l.light_config)) {
      if (s.set || commented(s.word)) key(s.word, s.line);
    }
    for (size_t i = 0; i < l.lights.size(); ++i)
      put_line(out, light_line(l.lights[i]), at_index(c.lights, i), with_comments);
    for (const LightmapStatement& s : e.lightmap_statements)
      put_line(out, s.text, &s.comment, with_comments);
    std::swap(out, lights);
    if (!lights.empty()) out += "\n" + lights;
  }
  if (with_comments && !c.tail.empty()) {
    out += "\n";
    for (const std::string& line : c.tail) out += line + "\n";
  }
  return out;
}

// Decodes into a level of its own and copies it to out at the end, so a failed decode leaves out
// unchanged.
bool read_level_bytes(const std::vector<uint8_t>& bytes, EditLevel& out, std::string& error) {
  EditLevel e;
  if (!decode_level(bytes.data(), bytes.size(), e.level, error)) return false;
  for (int row = 0; row < MAP_SIZE; ++row) {
    // Stored without leading blanks, so after_text puts two before it when the row is written: row
    // 5 ends in "  # 5".
    e.comments.rows[static_cast<size_t>(row)] = "# " + std::to_string(row);
  }
  if (version_has_lights(e.level.version))
    e.lightmap_statements = lightmap_statements_of(e.level.lightmap);
  fit_comments(e);
  out = e;
  return true;
}

bool is_level_file_name(const std::string& path) {
  // Without this test size() - 4 would wrap for a shorter name and substr would throw.
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // Lowers ASCII letters by hand, independent of the locale: 'D' is 0x44 and becomes 0x64.
  for (char& ch : ext) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 0x20 : ch);
  return ext == ".dat";
}

bool open_level(const std::string& path, EditLevel& out, std::string& error) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  constexpr size_t LARGEST_SOURCE = 64u << 20;
  if (!read_file_bytes(path, LARGEST_SOURCE, bytes, size, error)) return false;
  // The limit is 64 * 1048576 = 67108864 bytes. The file's own size comes back in size, and a
  // larger file is refused instead of being parsed from part of its bytes.
  if (size > LARGEST_SOURCE) {
    error = path + ": too large for a level";
    return false;
  }
  if (is_level_file_name(path)) {
    if (!read_level_bytes(bytes, out, error)) {
      // The decoder is not given the path, so it is added here. The source parser below receives
      // the path and puts it in its own messages.
      error = path + ": " + error;
      return false;
    }
    return true;
  }
  return read_level_source(std::string(bytes.begin(), bytes.end()), path, out, error);
}

// Judges the encoded bytes, the same encoding that save_level writes to a level file.
std::string loader_verdict(const EditLevel& level) {
  return loader_refusal(encode_level(level.level));
}

// The verdict is worked out before anything is written. For a level file a refusal is final,
// whatever allow_invalid says; for a source either the argument or the level's own flag lets it
// through.
bool save_level(const std::string& path, const EditLevel& level, bool allow_invalid,
                std::string& error) {
  const std::string verdict = loader_verdict(level);
  if (is_level_file_name(path)) {
    if (!verdict.empty()) {
      error = path + ": not written, the loader refuses this level: " + verdict;
      return false;
    }
    const std::vector<uint8_t> bytes = encode_level(level.level);
    return write_file_bytes(path, std::string(bytes.begin(), bytes.end()), error);
  }
  // The statement is added to a copy, so saving does not change the caller's level. A flag the
  // level already has stays in the file even when the loader now accepts it.
  EditLevel copy = level;
  if (!verdict.empty()) {
    if (!allow_invalid && !level.allow_invalid) {
      error = path + ": not written, the loader refuses this level: " + verdict +
              " (save it with allow_invalid to keep it anyway)";
      return false;
    }
    copy.allow_invalid = true;
  }
  return write_file_bytes(path, write_level_source(copy), error);
}
