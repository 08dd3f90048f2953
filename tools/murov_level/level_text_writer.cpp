// Writes a LevelData as level text: every value the file holds, raw ones only where they
// differ from what the source would store by default, so the text builds back to the
// same bytes.
#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include "level/entity_kinds.h"
#include "murov_level/level_text.h"
#include "murov_level/level_text_lines.h"
#include "murov_level/level_words.h"

namespace {

// Takes 64 bits so that signed and unsigned 32-bit fields both print exactly: -1 stays "-1" and
// 0xFFFFFFFF becomes "4294967295".
std::string dec(int64_t v) { return std::to_string(v); }

// digits is a minimum width, filled with leading zeros: hex(0xFF, 6) gives "0x0000FF". The longest
// result, "0x" with eight digits and the NUL, takes 11 of the 16 bytes.
std::string hex(uint32_t v, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*" PRIX32, digits, v);
  return text;
}

}  // namespace

// Colours as 0xRRGGBB; a stored top byte shows as a fourth pair.
std::string colour(uint32_t v) { return hex(v, v > 0xFFFFFF ? 8 : 6); }

namespace {

// A value the table lacks is written as its number, so an unknown kind or type still reaches the
// text instead of being lost.
std::string named(const NameValue* table, uint32_t v) {
  const char* name = name_of(table, v);
  return name != nullptr ? name : dec(v);
}

// A Fixed16 value as an exact decimal: frac / 65536 = frac * 5^16 / 10^16.
std::string fixed16(int32_t value) {
  // Widened before the negation below, because -2147483648 has no positive 32-bit counterpart.
  // That value gives magnitude 2147483648 and the text "-32768.0".
  const int64_t v = value;
  const uint64_t magnitude = static_cast<uint64_t>(v < 0 ? -v : v);
  std::string text = v < 0 ? "-" : "";
  text += std::to_string(magnitude >> 16) + ".";
  const uint64_t frac = magnitude & 0xFFFF;
  // A whole number has to leave here: its digits would be all zeros, and the trimming loop below
  // would empty the string and then call back() on it.
  if (frac == 0) return text + "0";
  // 152587890625 is 5^16. For 98304 (1.5) frac is 32768 and the product is 5000000000000000, which
  // trims to "5". The largest product stays below 10^16, so it fits 64 bits and has at most 16
  // digits.
  std::string digits = std::to_string(frac * 152587890625ull);
  // Restores the leading zeros of the fraction. For frac 1 the product has 12 digits, so four
  // zeros go in front and the result is 0.0000152587890625.
  digits.insert(0, 16 - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  return text + digits;
}

// Joins the names of the set bits with '+', in table order. Zero has no name, and a value above 7
// has bits beyond the low three, so both are written whole as a number and no bit is dropped.
std::string light_flags(uint32_t flags) {
  if (flags == 0 || flags > 7) return dec(flags);
  std::string text;
  for (const NameValue* f = LIGHT_FLAG_NAMES; f->name != nullptr; ++f) {
    if ((flags & f->value) == 0) continue;
    if (!text.empty()) text += '+';
    text += f->name;
  }
  return text;
}

// "cell C R" for the centre of a cell, else "x X y Y".
std::string position(int32_t x, int32_t y) {
  // A coordinate counts as a centre when it lies in 0..2047 and exactly half a cell past a cell
  // edge. One unit off is enough to fail, since the cell form could not bring that offset back.
  auto centre = [](int32_t v) { return v >= 0 && v < 2048 && v % CELL_SIZE == CELL_SIZE / 2; };
  // Both axes must be centred for the short form. The division drops the half cell and leaves the
  // column and row.
  if (centre(x) && centre(y)) return "cell " + dec(x / CELL_SIZE) + " " + dec(y / CELL_SIZE);
  return "x " + dec(x) + " y " + dec(y);
}

}  // namespace

// Builds the line in three passes over the arguments: the sound stop form, the named arguments of
// the type, then nonzero leftovers. written keeps an argument from appearing twice.
std::string event_line(const SceneEvent& e) {
  // Slot 0 is a filler, so the argument numbers 1..3 of EventArgName index this array directly.
  const int32_t args[4] = {0, e.arg1, e.arg2, e.arg3};
  bool written[4] = {};
  std::string line = "event " + dec(e.time) + " " + named(SCENE_EVENT_NAMES, e.type);
  // For a sound, -1 in the first argument is written as the word stop. Marking it written keeps
  // the loop below from adding "text -1" as well.
  if (e.type == SCENE_PLAY_SOUND && e.arg1 == -1) {
    line += " stop";
    written[1] = true;
  }
  // Named arguments are written even when zero; the words and their order come from
  // event_arg_names.
  for (const EventArgName* a = event_arg_names(e.type); a->name != nullptr; ++a) {
    if (written[a->arg]) continue;
    line += std::string(" ") + a->name + " " + dec(args[a->arg]);
    written[a->arg] = true;
  }
  // Arguments the type has no word for appear only when nonzero. A wait event with arg1 60 and
  // arg2 5 ends in "frames 60 arg2 5".
  for (int arg = 1; arg <= 3; ++arg) {
    if (!written[arg] && args[arg] != 0) line += " arg" + dec(arg) + " " + dec(args[arg]);
  }
  // The word loop stands for exactly 1 on a sound. A sound with flags 3, or another event type
  // with flags 1, gets the number instead.
  if (e.type == SCENE_PLAY_SOUND && e.flags == 1) {
    line += " loop";
  } else if (e.flags != 0) {
    line += " flags " + dec(e.flags);
  }
  return line;
}

// Position and texture are written for every entity; the other fields only when nonzero, so a word
// that is absent means zero. version is needed because it decides how the stored x and y are read.
std::string entity_line(const EntityRecord& e, uint32_t version) {
  std::string line;
  // Version 1 stores positions as Fixed16: whole map units here, a raw fraction below.
  line = "entity " + position(entity_map_units(version, e.x), entity_map_units(version, e.y));
  line += " texture " + dec(e.texture);
  if (e.scale != 0) line += " scale " + fixed16(e.scale);
  // The behaviour word packs several values. When it is nonzero the kind is written whatever it
  // is, while health, speed and sight_cells still drop out at zero.
  if (e.behaviour != 0) {
    const EntityBehaviour b = decode_behaviour(e.behaviour);
    line += " kind " + named(ENTITY_KIND_NAMES, b.kind);
    if (b.health != 0) line += " health " + dec(b.health);
    if (b.speed != 0) line += " speed " + dec(b.speed);
    if (b.sight_cells != 0) line += " sight_cells " + dec(b.sight_cells);
  }
  if (e.distance2 != 0) line += " distance2 " + dec(e.distance2);
  // The position at the start of the line holds whole map units, so what the stored coordinate has
  // beyond them is written here as raw hex.
  const uint32_t x_fraction = stored_entity_fraction(version, e.x);
  const uint32_t y_fraction = stored_entity_fraction(version, e.y);
  if (x_fraction != 0) line += " x_fraction " + hex(x_fraction, 4);
  if (y_fraction != 0) line += " y_fraction " + hex(y_fraction, 4);
  return line;
}

// Every field but spare is written even at zero. The name goes through quote_bytes at its full
// field size, so bytes after an inner NUL are kept too.
std::string portal_line(const PortalRecord& p) {
  std::string line = "portal cell " + dec(p.cell_x) + " " + dec(p.cell_y) + " level_name " +
                     quote_bytes(p.level_name, PORTAL_NAME_SIZE) + " dest " + dec(p.dest_x) + " " +
                     dec(p.dest_y) + " dest_angle " + dec(p.dest_angle) + " fade " + dec(p.fade);
  if (p.spare != 0) line += " spare " + dec(p.spare);
  return line;
}

// The casts to uint32_t make the type, flags and colour print by their bit pattern; a colour with
// its top bit set comes out as eight hex digits, not as a negative number.
std::string light_line(const LightSource& l) {
  std::string line = "light " + position(l.x, l.y) + " radius " + dec(l.radius) + " intensity " +
                     dec(l.intensity) + " type " +
                     named(LIGHT_TYPE_NAMES, static_cast<uint32_t>(l.type)) + " flags " +
                     light_flags(static_cast<uint32_t>(l.flags)) + " color " +
                     colour(static_cast<uint32_t>(l.color));
  // Left out when equal to intensity, so a light line without this word means the two are the
  // same, not that the current value is zero.
  if (l.current_intensity != l.intensity) line += " current_intensity " + dec(l.current_intensity);
  if (l.decay != 0) line += " decay " + dec(l.decay);
  if (l.reserved != 0) line += " reserved " + dec(l.reserved);
  return line;
}

// Returns a line for each setting, including those at their default, with a flag telling whether
// the value differs. The caller picks: write_light_settings keeps the flagged ones.
std::vector<LightSettingLine> light_setting_lines(const LightConfig& c) {
  const LightConfig& d = DEFAULT_LIGHT_CONFIG;
  std::vector<LightSettingLine> lines;
  lines.push_back({"light_mode", "light_mode " + named(LIGHT_MODE_NAMES, c.light_mode),
                   c.light_mode != d.light_mode});
  // One row per plain number setting, so the text and the comparison with the default come from
  // the same loop. light_mode stands apart because it is written by name.
  const struct {
    const char* word;
    uint32_t value, fallback;
  } words[] = {
      {"ambient_level", c.ambient_level, d.ambient_level},
      {"flashlight_on", c.flashlight_on, d.flashlight_on},
      {"flashlight_range", c.flashlight_range, d.flashlight_range},
      {"flashlight_intensity", c.flashlight_intensity, d.flashlight_intensity},
      {"flashlight_cone", c.flashlight_cone, d.flashlight_cone},
      {"light_marker", c.marker, d.marker},
      {"light_reserved", c.reserved, d.reserved},
  };
  for (const auto& w : words) {
    lines.push_back({w.word, std::string(w.word) + " " + dec(w.value), w.value != w.fallback});
  }
  return lines;
}

namespace {

// The settings that differ from what a source without them stores.
void write_light_settings(std::string& out, const LightConfig& c) {
  for (const LightSettingLine& s : light_setting_lines(c)) {
    if (s.set) out += s.line + "\n";
  }
}

}  // namespace

// The Lightmap as a fill with the most common colour, then the rows that differ from it:
// a few cells one by one, more as a whole row with runs of one colour as COLOUR*COUNT.
void write_lightmap(std::string& out, const std::array<uint32_t, MAP_CELLS>& cells) {
  std::map<uint32_t, int> counts;
  uint32_t fill = LIGHTMAP_DEFAULT;
  int best = 0;
  for (uint32_t c : cells) {
    const int n = ++counts[c];
    // A tie goes to the default colour, which needs no lightmap_fill line. Among other colours the
    // first to reach the top count wins, so the same map gives the same text each time.
    if (n > best || (n == best && c == LIGHTMAP_DEFAULT)) {
      best = n;
      fill = c;
    }
  }
  if (fill != LIGHTMAP_DEFAULT) out += "lightmap_fill " + colour(fill) + "\n";
  for (int row = 0; row < MAP_SIZE; ++row) {
    const uint32_t* line = &cells[static_cast<size_t>(row * MAP_SIZE)];
    int differing = 0;
    for (int col = 0; col < MAP_SIZE; ++col) differing += line[col] != fill;
    // Up to three differing cells get a line each; from four on the whole row is written,
    // including the cells that match the fill.
    if (differing > 3) {
      out += "lightmap_row " + dec(row);
      // No step in the loop header: col moves on by the length of the run. Cells A A A B become
      // "A*3 B", a single cell having no count.
      for (int col = 0; col < MAP_SIZE;) {
        int run = 1;
        while (col + run < MAP_SIZE && line[col + run] == line[col]) ++run;
        out += " " + colour(line[col]) + (run > 1 ? "*" + dec(run) : "");
        col += run;
      }
      out += "\n";
      continue;
    }
    for (int col = 0; col < MAP_SIZE; ++col) {
      if (line[col] != fill) {
        out += "lightmap_cell " + dec(col) + " " + dec(row) + " " + colour(line[col]) + "\n";
      }
    }
  }
}

// Emits the header values first, then the map, entities, portals, texts, events and lights. The
// version decides which unused counts and whether the light section can appear; most header values
// at their default are left out.
std::string write_level_text(const LevelData& level, const std::string& refusal) {
  const uint32_t v = level.version;
  std::string out = "# MUROV ENGINE 3D level source (murov-level dump)\n";
  // A refused level is still dumped. The reason becomes a comment, and allow_invalid lets build
  // write the same bytes again despite the refusal.
  if (!refusal.empty()) {
    out += "# The loader refuses this level: " + refusal + "\nallow_invalid\n";
  }
  out += "version " + dec(v) + "\n";
  out += "spawn " + dec(level.spawn_x) + " " + dec(level.spawn_y) + " " + dec(level.spawn_angle) +
         "    # column, row, angle\n";
  out += "ceiling_color " + colour(level.ceiling_color) + "\n";
  out += "floor_color " + colour(level.floor_color) + "\n";
  if (level.width != MAP_SIZE) out += "width " + dec(level.width) + "\n";
  if (level.height != MAP_SIZE) out += "height " + dec(level.height) + "\n";
  // Only the exact value 1 has a word; other nonzero values are written as a number so that extra
  // bits are kept.
  if (level.scene_flags == 1) {
    out += "scene_flags autostart\n";
  } else if (level.scene_flags != 0) {
    out += "scene_flags " + dec(level.scene_flags) + "\n";
  }
  if (level.reserved != 0) out += "reserved " + dec(level.reserved) + "\n";
  // Count words of sections this version lacks: kept as stored, though never read.
  if (!version_has_portals(v) && level.unused_portal_count != 0)
    out += "portal_count " + dec(level.unused_portal_count) + "\n";
  if (!version_has_scene(v) && level.unused_scene_event_count != 0)
    out += "scene_event_count " + dec(level.unused_scene_event_count) + "\n";
  if (!version_has_scene(v) && level.unused_scene_text_count != 0)
    out += "scene_text_count " + dec(level.unused_scene_text_count) + "\n";
  if (!version_has_lights(v) && level.unused_light_count != 0)
    out += "light_count " + dec(level.unused_light_count) + "\n";

  out += "\nmap\n";
  // Lines for codes above 15, which the map shows as '?'. They are gathered apart because the map
  // rows must stay together, and follow the last row: code 17 at column 5, row 2 gives "tile 5 2
  // 17".
  std::string raw_tiles;
  for (int row = 0; row < MAP_SIZE; ++row) {
    for (int col = 0; col < MAP_SIZE; ++col) {
      const uint8_t code = level.tiles[row * MAP_SIZE + col];
      out += tile_char(code);
      if (code > 15) raw_tiles += "tile " + dec(col) + " " + dec(row) + " " + dec(code) + "\n";
    }
    out += "  # " + dec(row) + "\n";
  }
  out += raw_tiles;

  if (!level.entities.empty()) out += "\n";
  for (const EntityRecord& e : level.entities) out += entity_line(e, v) + "\n";
  if (!level.portals.empty()) out += "\n";
  for (const PortalRecord& p : level.portals) out += portal_line(p) + "\n";
  if (!level.texts.empty() || !level.events.empty()) out += "\n";
  // Texts are numbered from 0 in stored order, and the number is written out, so the order in
  // LevelData is what the text records.
  for (size_t i = 0; i < level.texts.size(); ++i) {
    out += "text " + dec(static_cast<int64_t>(i)) + " " +
           quote_bytes(level.texts[i].text, SCENE_TEXT_SIZE) + "\n";
  }
  for (const SceneEvent& e : level.events) out += event_line(e) + "\n";
  if (version_has_lights(v)) {
    // Collected apart first, so that the blank line is added only if there is something to follow
    // it. With default settings, no lights and a default lightmap the section vanishes.
    std::string light_text;
    write_light_settings(light_text, level.light_config);
    for (const LightSource& l : level.lights) light_text += light_line(l) + "\n";
    write_lightmap(light_text, level.lightmap);
    if (!light_text.empty()) out += "\n" + light_text;
  }
  return out;
}
