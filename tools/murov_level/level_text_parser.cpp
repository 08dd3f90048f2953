// Parses level text into a LevelData: one statement per line, the map as 32 lines of 32
// characters, records in the order of their lines. Checks only what the text itself can
// get wrong (words, number ranges, field sizes, what the version can hold); the level's
// rules are the loader's, which the tool runs on the result.
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "level/entity_kinds.h"
#include "murov_level/level_text.h"
#include "murov_level/level_text_tokens.h"
#include "murov_level/level_words.h"

namespace {

// An entity position before the version is known: version 1 stores it as Fixed16.
struct PendingPosition {
  // Held in 64 bits so that the range test can wait for finish, where the version decides between
  // the limits of Fixed16 and those of a 32-bit word.
  int64_t x, y;
  uint32_t x_fraction, y_fraction;
  int line;
  // Remembers that a fraction was given at all: even x_fraction 0 is refused from version 2 on.
  bool has_fraction;
};

// What cannot be settled while reading, since `version` may stand on any line, even after the
// records, and an override may replace it. Parser::finish works through it once the last line is
// read.
struct Pending {
  std::optional<std::pair<uint32_t, int>> version;
  std::map<std::string, std::pair<uint32_t, int>> counts;  // count statements
  std::vector<PendingPosition> positions;
  // Line of the first statement that needs each section, 0 for none. finish blames that line when
  // the version turns out to lack the section.
  int first_portal = 0, first_scene = 0, first_light = 0;
  bool has_map = false, has_spawn = false;
  // A '?' in the map sets wanted and a tile line sets set. A cell that is wanted but not set fails
  // in finish.
  std::array<bool, MAP_CELLS> raw_tile_wanted = {}, raw_tile_set = {};
};

// Reads a source in one pass, writing straight into the LevelSource it was given, then settles in
// finish whatever depends on the version or on the whole text. An error leaves through a
// SourceError, which parse_level_text catches, so the source may be half filled by then.
class Parser {
 public:
  // The three members are references into the caller's source, which must outlive the parser.
  explicit Parser(LevelSource& source) : src_(source), level_(source.level), lines_(source.lines) {}

  // Handles `map` itself and passes every other line to statement, because the map is the one
  // statement that spans several lines. finish must run last, as it needs all records and counts.
  void parse(const std::string& text, uint32_t version_override) {
    const std::vector<std::string> raw = split_source_lines(text);
    for (size_t i = 0; i < raw.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      const std::vector<Token> tokens = tokenize(raw[i], number);
      // Lines without tokens are skipped but still counted, so line numbers in errors match the
      // file.
      if (tokens.empty()) continue;
      if (!tokens[0].quoted && tokens[0].text == "map") {
        if (tokens.size() > 1) fail(number, "map takes nothing on its line; its 32 rows follow");
        if (pending_.has_map) fail(number, "a second map");
        // Rows are read from the raw lines and not from tokens, so that each character counts as a
        // tile.
        parse_map(raw, i + 1, number);
        // Steps over the rows, and the loop's ++i moves past the last one. With `map` at index 4
        // the rows are 5 to 36, i becomes 36, and reading goes on at 37.
        i += MAP_SIZE;
        continue;
      }
      statement(tokens, number);
    }
    finish(version_override);
  }

 private:
  // first is the index of row 0 in raw, counted from 0, while map_line is a line number counted
  // from 1.
  void parse_map(const std::vector<std::string>& raw, size_t first, int map_line) {
    pending_.has_map = true;
    lines_.keys["map"] = map_line;
    for (int row = 0; row < MAP_SIZE; ++row) {
      const size_t index = first + static_cast<size_t>(row);
      const int number = static_cast<int>(index) + 1;
      if (index >= raw.size())
        fail(map_line, "the map has only " + std::to_string(row) + " of 32 rows");
      const std::string& line = raw[index];
      size_t length = 0;
      while (length < line.size() && line[length] != ' ' && line[length] != '\t') ++length;
      const std::string rest = line.substr(length);
      const size_t after = rest.find_first_not_of(" \t");
      // The row ends at the first space or tab, and only a comment may follow. The blank before
      // the comment is needed: 32 tiles followed directly by #door count as 37 characters and are
      // refused.
      if (length != MAP_SIZE || (after != std::string::npos && rest[after] != '#')) {
        fail(number, "map row " + std::to_string(row) + " must be 32 tile characters (it has " +
                         std::to_string(length) + ")");
      }
      for (int col = 0; col < MAP_SIZE; ++col) {
        const int cell = row * MAP_SIZE + col;
        const int code = tile_code_of_char(line[static_cast<size_t>(col)]);
        // tile_code_of_char answers -2 for a character that is no tile, -1 for one whose code a
        // tile line must give, and otherwise the code itself.
        if (code == -2) {
          fail(number, std::string("map row ") + std::to_string(row) + ", column " +
                           std::to_string(col) + ": '" + line[static_cast<size_t>(col)] +
                           "' is no tile character");
        }
        // The 0 is a placeholder for a '?' cell. It never reaches a finished level, since finish
        // fails if no tile line has replaced it.
        level_.tiles[static_cast<size_t>(cell)] = code < 0 ? 0 : static_cast<uint8_t>(code);
        pending_.raw_tile_wanted[static_cast<size_t>(cell)] = code == -1;
        lines_.tiles[static_cast<size_t>(cell)] = number;
      }
    }
  }

  // A header or light-settings statement that may appear once.
  void once(const std::string& word, int line) {
    // The map of line numbers doubles as the record of what was seen, so each word that calls once
    // gets both its duplicate check and its line for later errors.
    auto it = lines_.keys.find(word);
    if (it != lines_.keys.end()) {
      fail(line, word + " given twice (first on line " + std::to_string(it->second) + ")");
    }
    lines_.keys[word] = line;
  }

  void expect_values(const std::vector<Token>& t, size_t n, int line, const char* usage) {
    // The statement word is a token too, hence n + 1: `spawn 3 4 0` has four tokens for three
    // values.
    if (t.size() != n + 1) fail(line, std::string("usage: ") + usage);
  }

  // Called by every statement that only a version with lights can hold. Leaving the call out of a
  // new light statement would let it pass in older versions, where encode_level drops its value
  // without notice.
  void light_statement(int line) {
    if (pending_.first_light == 0) pending_.first_light = line;
  }

  // Dispatches on the first word. Single values are stored here, records go to their own method,
  // and the plain numeric light settings only pick a target in config, which the end of the
  // function fills.
  void statement(const std::vector<Token>& t, int line) {
    const std::string& word = t[0].text;
    if (t[0].quoted) fail(line, "a statement starts with a word, not a string");
    uint32_t* config = nullptr;  // the light setting a statement sets
    if (word == "version") {
      once(word, line);
      expect_values(t, 1, line, "version N (1..5)");
      const uint32_t v = parse_number(t[1], line, word, Width::U16);
      if (v < LEVEL_VERSION_MIN || v > LEVEL_VERSION_MAX) fail(line, "version must be 1..5");
      // Only noted, since an override may replace it. The range test above applies even then, so
      // `version 9` fails whatever the override says.
      pending_.version = std::make_pair(v, line);
    } else if (word == "spawn") {
      once(word, line);
      expect_values(t, 3, line, "spawn COLUMN ROW ANGLE");
      level_.spawn_x = static_cast<uint16_t>(parse_number(t[1], line, "spawn column", Width::U16));
      level_.spawn_y = static_cast<uint16_t>(parse_number(t[2], line, "spawn row", Width::U16));
      level_.spawn_angle =
          static_cast<uint16_t>(parse_number(t[3], line, "spawn angle", Width::U16));
      pending_.has_spawn = true;
    } else if (word == "ceiling_color" || word == "floor_color") {
      once(word, line);
      // The joined string is a temporary that lives until the call returns, which is long enough
      // for the pointer passed here.
      expect_values(t, 1, line, (word + " 0xRRGGBB").c_str());
      (word == "ceiling_color" ? level_.ceiling_color : level_.floor_color) =
          parse_number(t[1], line, word, Width::U32);
    } else if (word == "width" || word == "height" || word == "reserved") {
      once(word, line);
      expect_values(t, 1, line, (word + " N").c_str());
      const uint16_t v = static_cast<uint16_t>(parse_number(t[1], line, word, Width::U16));
      (word == "width" ? level_.width : word == "height" ? level_.height : level_.reserved) = v;
    } else if (word == "scene_flags") {
      once(word, line);
      expect_values(t, 1, line, "scene_flags autostart|N");
      // Only the bare word counts as autostart and stores 1. A quoted "autostart" goes to
      // parse_number like any other value.
      level_.scene_flags = static_cast<uint16_t>(t[1].text == "autostart" && !t[1].quoted
                                                     ? 1
                                                     : parse_number(t[1], line, word, Width::U16));
    } else if (word == "entity_count" || word == "portal_count" || word == "scene_event_count" ||
               word == "scene_text_count" || word == "light_count") {
      once(word, line);
      expect_values(t, 1, line, (word + " N").c_str());
      // Count statements are optional and can stand before the records they count, so they are
      // compared in finish.
      pending_.counts[word] = {parse_number(t[1], line, word, Width::U16), line};
    } else if (word == "allow_invalid") {
      once(word, line);
      expect_values(t, 0, line, "allow_invalid");
      src_.allow_invalid = true;
    } else if (word == "tile") {
      tile(t, line);
    } else if (word == "entity") {
      entity(t, line);
    } else if (word == "portal") {
      portal(t, line);
    } else if (word == "text") {
      scene_text(t, line);
    } else if (word == "event") {
      event(t, line);
    } else if (word == "light") {
      light(t, line);
    } else if (word == "light_mode") {
      once(word, line);
      light_statement(line);
      expect_values(t, 1, line, "light_mode flat|lightmap|dynamic");
      level_.light_config.light_mode = parse_named(t[1], line, word, LIGHT_MODE_NAMES, Width::U32);
    } else if (word == "ambient_level") {
      config = &level_.light_config.ambient_level;
    } else if (word == "flashlight_on") {
      config = &level_.light_config.flashlight_on;
    } else if (word == "flashlight_range") {
      config = &level_.light_config.flashlight_range;
    } else if (word == "flashlight_intensity") {
      config = &level_.light_config.flashlight_intensity;
    } else if (word == "flashlight_cone") {
      config = &level_.light_config.flashlight_cone;
    } else if (word == "light_marker") {
      config = &level_.light_config.marker;
    } else if (word == "light_reserved") {
      config = &level_.light_config.reserved;
    } else if (word.rfind("lightmap_", 0) == 0) {
      // Any word with this prefix goes to lightmap, which has its own error for those it does not
      // know.
      lightmap(t, line);
    } else {
      fail(line, "unknown statement '" + word + "'");
    }
    // Shared ending of the settings that take one plain number: refuse a repeat, note the line for
    // the version check, then parse and store. light_mode is kept apart because it also takes
    // names.
    if (config != nullptr) {
      once(word, line);
      light_statement(line);
      expect_values(t, 1, line, (word + " N").c_str());
      *config = parse_number(t[1], line, word, Width::U32);
    }
  }

  void tile(const std::vector<Token>& t, int line) {
    // The map writes all cells, so a tile line before it would be overwritten. Requiring the map
    // first makes the tile line win.
    if (!pending_.has_map) fail(line, "tile lines come after the map");
    expect_values(t, 3, line, "tile COLUMN ROW CODE");
    const uint32_t col = parse_number(t[1], line, "tile column", Width::U32);
    const uint32_t row = parse_number(t[2], line, "tile row", Width::U32);
    if (col >= 32 || row >= 32) fail(line, "tile: the cell must be inside 0..31");
    // Cells run row by row: column 3, row 2 is 2 * 32 + 3 = 67. Both coordinates must be tested
    // first, or column 35 of row 1 would land on the same cell.
    const size_t cell = row * MAP_SIZE + col;
    // Works on any cell, not just on '?' ones, and a later tile line for the same cell replaces an
    // earlier one.
    level_.tiles[cell] = static_cast<uint8_t>(parse_number(t[3], line, "tile code", Width::U8));
    pending_.raw_tile_set[cell] = true;
    lines_.tiles[cell] = line;
  }

  // Adds the record with its position still 0 and parks the position in pending_.positions; finish
  // fills in x and y once it knows how the version stores them.
  void entity(const std::vector<Token>& t, int line) {
    const Fields f(t, 1, line, "entity",
                   {{"x", 1},
                    {"y", 1},
                    {"cell", 2},
                    {"texture", 1},
                    {"scale", 1},
                    {"kind", 1},
                    {"health", 1},
                    {"speed", 1},
                    {"sight_cells", 1},
                    {"behaviour", 1},
                    {"distance2", 1},
                    {"x_fraction", 1},
                    {"y_fraction", 1}});
    PendingPosition pos{0, 0, 0, 0, line, false};
    // A place is given either as cell or as x and y. Mixing them is refused, so that neither
    // silently wins.
    f.exclude("entity", "x", "cell");
    f.exclude("entity", "y", "cell");
    if (f.has("cell")) {
      const int64_t col = f.number("cell", Width::U8, 0);
      const int64_t row = f.number("cell", Width::U8, 1);
      // A cell stands for its centre: the cell's corner plus half a cell on each axis.
      pos.x = col * CELL_SIZE + CELL_SIZE / 2;
      pos.y = row * CELL_SIZE + CELL_SIZE / 2;
    } else {
      f.require("entity", "x", "cell");
      f.require("entity", "y", "cell");
      pos.x = parse_integer(f.value("x"), line, "x");
      // Parsed as a wide signed integer with no range test here, because the limits depend on the
      // version.
      pos.y = parse_integer(f.value("y"), line, "y");
    }
    pos.x_fraction = f.number_or("x_fraction", Width::U16, 0);
    pos.y_fraction = f.number_or("y_fraction", Width::U16, 0);
    pos.has_fraction = f.has("x_fraction") || f.has("y_fraction");

    EntityRecord e{};
    f.require("entity", "texture");
    e.texture = f.number("texture", Width::U32);
    e.scale = f.has("scale") ? parse_fixed16(f.value("scale"), line, "scale") : 0;
    e.distance2 = f.number_or("distance2", Width::U32, 0);
    // Any one of the four names means the behaviour word is built from parts. A raw behaviour
    // beside them would leave two sources for the same word, so that pair is an error.
    const bool by_name = f.has("kind") || f.has("health") || f.has("speed") || f.has("sight_cells");
    if (f.has("behaviour") && by_name) {
      fail(line, "entity: give behaviour or kind/health/speed/sight_cells, not both");
    }
    if (f.has("behaviour")) {
      e.behaviour = f.number("behaviour", Width::U32);
    } else if (by_name) {
      EntityBehaviour b;
      if (f.has("kind"))
        b.kind = parse_named(f.value("kind"), line, "kind", ENTITY_KIND_NAMES, Width::U8);
      // Parts left out become 0, so `health 5` alone is enough to make a behaviour word that is
      // not 0.
      b.health = f.number_or("health", Width::U8, 0);
      b.speed = f.number_or("speed", Width::U8, 0);
      b.sight_cells = f.number_or("sight_cells", Width::U8, 0);
      e.behaviour = encode_behaviour(b);
      // A stored 0 hands the choice of kind to the texture. That matters only if the texture would
      // choose something other than a decoration; if it agrees, the line passes. A raw `behaviour
      // 0` skips this test, as its author names the stored word directly.
      if (e.behaviour == 0 && kind_of_texture(e.texture) != KIND_DECORATION) {
        fail(line,
             "entity: kind decoration with health, speed and sight_cells all 0 stores a "
             "behaviour word of 0, and then texture " +
                 std::to_string(e.texture) +
                 " decides the kind; give a health, speed or sight_cells to keep it decoration");
      }
    }
    level_.entities.push_back(e);
    // entities, positions and the line numbers grow together and share one index, which finish
    // depends on. Push to all three or to none.
    pending_.positions.push_back(pos);
    lines_.entities.push_back(line);
  }

  // The cell, the level name and the destination are required; the other fields fall back to 0.
  void portal(const std::vector<Token>& t, int line) {
    if (pending_.first_portal == 0) pending_.first_portal = line;
    const Fields f(t, 1, line, "portal",
                   {{"cell", 2},
                    {"level_name", 1},
                    {"dest", 2},
                    {"dest_angle", 1},
                    {"fade", 1},
                    {"spare", 1}});
    f.require("portal", "cell");
    f.require("portal", "level_name");
    f.require("portal", "dest");
    // Zeroing the record pads the name: a name of 6 bytes is followed by 26 zero bytes.
    PortalRecord p{};
    p.cell_x = static_cast<uint8_t>(f.number("cell", Width::U8, 0));
    p.cell_y = static_cast<uint8_t>(f.number("cell", Width::U8, 1));
    const std::string& name = f.value("level_name").text;
    // A name of exactly 32 bytes is accepted and fills the field with no zero after it, so the
    // field must be read by its size and not as a C string.
    if (name.size() > PORTAL_NAME_SIZE) {
      fail(line,
           "portal: level_name has " + std::to_string(name.size()) + " bytes; the field holds 32");
    }
    std::memcpy(p.level_name, name.data(), name.size());
    p.dest_x = static_cast<uint16_t>(f.number("dest", Width::U16, 0));
    p.dest_y = static_cast<uint16_t>(f.number("dest", Width::U16, 1));
    p.dest_angle = static_cast<uint16_t>(f.number_or("dest_angle", Width::U16, 0));
    p.fade = static_cast<uint8_t>(f.number_or("fade", Width::U8, 0));
    p.spare = static_cast<uint8_t>(f.number_or("spare", Width::U8, 0));
    level_.portals.push_back(p);
    lines_.portals.push_back(line);
  }

  void scene_text(const std::vector<Token>& t, int line) {
    if (pending_.first_scene == 0) pending_.first_scene = line;
    if (t.size() != 3 || !t[2].quoted) fail(line, "usage: text INDEX \"...\"");
    const uint32_t index = parse_number(t[1], line, "text index", Width::U32);
    // The index is a check and is not stored. Texts must be numbered 0, 1, 2 in the order of their
    // lines, so a text that was removed or moved shows up as an error instead of shifting the ones
    // after it.
    if (index != level_.texts.size()) {
      fail(line, "text " + std::to_string(index) + " out of order: the next text is " +
                     std::to_string(level_.texts.size()));
    }
    const std::string& bytes = t[2].text;
    // Length is counted in bytes, not in characters. 96 bytes fill the field completely, and
    // shorter texts are padded by the zeroed record.
    if (bytes.size() > SCENE_TEXT_SIZE) {
      fail(line, "text has " + std::to_string(bytes.size()) + " bytes; a scene text holds 96");
    }
    SceneText text{};
    std::memcpy(text.text, bytes.data(), bytes.size());
    level_.texts.push_back(text);
    lines_.texts.push_back(line);
  }

  // The type comes first because it decides which argument names the rest of the line may use.
  // Every name then maps to one of arg1 to arg3.
  void event(const std::vector<Token>& t, int line) {
    if (pending_.first_scene == 0) pending_.first_scene = line;
    if (t.size() < 3) fail(line, "usage: event TIME TYPE [arguments]");
    SceneEvent e{};
    e.time = static_cast<uint16_t>(parse_number(t[1], line, "event time", Width::U16));
    e.type =
        static_cast<uint8_t>(parse_named(t[2], line, "event type", SCENE_EVENT_NAMES, Width::U8));
    const EventArgName* named = event_arg_names(e.type);
    // The generic names are accepted for every type, so an event can be written even where its
    // type has no name for an argument.
    std::vector<KeySpec> specs = {{"arg1", 1}, {"arg2", 1}, {"arg3", 1}, {"flags", 1}};
    // The name list ends with an entry whose name is null. It is walked once here to allow the
    // keys and again below to read them.
    for (const EventArgName* a = named; a->name != nullptr; ++a) specs.push_back({a->name, 1});
    if (e.type == SCENE_PLAY_SOUND) {
      // stop and loop are bare words, so they are declared with no values.
      specs.push_back({"stop", 0});
      specs.push_back({"loop", 0});
    }
    const std::string record = "event " + t[2].text;
    const Fields f(t, 3, line, record.c_str(), specs);
    // Indexed by argument number, so slot 0 stays unused.
    uint32_t args[4] = {};
    bool set[4] = {};
    // Each argument may be set once, under whichever name. `stop` together with `arg1 5` fails
    // here, because both set arg1.
    auto put = [&](int arg, const char* key, uint32_t value) {
      if (set[arg]) fail(line, record + ": " + key + " sets arg" + std::to_string(arg) + " again");
      args[arg] = value;
      set[arg] = true;
    };
    for (const EventArgName* a = named; a->name != nullptr; ++a) {
      if (f.has(a->name)) put(a->arg, a->name, f.number(a->name, Width::WORD));
    }
    // All bits set becomes -1 when arg1 is stored as a signed word.
    if (f.has("stop")) put(1, "stop", 0xFFFFFFFFu);
    // The generic names come after the others, so in a clash the error names the argN key as the
    // one that sets it again.
    for (int arg = 1; arg <= 3; ++arg) {
      const std::string key = "arg" + std::to_string(arg);
      if (f.has(key.c_str())) put(arg, key.c_str(), f.number(key.c_str(), Width::WORD));
    }
    f.exclude(record.c_str(), "loop", "flags");
    // loop is another way to write flags 1. Giving both was refused just above, so no flags value
    // is lost.
    e.flags = static_cast<uint8_t>(f.has("loop") ? 1 : f.number_or("flags", Width::U8, 0));
    e.arg1 = static_cast<int32_t>(args[1]);
    e.arg2 = static_cast<int32_t>(args[2]);
    e.arg3 = static_cast<int32_t>(args[3]);
    level_.events.push_back(e);
    lines_.events.push_back(line);
  }

  // Position works as in entity, by cell or by x and y, but is stored at once, since lights have
  // one form in the only version that holds them.
  void light(const std::vector<Token>& t, int line) {
    light_statement(line);
    const Fields f(t, 1, line, "light",
                   {{"x", 1},
                    {"y", 1},
                    {"cell", 2},
                    {"radius", 1},
                    {"intensity", 1},
                    {"current_intensity", 1},
                    {"type", 1},
                    {"flags", 1},
                    {"color", 1},
                    {"decay", 1},
                    {"reserved", 1}});
    LightSource l{};
    f.exclude("light", "x", "cell");
    f.exclude("light", "y", "cell");
    if (f.has("cell")) {
      l.x = static_cast<int32_t>(f.number("cell", Width::U8, 0) * CELL_SIZE + CELL_SIZE / 2);
      l.y = static_cast<int32_t>(f.number("cell", Width::U8, 1) * CELL_SIZE + CELL_SIZE / 2);
    } else {
      f.require("light", "x", "cell");
      f.require("light", "y", "cell");
      l.x = static_cast<int32_t>(f.number("x", Width::WORD));
      l.y = static_cast<int32_t>(f.number("y", Width::WORD));
    }
    f.require("light", "radius");
    f.require("light", "intensity");
    l.radius = static_cast<int32_t>(f.number("radius", Width::WORD));
    l.intensity = static_cast<int32_t>(f.number("intensity", Width::WORD));
    // Has to follow intensity, which is its default: a light with `intensity 200` and no
    // current_intensity starts at 200.
    l.current_intensity = static_cast<int32_t>(
        f.number_or("current_intensity", Width::WORD, static_cast<uint32_t>(l.intensity)));
    l.type = static_cast<int32_t>(
        f.has("type") ? parse_named(f.value("type"), line, "type", LIGHT_TYPE_NAMES, Width::WORD)
                      : 1);
    // Without type and flags a light stores 1 for each, so a zeroed record is not the default
    // light.
    l.flags = static_cast<int32_t>(f.has("flags") ? light_flags(f.value("flags"), line) : 1);
    l.color = static_cast<int32_t>(f.number_or("color", Width::U32, 0xFFFFFF));
    l.decay = static_cast<int32_t>(f.number_or("decay", Width::WORD, 0));
    l.reserved = static_cast<int32_t>(f.number_or("reserved", Width::WORD, 0));
    level_.lights.push_back(l);
    lines_.lights.push_back(line);
  }

  // "on+shadows+flicker", "none", or a number.
  static uint32_t light_flags(const Token& token, int line) {
    const std::string& s = token.text;
    if (!token.quoted && s == "none") return 0;
    const char c = s.empty() ? 0 : s[0];
    // A quoted token, a digit or a minus sign means a number. Everything else is read as names, so
    // a flag name must not start with any of these.
    if (token.quoted || (c >= '0' && c <= '9') || c == '-') {
      return parse_number(token, line, "flags", Width::WORD);
    }
    uint32_t flags = 0;
    size_t start = 0;
    // With <= an empty last piece is looked up as well, so a trailing + is not just skipped. For
    // "on+shadows" start goes 0, 3, 11, and 11 is past the length of 10, which ends the loop.
    while (start <= s.size()) {
      size_t end = s.find('+', start);
      if (end == std::string::npos) end = s.size();
      uint32_t bit;
      if (!value_of(LIGHT_FLAG_NAMES, s.substr(start, end - start), bit)) {
        fail(line, "flags: unknown flag '" + s.substr(start, end - start) + "' (" +
                       names_list(LIGHT_FLAG_NAMES) + ", joined by +; none; or a number)");
      }
      flags |= bit;
      start = end + 1;
    }
    return flags;
  }

  // Statements paint in source order, so a later one covers an earlier one: a fill first, then
  // rectangles and cells on top. Each painted cell also takes the line number of its last painter,
  // which is what an error about that cell can point to.
  void lightmap(const std::vector<Token>& t, int line) {
    light_statement(line);
    const std::string& word = t[0].text;
    auto cell_colour = [&](const Token& token) {
      return parse_number(token, line, word + " colour", Width::U32);
    };
    auto coordinate = [&](const Token& token, const char* what) {
      const uint32_t v = parse_number(token, line, word + " " + what, Width::U32);
      if (v >= 32) fail(line, word + ": " + what + " " + token.text + " is outside 0..31");
      return v;
    };
    // Both corners are included, so a single cell is painted by passing the same corner twice.
    auto paint = [&](uint32_t col0, uint32_t row0, uint32_t col1, uint32_t row1, uint32_t c) {
      for (uint32_t row = row0; row <= row1; ++row) {
        for (uint32_t col = col0; col <= col1; ++col) {
          level_.lightmap[row * MAP_SIZE + col] = c;
          lines_.lightmap[row * MAP_SIZE + col] = line;
        }
      }
    };
    if (word == "lightmap_fill") {
      expect_values(t, 1, line, "lightmap_fill 0xRRGGBB");
      paint(0, 0, 31, 31, cell_colour(t[1]));
    } else if (word == "lightmap_cell") {
      expect_values(t, 3, line, "lightmap_cell COLUMN ROW 0xRRGGBB");
      const uint32_t col = coordinate(t[1], "column");
      const uint32_t row = coordinate(t[2], "row");
      paint(col, row, col, row, cell_colour(t[3]));
    } else if (word == "lightmap_rect") {
      expect_values(t, 5, line, "lightmap_rect COLUMN0 ROW0 COLUMN1 ROW1 0xRRGGBB");
      const uint32_t col0 = coordinate(t[1], "column"), row0 = coordinate(t[2], "row");
      const uint32_t col1 = coordinate(t[3], "column"), row1 = coordinate(t[4], "row");
      // Corners must go from top left to bottom right; they are not swapped. Equal coordinates are
      // fine and give one row or one column.
      if (col1 < col0 || row1 < row0) fail(line, "lightmap_rect: the second corner comes first");
      paint(col0, row0, col1, row1, cell_colour(t[5]));
    } else if (word == "lightmap_row") {
      if (t.size() < 3) fail(line, "usage: lightmap_row ROW COLOUR[*COUNT]... (32 cells)");
      const uint32_t row = coordinate(t[1], "row");
      // col is the next cell to paint. `0x101010*30 0xFFFFFF*2` moves it from 0 to 30 and then to
      // 32, and the row is accepted only if it ends at 32.
      uint32_t col = 0;
      for (size_t i = 2; i < t.size(); ++i) {
        // A copy, because the *COUNT part is cut off before the rest is parsed as a colour.
        Token value = t[i];
        uint32_t count = 1;
        const size_t star = value.text.find('*');
        if (star != std::string::npos && !value.quoted) {
          count =
              parse_number(Token{value.text.substr(star + 1)}, line, word + " count", Width::U32);
          value.text.resize(star);
        }
        const uint32_t c = cell_colour(value);
        if (count == 0 || col + count > 32)
          fail(line, word + ": the row must have exactly 32 cells");
        paint(col, row, col + count - 1, row, c);
        col += count;
      }
      if (col != 32)
        fail(line,
             word + ": the row must have exactly 32 cells (it has " + std::to_string(col) + ")");
    } else {
      fail(line, "unknown statement '" + word + "'");
    }
  }

  // The order matters: the version is settled first, then required statements and '?' cells, then
  // sections the version lacks, and last positions and counts, which are stored according to that
  // version.
  void finish(uint32_t version_override) {
    // The override wins over the `version` statement, and that wins over the default of 5.
    const uint32_t v = version_override != 0 ? version_override
                       : pending_.version    ? pending_.version->first
                                             : 5;
    level_.version = static_cast<uint16_t>(v);
    const std::string in_version = " (this level is version " + std::to_string(v) + ")";
    if (!pending_.has_map) fail(0, "no map: a level needs `map` and its 32 rows");
    if (!pending_.has_spawn) fail(0, "no spawn: a level needs `spawn COLUMN ROW ANGLE`");
    for (size_t cell = 0; cell < MAP_CELLS; ++cell) {
      if (pending_.raw_tile_wanted[cell] && !pending_.raw_tile_set[cell]) {
        // The blamed line is the map row, and the index is turned back into a place: 67 gives
        // column 67 % 32 = 3 and row 67 / 32 = 2.
        fail(lines_.tiles[cell], "map cell (" + std::to_string(cell % 32) + ", " +
                                     std::to_string(cell / 32) +
                                     ") is '?' but no tile line sets it");
      }
    }
    // Besides the message for the author, these three tests keep the tables of absent sections
    // empty, which encode_level relies on.
    if (!version_has_portals(v) && pending_.first_portal != 0)
      fail(pending_.first_portal, "portals need version 2 or later" + in_version);
    if (!version_has_scene(v) && pending_.first_scene != 0)
      fail(pending_.first_scene, "scene texts and events need version 4 or later" + in_version);
    // A light setting counts even if its value is the default, because an older version has no
    // place to store it.
    if (!version_has_lights(v) && pending_.first_light != 0)
      fail(pending_.first_light,
           "light settings, lights and the lightmap need version 5" + in_version);

    for (size_t i = 0; i < level_.entities.size(); ++i) {
      const PendingPosition& p = pending_.positions[i];
      EntityRecord& e = level_.entities[i];
      if (entity_positions_are_fixed16(v)) {
        // Fixed16 leaves 16 signed bits for the whole part, so 32767 is the largest x. It must be
        // tested before the cast, which would cut off a larger value.
        if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767) {
          fail(p.line,
               "entity: version 1 stores positions as Fixed16, so x and y must be "
               "-32768..32767");
        }
        e.x = stored_entity_coordinate(v, static_cast<int32_t>(p.x), p.x_fraction);
        e.y = stored_entity_coordinate(v, static_cast<int32_t>(p.y), p.y_fraction);
      } else {
        // Later versions store whole units, so a fraction would be lost; refusing it is better
        // than dropping it.
        if (p.has_fraction)
          fail(p.line, "entity: x_fraction and y_fraction exist only in version 1");
        if (p.x < -0x80000000ll || p.x > 0x7FFFFFFF || p.y < -0x80000000ll || p.y > 0x7FFFFFFF) {
          fail(p.line, "entity: x and y must fit a signed 32-bit word");
        }
        e.x = static_cast<int32_t>(p.x);
        e.y = static_cast<int32_t>(p.y);
      }
    }

    // One row per count word of the header. present tells whether the version has the section, and
    // unused is where the word goes if not. entity_count is present in every version, so its null
    // pointer is never followed.
    struct CountRule {
      const char* word;
      bool present;
      size_t records;
      uint16_t* unused;
    };
    const CountRule rules[] = {
        {"entity_count", true, level_.entities.size(), nullptr},
        {"portal_count", version_has_portals(v), level_.portals.size(),
         &level_.unused_portal_count},
        {"scene_event_count", version_has_scene(v), level_.events.size(),
         &level_.unused_scene_event_count},
        {"scene_text_count", version_has_scene(v), level_.texts.size(),
         &level_.unused_scene_text_count},
        {"light_count", version_has_lights(v), level_.lights.size(), &level_.unused_light_count},
    };
    for (const CountRule& rule : rules) {
      // The header has 16 bits for a count, so 65535 records are the most. Beyond that put16 would
      // write a wrong count.
      if (rule.present && rule.records > 0xFFFF) {
        fail(0, std::string("too many records for ") + rule.word + ", a 16-bit count");
      }
      auto it = pending_.counts.find(rule.word);
      // Without a count statement the table's size is used, or 0 for a section the version lacks.
      if (it == pending_.counts.end()) continue;
      const auto [value, line] = it->second;
      // Here the number has no records to match and is simply kept, so that a file with an odd
      // word in this place can be rebuilt byte for byte. For a present section the statement is a
      // check and has to agree.
      if (!rule.present) {
        *rule.unused = static_cast<uint16_t>(value);
      } else if (value != rule.records) {
        fail(line, std::string(rule.word) + " " + std::to_string(value) + " does not match the " +
                       std::to_string(rule.records) + " records of the source");
      }
    }
  }

  LevelSource& src_;
  LevelData& level_;
  LevelSourceLines& lines_;
  Pending pending_;
};

}  // namespace

bool parse_level_text(const std::string& text, const std::string& file_name,
                      uint32_t version_override, LevelSource& source, std::string& error) {
  // Starts from a fresh source, so nothing from an earlier parse remains. After a failure it holds
  // whatever was read up to the error.
  source = LevelSource{};
  // Tested here because finish takes the override as it is, and no source line could be blamed for
  // it.
  if (version_override != 0 &&
      (version_override < LEVEL_VERSION_MIN || version_override > LEVEL_VERSION_MAX)) {
    error = file_name + ": version must be 1..5";
    return false;
  }
  try {
    Parser parser(source);
    parser.parse(text, version_override);
  } catch (const SourceError& e) {
    // The line number is left out when it is 0, which gives "FILE: what" instead of "FILE:LINE:
    // what".
    error = file_name + (e.line > 0 ? ":" + std::to_string(e.line) : std::string()) + ": " + e.what;
    return false;
  }
  return true;
}
