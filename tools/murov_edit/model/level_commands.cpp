// Commands on an editor level. Statements are applied through murov-level's own parser,
// so that a command means exactly what its line means in a source: a record, a tile or a
// Lightmap statement is parsed in a small source of the level's version and taken over;
// a header or light setting replaces its line in the level's whole source, which is then
// parsed again (a change of version converts what the version stores differently).
#include "murov_edit/model/level_commands.h"

#include <algorithm>
#include <cstring>

#include "murov_edit/model/level_source_file.h"
#include "murov_level/level_text.h"
#include "murov_level/level_text_lines.h"
#include "murov_level/level_text_tokens.h"
#include "murov_level/level_words.h"

namespace {

// Applies one line of text to a level. apply_level_command splits off the comment, cuts the rest
// into tokens and picks a verb or a statement by the first word. A statement, or a record
// rewritten by set or move, is parsed as a line of source and the result copied into the level;
// rect, fill, delete and reorder work on the tables directly. Refusals arrive as false or as a
// SourceError, and both end in putting back the copy made at the start. Comment tables run
// parallel to record tables, so the two are changed together.
constexpr const char* SNIPPET_NAME = "edit";
constexpr int SNIPPET_LINE = 36;  // where the statement stands in the small source

// "edit:36: what" or "edit: what" to "what".
std::string strip_place(const std::string& error) {
  size_t i = std::strlen(SNIPPET_NAME);
  if (error.compare(0, i, SNIPPET_NAME) != 0) return error;
  if (i < error.size() && error[i] == ':') ++i;
  while (i < error.size() && error[i] >= '0' && error[i] <= '9') ++i;
  if (i < error.size() && error[i] == ':') ++i;
  if (i < error.size() && error[i] == ' ') ++i;
  return error.substr(i);
}

// The statement in an otherwise empty source of the given version.
bool parse_snippet(uint32_t version, const std::string& statement, LevelSource& out,
                   std::string& error) {
  // The spawn line stands aside for a spawn statement, on the same line number.
  const bool spawn = statement.rfind("spawn", 0) == 0;
  std::string text =
      "version " + std::to_string(version) + (spawn ? "\n\nmap\n" : "\nspawn 0 0 0\nmap\n");
  for (int row = 0; row < MAP_SIZE; ++row) text += "................................\n";
  text += statement + "\n";
  if (parse_level_text(text, SNIPPET_NAME, 0, out, error)) return true;
  // The place is cut off because a line number in the small source would mean nothing to whoever
  // typed the command.
  error = strip_place(error);
  return false;
}

// The statement's words and its comment, split at the first '#' outside a string.
void split_comment(const std::string& line, std::string& words, std::string& comment) {
  const size_t i = comment_start(line);
  if (i == std::string::npos) {
    words = trim_blanks(line);
    comment.clear();
    return;
  }
  // The comment keeps the blanks before it, as a source line would.
  words = trim_blanks(line.substr(0, i));
  // For "tile 1 2 3  # wall" the last character before the # that is no blank is the 3, so the
  // comment becomes "  # wall" with both blanks. With nothing but blanks before the #, the comment
  // starts at the # itself.
  const size_t end = line.find_last_not_of(" \t", i == 0 ? 0 : i - 1);
  comment = line.substr(end == std::string::npos || i == 0 ? i : end + 1);
}

bool is_setting_word(const std::string& w) {
  // clang-format off
  static const char* const words[] = {
      "version",          "spawn",         "ceiling_color",     "floor_color",
      "scene_flags",      "width",         "height",            "reserved",
      "entity_count",     "portal_count",  "scene_event_count", "scene_text_count",
      "light_count",      "allow_invalid", "light_mode",        "ambient_level",
      "flashlight_on",    "flashlight_range", "flashlight_intensity", "flashlight_cone",
      "light_marker",     "light_reserved"};
  for (const char* s : words) {
    if (w == s) return true;
  }
  // clang-format on
  return false;
}

bool is_verb(const std::string& w) {
  return w == "rect" || w == "fill" || w == "delete" || w == "move" || w == "set" || w == "reorder";
}

// A header or light setting: the level's own source with this statement in place of the
// word's line, parsed whole.
bool apply_setting(EditLevel& e, const std::string& word, const std::string& statement,
                   const std::string& comment, std::string& error) {
  const std::string text = write_level_source(e, false);
  std::string kept;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    // Without a blank in the line, substr takes it whole, so a word standing alone, such as
    // allow_invalid, is compared too.
    const size_t space = line.find(' ');
    if (line.substr(0, space) != word) kept += line + "\n";
    start = end + 1;
  }
  // The old line of the word is gone by now, so the new statement can stand at the end without
  // meeting a second one. The level is replaced only after the whole text has parsed.
  kept += statement + "\n";
  LevelSource source;
  if (!parse_level_text(kept, SNIPPET_NAME, 0, source, error)) {
    error = strip_place(error);
    return false;
  }
  // The level's comments and its log of Lightmap statements are not taken from the parsed source;
  // they stay as they are.
  e.level = source.level;
  e.allow_invalid = source.allow_invalid;
  // Without a new comment, the earlier one of this word stays.
  if (!comment.empty()) e.comments.keys[word].after = comment;
  return true;
}

template <typename T>
void take_record(std::vector<T>& table, std::vector<Comment>& comments, const T& record,
                 const std::string& comment) {
  table.push_back(record);
  // Cuts or pads the comments to the length the table had before this record, so the new comment
  // gets the record's own index.
  comments.resize(table.size() - 1);
  comments.push_back(Comment{{}, comment});
}

// A setting that only stores its own value: parsed in a small source of the level's
// version and its field copied over. The version (which converts other records) and the
// counts (checked against the records) go through the whole source instead.
bool is_plain_setting(const std::string& word) {
  // The _count test covers the five count settings, from entity_count to light_count.
  return word != "version" && word.find("_count") == std::string::npos;
}

bool apply_plain_setting(EditLevel& e, const std::string& word, const std::string& words,
                         const std::string& comment, std::string& error) {
  LevelSource s;
  if (!parse_snippet(e.level.version, words, s, error)) return false;
  LevelData& l = e.level;
  const LevelData& n = s.level;
  // Pairs each light setting's word with the member it fills. The small source says nothing of the
  // other settings, so copying more than the named field would overwrite values the level already
  // has.
  const struct {
    const char* word;
    uint32_t LightConfig::*field;
  } lights[] = {{"light_mode", &LightConfig::light_mode},
                {"ambient_level", &LightConfig::ambient_level},
                {"flashlight_on", &LightConfig::flashlight_on},
                {"flashlight_range", &LightConfig::flashlight_range},
                {"flashlight_intensity", &LightConfig::flashlight_intensity},
                {"flashlight_cone", &LightConfig::flashlight_cone},
                {"light_marker", &LightConfig::marker},
                {"light_reserved", &LightConfig::reserved}};
  for (const auto& f : lights) {
    if (word == f.word) l.light_config.*f.field = n.light_config.*f.field;
  }
  if (word == "spawn") {
    l.spawn_x = n.spawn_x;
    l.spawn_y = n.spawn_y;
    l.spawn_angle = n.spawn_angle;
  } else if (word == "ceiling_color") {
    l.ceiling_color = n.ceiling_color;
  } else if (word == "floor_color") {
    l.floor_color = n.floor_color;
  } else if (word == "scene_flags") {
    l.scene_flags = n.scene_flags;
  } else if (word == "width") {
    l.width = n.width;
  } else if (word == "height") {
    l.height = n.height;
  } else if (word == "reserved") {
    l.reserved = n.reserved;
  } else if (word == "allow_invalid") {
    e.allow_invalid = true;
  }
  if (!comment.empty()) e.comments.keys[word].after = comment;
  return true;
}

bool apply_statement(EditLevel& e, const std::vector<Token>& t, const std::string& words,
                     const std::string& comment, std::string& error) {
  const std::string& word = t[0].text;
  if (is_setting_word(word)) {
    return is_plain_setting(word) ? apply_plain_setting(e, word, words, comment, error)
                                  : apply_setting(e, word, words, comment, error);
  }
  LevelData& l = e.level;
  LevelSource s;
  if (word == "text") {
    // The index says where: the next one adds a text, an earlier one replaces it.
    if (t.size() != 3 || !t[2].quoted) {
      error = "usage: text INDEX \"...\"";
      return false;
    }
    const uint32_t index = parse_number(t[1], 0, "text index", Width::U32);
    // With 3 texts, index 3 adds one, 1 replaces the second and 4 is refused, so the table has no
    // gaps.
    if (index > l.texts.size()) {
      error = "text " + std::to_string(index) + " out of order: the next text is " +
              std::to_string(l.texts.size());
      return false;
    }
    // The small source holds no earlier text, so the statement is parsed there as text 0; the part
    // from the first quote on is passed as typed, escapes included.
    if (!parse_snippet(l.version, "text 0 " + words.substr(words.find('"')), s, error))
      return false;
    if (index < l.texts.size()) {
      l.texts[index] = s.level.texts[0];
      if (!comment.empty()) e.comments.texts[index].after = comment;
    } else {
      take_record(l.texts, e.comments.texts, s.level.texts[0], comment);
    }
    return true;
  }
  // The parse comes before the table is chosen, so a malformed record changes nothing. The small
  // source holds the one record of the statement, hence the index 0 below.
  if (!parse_snippet(l.version, words, s, error)) return false;
  if (word == "entity") {
    take_record(l.entities, e.comments.entities, s.level.entities[0], comment);
  } else if (word == "portal") {
    take_record(l.portals, e.comments.portals, s.level.portals[0], comment);
  } else if (word == "event") {
    take_record(l.events, e.comments.events, s.level.events[0], comment);
  } else if (word == "light") {
    take_record(l.lights, e.comments.lights, s.level.lights[0], comment);
  } else if (word == "tile") {
    for (size_t cell = 0; cell < MAP_CELLS; ++cell) {
      // The small source describes a whole map; a cell is taken over only if its recorded line is
      // the statement's, and the background cells leave the level alone.
      if (s.lines.tiles[cell] != SNIPPET_LINE) continue;
      l.tiles[cell] = s.level.tiles[cell];
      if (!comment.empty()) e.comments.tile_lines[static_cast<int>(cell)].after = comment;
    }
  } else if (word.rfind("lightmap_", 0) == 0) {
    for (size_t cell = 0; cell < MAP_CELLS; ++cell) {
      if (s.lines.lightmap[cell] == SNIPPET_LINE) l.lightmap[cell] = s.level.lightmap[cell];
    }
    // A cell painted again makes its earlier uncommented cell statements dead: dropped, so
    // that a brush going over and over a cell does not grow the source.
    if (word == "lightmap_cell") {
      // The text up to the last blank names the cell without its colour: lightmap_cell 3 4
      // 0x112233 gives lightmap_cell 3 4. Earlier statements are compared with it as text, and
      // those with a comment are kept.
      const std::string cell = words.substr(0, words.find_last_of(" \t"));
      auto& log = e.lightmap_statements;
      log.erase(std::remove_if(log.begin(), log.end(),
                               [&](const LightmapStatement& st) {
                                 return st.comment.empty() &&
                                        st.text.substr(0, st.text.find_last_of(" \t")) == cell;
                               }),
                log.end());
    }
    // Logged as written once the colours are stored, so the log keeps the order of painting.
    e.lightmap_statements.push_back({words, Comment{{}, comment}});
  } else {
    error = "unknown statement '" + word + "'";
    return false;
  }
  return true;
}

// --- Verbs ---------------------------------------------------------------------------

struct RecordName {
  const char* word;
  RecordKind kind;
};
constexpr RecordName RECORD_NAMES[] = {{"entity", RecordKind::ENTITY},
                                       {"portal", RecordKind::PORTAL},
                                       {"light", RecordKind::LIGHT},
                                       {"event", RecordKind::EVENT},
                                       {"text", RecordKind::TEXT}};

size_t record_count(const LevelData& l, RecordKind k) {
  switch (k) {
    case RecordKind::ENTITY:
      return l.entities.size();
    case RecordKind::PORTAL:
      return l.portals.size();
    case RecordKind::LIGHT:
      return l.lights.size();
    case RecordKind::EVENT:
      return l.events.size();
    case RecordKind::TEXT:
      return l.texts.size();
  }
  return 0;
}

bool record_kind(const Token& token, const char* allowed, RecordKind& kind, std::string& error) {
  for (const RecordName& r : RECORD_NAMES) {
    // allowed serves both as the list to test and as the text of the message. The token has to
    // equal a known word first, so a fragment such as "ent" does not get through the strstr.
    if (!token.quoted && token.text == r.word && std::strstr(allowed, r.word) != nullptr) {
      kind = r.kind;
      return true;
    }
  }
  error = "'" + token.text + "' is none of " + allowed;
  return false;
}

// A record index below the table's size.
size_t record_index(const LevelData& l, RecordKind kind, const Token& token, const char* word) {
  const uint32_t i = parse_number(token, 0, std::string(word) + " index", Width::U32);
  const size_t n = record_count(l, kind);
  // An empty table refuses index 0 as well. fail leaves by an exception that apply_level_command
  // catches, so callers use the result without a test.
  if (i >= n) {
    fail(0, std::string("no ") + word + " " + std::to_string(i) + " (the level has " +
                std::to_string(n) + ")");
  }
  return i;
}

uint32_t cell_number(const Token& token, const char* what) {
  const uint32_t v = parse_number(token, 0, what, Width::U32);
  if (v >= MAP_SIZE) fail(0, std::string(what) + " " + token.text + " is outside 0..31");
  return v;
}

// n counts the verb itself: rect with its five arguments expects 6.
void expect(const std::vector<Token>& t, size_t n, const char* usage) {
  if (t.size() != n) fail(0, std::string("usage: ") + usage);
}

void rect(EditLevel& e, const std::vector<Token>& t) {
  expect(t, 6, "rect COLUMN0 ROW0 COLUMN1 ROW1 CODE");
  const uint32_t c0 = cell_number(t[1], "column"), r0 = cell_number(t[2], "row");
  const uint32_t c1 = cell_number(t[3], "column"), r1 = cell_number(t[4], "row");
  const uint8_t code = static_cast<uint8_t>(parse_number(t[5], 0, "tile code", Width::U8));
  // The corners may come in either order and both are included: columns 5 and 2 paint 2 to 5. The
  // arguments have been read by now, so a bad tile code leaves no half-painted area.
  for (uint32_t row = std::min(r0, r1); row <= std::max(r0, r1); ++row) {
    for (uint32_t col = std::min(c0, c1); col <= std::max(c0, c1); ++col) {
      e.level.tiles[row * MAP_SIZE + col] = code;
    }
  }
}

void fill(EditLevel& e, const std::vector<Token>& t) {
  expect(t, 4, "fill COLUMN ROW CODE");
  const uint32_t col = cell_number(t[1], "column"), row = cell_number(t[2], "row");
  const uint8_t code = static_cast<uint8_t>(parse_number(t[3], 0, "tile code", Width::U8));
  auto& tiles = e.level.tiles;
  const uint8_t old = tiles[row * MAP_SIZE + col];
  if (old == code) return;
  // The area is worked out in full before a tile is written, because the test reads the same tiles
  // that the loop below changes.
  const std::vector<bool> area =
      connected_cells(row * MAP_SIZE + col, [&](uint32_t cell) { return tiles[cell] == old; });
  for (size_t cell = 0; cell < MAP_CELLS; ++cell) {
    if (area[cell]) tiles[cell] = code;
  }
}

// Events that name a text or a portal by index follow a deletion: later indexes move
// down by one; the deleted one is left as it is for the checks to name.
void renumber_events(LevelData& l, RecordKind deleted, int32_t index) {
  // After portal 2 goes, an event naming portal 5 names 4, and one naming portal 1 keeps it.
  // Deleting an entity, a light or an event alters no reference here.
  for (SceneEvent& ev : l.events) {
    const bool names_text =
        ev.type == SCENE_SHOW_SUBTITLE || (ev.type == SCENE_PLAY_SOUND && ev.arg1 != -1);
    const bool names_portal = ev.type == SCENE_ENTER_PORTAL;
    if (((deleted == RecordKind::TEXT && names_text) ||
         (deleted == RecordKind::PORTAL && names_portal)) &&
        ev.arg1 > index) {
      ev.arg1 -= 1;
    }
  }
}

// The comment table may be shorter than the records, so its entry is erased only if there is one.
template <typename T>
void erase_at(std::vector<T>& table, std::vector<Comment>& comments, size_t i) {
  table.erase(table.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < comments.size()) comments.erase(comments.begin() + static_cast<std::ptrdiff_t>(i));
}

void delete_record(EditLevel& e, const std::vector<Token>& t) {
  expect(t, 3, "delete entity|portal|light|event|text INDEX");
  RecordKind kind;
  std::string error;
  if (!record_kind(t[1], "entity, portal, light, event, text", kind, error)) fail(0, error);
  LevelData& l = e.level;
  LevelComments& c = e.comments;
  const size_t i = record_index(l, kind, t[2], t[1].text.c_str());
  switch (kind) {
    case RecordKind::ENTITY:
      erase_at(l.entities, c.entities, i);
      break;
    case RecordKind::PORTAL:
      erase_at(l.portals, c.portals, i);
      break;
    case RecordKind::LIGHT:
      erase_at(l.lights, c.lights, i);
      break;
    case RecordKind::EVENT:
      erase_at(l.events, c.events, i);
      break;
    case RecordKind::TEXT:
      erase_at(l.texts, c.texts, i);
      break;
  }
  renumber_events(l, kind, static_cast<int32_t>(i));
}

// A record line as key and values, in order.
struct LineField {
  std::string key;
  std::vector<std::string> values;
};

// The number beside a key says how many words follow it, as the two of cell. Kinds other than
// entity and portal get the light table, so this serves just the three kinds that set_line_field
// handles.
const std::vector<KeySpec>& record_specs(RecordKind kind) {
  // clang-format off
  static const std::vector<KeySpec> entity = {
      {"x", 1},      {"y", 1},          {"cell", 2},   {"texture", 1},     {"scale", 1},
      {"kind", 1},   {"health", 1},     {"speed", 1},  {"sight_cells", 1}, {"behaviour", 1},
      {"distance2", 1}, {"x_fraction", 1}, {"y_fraction", 1}};
  static const std::vector<KeySpec> portal = {{"cell", 2}, {"level_name", 1}, {"dest", 2},
                                              {"dest_angle", 1}, {"fade", 1}, {"spare", 1}};
  static const std::vector<KeySpec> light = {
      {"x", 1},     {"y", 1},     {"cell", 2},  {"radius", 1}, {"intensity", 1},
      {"current_intensity", 1},   {"type", 1},  {"flags", 1},  {"color", 1},
      {"decay", 1}, {"reserved", 1}};
  return kind == RecordKind::ENTITY ? entity : kind == RecordKind::PORTAL ? portal : light;
}

// Splits a record line of dump's making ("entity cell 4 14 texture 10") into its fields;
// quoted values keep their quotes, as written.
std::vector<LineField> line_fields(const std::string& line, RecordKind kind) {
  std::vector<std::string> words;
  // Starts at the first blank to pass over the record's own word; a line without a blank gives no
  // fields.
  size_t i = line.find(' ');
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    size_t end = i;
    // A backslash skips two characters, so an escaped quote does not end the value, and a blank
    // inside the quotes does not split it.
    if (line[i] == '"') {
      ++end;
      while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
      ++end;
    } else {
      while (end < line.size() && line[end] != ' ') ++end;
    }
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  // clang-format on
  std::vector<LineField> fields;
  for (size_t w = 0; w < words.size();) {
    // A key that the table does not know is taken to have one value, which keeps the walk going.
    int n = 1;
    for (const KeySpec& s : record_specs(kind)) {
      if (words[w] == s.name) n = s.values;
    }
    LineField f{words[w], {}};
    for (int k = 1; k <= n && w + static_cast<size_t>(k) < words.size(); ++k)
      f.values.push_back(words[w + static_cast<size_t>(k)]);
    fields.push_back(f);
    // For cell 4 14 texture 10 the first key takes two values, so the walk goes from word 0 to
    // word 3, where texture stands.
    w += 1 + static_cast<size_t>(n);
  }
  return fields;
}

void drop(std::vector<LineField>& fields, const std::string& key) {
  fields.erase(std::remove_if(fields.begin(), fields.end(),
                              [&](const LineField& f) { return f.key == key; }),
               fields.end());
}

// Changes the field where it stands or adds it at the end, so a key is not doubled and the others
// keep their order.
void put_field(std::vector<LineField>& fields, const std::string& key,
               const std::vector<std::string>& values) {
  for (LineField& f : fields) {
    if (f.key == key) {
      f.values = values;
      return;
    }
  }
  fields.push_back({key, values});
}

// Sets one field of an entity, portal or light line the way a source would write it:
// x or y replace a cell (the other coordinate kept), a cell replaces x and y, behaviour
// and the four named behaviour bytes replace each other.
std::string set_line_field(const std::string& line, RecordKind kind, const std::string& key,
                           const std::vector<std::string>& values) {
  std::vector<LineField> fields = line_fields(line, kind);
  // Stays 0 for an unknown key, which is why 0 can mean unknown below: the keys in the tables take
  // one or two values.
  int expected = 0;
  for (const KeySpec& s : record_specs(kind)) {
    if (key == s.name) expected = s.values;
  }
  const char* record = kind == RecordKind::ENTITY   ? "entity"
                       : kind == RecordKind::PORTAL ? "portal"
                                                    : "light";
  if (expected == 0) {
    std::string known;
    for (const KeySpec& s : record_specs(kind))
      known += std::string(known.empty() ? "" : ", ") + s.name;
    fail(0, std::string(record) + ": unknown field '" + key + "' (fields: " + known + ")");
  }
  if (values.size() != static_cast<size_t>(expected)) {
    fail(0, std::string(record) + ": " + key + " needs " + std::to_string(expected) + " value" +
                (expected == 1 ? "" : "s"));
  }
  if (kind != RecordKind::PORTAL && (key == "x" || key == "y")) {
    int cell[2] = {-1, -1};
    for (const LineField& f : fields) {
      if (f.key == "cell") cell[0] = std::stoi(f.values[0]), cell[1] = std::stoi(f.values[1]);
    }
    // A cell stands for its middle. Setting x on a record at cell 4 14 first writes both middles;
    // put_field further down then replaces x with the given value, and y stays 14 * CELL_SIZE +
    // CELL_SIZE / 2.
    if (cell[0] >= 0) {
      drop(fields, "cell");
      put_field(fields, "x", {std::to_string(cell[0] * CELL_SIZE + CELL_SIZE / 2)});
      put_field(fields, "y", {std::to_string(cell[1] * CELL_SIZE + CELL_SIZE / 2)});
    }
  } else if (kind != RecordKind::PORTAL && key == "cell") {
    // The two ways of giving a place must not stand in one line, so the old pair goes before the
    // cell is put in.
    drop(fields, "x");
    drop(fields, "y");
  }
  if (kind == RecordKind::ENTITY) {
    if (key == "behaviour") {
      for (const char* k : {"kind", "health", "speed", "sight_cells"}) drop(fields, k);
    } else if (key == "kind" || key == "health" || key == "speed" || key == "sight_cells") {
      drop(fields, "behaviour");
    }
  }
  put_field(fields, key, values);
  std::string out = record;
  for (const LineField& f : fields) {
    out += " " + f.key;
    for (const std::string& v : f.values) out += " " + v;
  }
  return out;
}

// An event as raw words after a field changed; the named words of its type are accepted
// as the argument they stand for, and loop as the flag.
std::string set_event_field(const SceneEvent& ev, const std::string& key,
                            const std::vector<Token>& values) {
  if (values.size() != 1) fail(0, "event: " + key + " needs 1 value");
  const Token& v = values[0];
  // Everything starts from the event as it is, so the line built below carries the unchanged
  // fields along.
  uint32_t time = ev.time, type = ev.type, flags = ev.flags;
  // Slot 0 is unused, so the argument numbers 1 to 3 index the array directly.
  uint32_t args[4] = {0, static_cast<uint32_t>(ev.arg1), static_cast<uint32_t>(ev.arg2),
                      static_cast<uint32_t>(ev.arg3)};
  bool known = true;
  if (key == "time") {
    time = parse_number(v, 0, "event time", Width::U16);
  } else if (key == "type") {
    type = parse_named(v, 0, "event type", SCENE_EVENT_NAMES, Width::U8);
  } else if (key == "flags") {
    flags = parse_number(v, 0, "flags", Width::U8);
  } else if (key == "loop" && ev.type == SCENE_PLAY_SOUND) {
    flags = parse_number(v, 0, "loop", Width::U8);
  } else if (key == "arg1" || key == "arg2" || key == "arg3") {
    args[key[3] - '0'] = parse_number(v, 0, key, Width::WORD);
  } else {
    known = false;
    // The names are those of the event's present type, and the list ends at an entry with a null
    // name.
    for (const EventArgName* a = event_arg_names(ev.type); a->name != nullptr; ++a) {
      if (key == a->name) {
        args[a->arg] = parse_number(v, 0, key, Width::WORD);
        known = true;
      }
    }
  }
  if (!known) {
    std::string names = "time, type, flags, arg1, arg2, arg3";
    for (const EventArgName* a = event_arg_names(ev.type); a->name != nullptr; ++a)
      names += std::string(", ") + a->name;
    if (ev.type == SCENE_PLAY_SOUND) names += ", loop";
    fail(0, "event: unknown field '" + key + "' (fields: " + names + ")");
  }
  std::string line = "event " + std::to_string(time) + " " + std::to_string(type);
  for (int a = 1; a <= 3; ++a) {
    // A zero argument is left out and the others are printed as signed: time 60, type 3 and
    // arguments 0, -1, 0 without flags give "event 60 3 arg2 -1".
    if (args[a] != 0)
      line += " arg" + std::to_string(a) + " " + std::to_string(static_cast<int32_t>(args[a]));
  }
  if (flags != 0) line += " flags " + std::to_string(flags);
  return line;
}

// The tokens after the first n as the words they were written as.
std::vector<std::string> raw_values(const std::vector<Token>& t, size_t first) {
  std::vector<std::string> out;
  for (size_t i = first; i < t.size(); ++i) {
    // Tokens hold their text without the quotes, so a quoted one is quoted again; otherwise a
    // blank inside it would split it in the rebuilt line.
    out.push_back(t[i].quoted ? quote_bytes(t[i].text.data(), t[i].text.size()) : t[i].text);
  }
  return out;
}

void set_record(EditLevel& e, const std::vector<Token>& t, const std::string& words) {
  // Four words are enough for a text. For the other records the value is the fifth, and a missing
  // one is refused later by the count of values.
  if (t.size() < 4) fail(0, "usage: set entity|portal|light|event|text INDEX FIELD VALUE");
  RecordKind kind;
  std::string error;
  if (!record_kind(t[1], "entity, portal, light, event, text", kind, error)) fail(0, error);
  LevelData& l = e.level;
  const size_t i = record_index(l, kind, t[2], t[1].text.c_str());
  // A text has no field names, so it is handled apart: the quoted part is parsed as text 0 of a
  // small source, and the text's comment is left alone.
  if (kind == RecordKind::TEXT) {
    expect(t, 4, "set text INDEX \"...\"");
    const size_t quote = words.find('"');
    if (quote == std::string::npos || !t[3].quoted) fail(0, "usage: set text INDEX \"...\"");
    LevelSource s;
    if (!parse_snippet(l.version, "text 0 " + words.substr(quote), s, error)) fail(0, error);
    l.texts[i] = s.level.texts[0];
    return;
  }
  const std::string key = t[3].text;
  const std::vector<Token> value_tokens(t.begin() + 4, t.end());
  std::string line;
  // The record is printed as its source line, one field is changed in it and the line is parsed
  // again, so values are checked as they are in a level's source. A TEXT has returned above.
  switch (kind) {
    case RecordKind::ENTITY:
      line = set_line_field(entity_line(l.entities[i], l.version), kind, key, raw_values(t, 4));
      break;
    case RecordKind::PORTAL:
      line = set_line_field(portal_line(l.portals[i]), kind, key, raw_values(t, 4));
      break;
    case RecordKind::LIGHT:
      line = set_line_field(light_line(l.lights[i]), kind, key, raw_values(t, 4));
      break;
    case RecordKind::EVENT:
      line = set_event_field(l.events[i], key, value_tokens);
      break;
    case RecordKind::TEXT:
      break;
  }
  LevelSource s;
  // The level is still untouched here; the record is replaced only once its new line has parsed.
  if (!parse_snippet(l.version, line, s, error)) fail(0, error);
  switch (kind) {
    case RecordKind::ENTITY:
      l.entities[i] = s.level.entities[0];
      break;
    case RecordKind::PORTAL:
      l.portals[i] = s.level.portals[0];
      break;
    case RecordKind::LIGHT:
      l.lights[i] = s.level.lights[0];
      break;
    case RecordKind::EVENT:
      l.events[i] = s.level.events[0];
      break;
    case RecordKind::TEXT:
      break;
  }
}

void move_record(EditLevel& e, const std::vector<Token>& t) {
  expect(t, 5, "move entity|light INDEX X Y");
  RecordKind kind;
  std::string error;
  if (!record_kind(t[1], "entity, light", kind, error)) fail(0, error);
  LevelData& l = e.level;
  const size_t i = record_index(l, kind, t[2], t[1].text.c_str());
  const std::string& x = t[3].text;
  const std::string& y = t[4].text;
  std::string line =
      kind == RecordKind::ENTITY ? entity_line(l.entities[i], l.version) : light_line(l.lights[i]);
  // The first call turns a cell into x and y and sets x; the second then finds no cell and changes
  // y alone. Both work on a string, so a refusal at either leaves the record as it was.
  line = set_line_field(line, kind, "x", {x});
  line = set_line_field(line, kind, "y", {y});
  LevelSource s;
  if (!parse_snippet(l.version, line, s, error)) fail(0, error);
  if (kind == RecordKind::ENTITY) {
    l.entities[i] = s.level.entities[0];
  } else {
    l.lights[i] = s.level.lights[0];
  }
}

void reorder(EditLevel& e, const std::vector<Token>& t) {
  expect(t, 4, "reorder event INDEX NEW_INDEX");
  RecordKind kind;
  std::string error;
  if (!record_kind(t[1], "event", kind, error)) fail(0, error);
  LevelData& l = e.level;
  const size_t from = record_index(l, kind, t[2], "event");
  const size_t to = record_index(l, kind, t[3], "event");
  const SceneEvent ev = l.events[from];
  // Counts on fit_comments, run by apply_level_command, for a comment at each event's index.
  const Comment c = e.comments.events[from];
  l.events.erase(l.events.begin() + static_cast<std::ptrdiff_t>(from));
  e.comments.events.erase(e.comments.events.begin() + static_cast<std::ptrdiff_t>(from));
  // to is the index after the removal: moving event 0 of A B C D to 2 leaves B C D, then gives B C
  // A D. The last index inserts at the end.
  l.events.insert(l.events.begin() + static_cast<std::ptrdiff_t>(to), ev);
  e.comments.events.insert(e.comments.events.begin() + static_cast<std::ptrdiff_t>(to), c);
}

}  // namespace

// Looks at the first word alone: true says that the line is one for apply_level_command, not that
// it will be accepted.
bool is_level_command(const std::string& line) {
  std::string words, comment;
  split_comment(line, words, comment);
  const std::string word = words.substr(0, words.find_first_of(" \t"));
  return is_verb(word) || is_setting_word(word) || word == "tile" || word == "entity" ||
         word == "portal" || word == "text" || word == "event" || word == "light" ||
         word.rfind("lightmap_", 0) == 0;
}

bool apply_level_command(EditLevel& e, const std::string& line, std::string& error) {
  std::string words, comment;
  split_comment(line, words, comment);
  // Taken before fit_comments, so a refused command undoes the fitting as well. The price is a
  // copy of the whole level for each command, including each deletion that clear_cells makes.
  EditLevel before = e;
  fit_comments(e);
  try {
    const std::vector<Token> t = tokenize(words, 0);
    // The test for no tokens comes first, as a line holding just a comment leaves no word to look
    // at.
    if (t.empty() || t[0].quoted) fail(0, "a command starts with a word");
    const std::string& word = t[0].text;
    // The verbs are not given the comment, so one written after a verb is dropped. A statement
    // passes its comment on to the record or setting it touches.
    if (word == "rect") {
      rect(e, t);
    } else if (word == "fill") {
      fill(e, t);
    } else if (word == "delete") {
      delete_record(e, t);
    } else if (word == "move") {
      move_record(e, t);
    } else if (word == "set") {
      set_record(e, t, words);
    } else if (word == "reorder") {
      reorder(e, t);
    } else if (!apply_statement(e, t, words, comment, error)) {
      e = std::move(before);
      return false;
    }
  } catch (const SourceError& err) {
    // Verbs and number parsing refuse by throwing; e may have been changed by then, so it is given
    // up for the copy.
    error = err.what;
    e = std::move(before);
    return false;
  }
  return true;
}
