// Level deltas: tables compared record by record as bytes, cells one by one, the rest of
// the comments whole (they change only when a header comment or a row's comment does).
#include "murov_edit/model/level_delta.h"

#include <cstring>
#include <type_traits>

namespace {

// Bytewise for plain records, by operator== for types that own memory such as std::string, whose
// bytes would compare pointers instead of contents.
template <typename T>
bool same(const T& a, const T& b) {
  // The branch is chosen at compile time, so a plain record type needs no operator== for this to
  // build.
  if constexpr (std::is_trivially_copyable_v<T>) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  } else {
    return a == b;
  }
}

// Keeps the shared prefix length and both tails after it; a common suffix is not trimmed. For a =
// {A, B, C} and b = {A, X, C}, prefix is 1, before is {B, C} and after is {X, C}.
template <typename T>
TableDelta<T> table_delta(const std::vector<T>& a, const std::vector<T>& b) {
  TableDelta<T> d;
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  while (d.prefix < n && same(a[d.prefix], b[d.prefix])) ++d.prefix;
  // Equal only if the prefix reaches the end of both. Appending one record to a table of two stops
  // at prefix 2 with b.size() 3: changed, with an empty before and a single record in after.
  d.changed = d.prefix != a.size() || d.prefix != b.size();
  if (d.changed) {
    d.before.assign(a.begin() + static_cast<std::ptrdiff_t>(d.prefix), a.end());
    d.after.assign(b.begin() + static_cast<std::ptrdiff_t>(d.prefix), b.end());
  }
  return d;
}

// The table must hold the opposite side of the delta: before when going forward, after when going
// back. Its first prefix records are then common to both sides and stay untouched.
template <typename T>
void put_table(std::vector<T>& table, const TableDelta<T>& d, bool forward) {
  if (!d.changed) return;
  // Given that state, the table has at least prefix records, so this only drops the old tail.
  table.resize(d.prefix);
  const std::vector<T>& tail = forward ? d.after : d.before;
  table.insert(table.end(), tail.begin(), tail.end());
}

LevelHeaderFields header_of(const LevelData& l) {
  // Filled by position, so the order must follow the fields of LevelHeaderFields. The four unused
  // counts go in as portal, event, text, light, and put_header reads them back by those indices.
  LevelHeaderFields h{l.version,
                      l.width,
                      l.height,
                      l.spawn_x,
                      l.spawn_y,
                      l.spawn_angle,
                      l.scene_flags,
                      l.reserved,
                      {l.unused_portal_count, l.unused_scene_event_count, l.unused_scene_text_count,
                       l.unused_light_count},
                      l.ceiling_color,
                      l.floor_color,
                      {}};
  // The light configuration travels as raw bytes in both directions, so the two sizes must match.
  static_assert(sizeof h.light_config == sizeof l.light_config);
  std::memcpy(h.light_config, &l.light_config, sizeof h.light_config);
  return h;
}

void put_header(LevelData& l, const LevelHeaderFields& h) {
  l.version = h.version;
  l.width = h.width;
  l.height = h.height;
  l.spawn_x = h.spawn_x;
  l.spawn_y = h.spawn_y;
  l.spawn_angle = h.spawn_angle;
  l.scene_flags = h.scene_flags;
  l.reserved = h.reserved;
  l.unused_portal_count = h.unused_counts[0];
  l.unused_scene_event_count = h.unused_counts[1];
  l.unused_scene_text_count = h.unused_counts[2];
  l.unused_light_count = h.unused_counts[3];
  l.ceiling_color = h.ceiling_color;
  l.floor_color = h.floor_color;
  std::memcpy(&l.light_config, h.light_config, sizeof h.light_config);
}

// The comments but the record tables.
LevelComments rest_of(const LevelComments& c) {
  LevelComments r = c;
  // Each of these tables has its own delta, so an edit to a record's comment does not store the
  // rest as well.
  r.entities.clear();
  r.portals.clear();
  r.events.clear();
  r.texts.clear();
  r.lights.clear();
  return r;
}

// Assigns member by member because rest comes from rest_of with empty record tables; assigning it
// whole would wipe the record comments that apply has just restored.
void put_rest(LevelComments& c, const LevelComments& rest) {
  c.head = rest.head;
  c.keys = rest.keys;
  c.rows = rest.rows;
  c.tile_lines = rest.tile_lines;
  c.tail = rest.tail;
}

// Writes stored values, not differences. The tables rely on the level being in the state at the
// other end of the delta.
void apply(EditLevel& e, const LevelDelta& d, bool forward) {
  LevelData& l = e.level;
  put_header(l, forward ? d.header_after : d.header_before);
  e.allow_invalid = forward ? d.allow_after : d.allow_before;
  // CellChange serves both grids, so the tile value is cast back to a byte.
  for (const CellChange& c : d.tiles)
    l.tiles[c.cell] = static_cast<uint8_t>(forward ? c.after : c.before);
  for (const CellChange& c : d.lightmap) l.lightmap[c.cell] = forward ? c.after : c.before;
  put_table(l.entities, d.entities, forward);
  put_table(l.portals, d.portals, forward);
  put_table(l.events, d.events, forward);
  put_table(l.texts, d.texts, forward);
  put_table(l.lights, d.lights, forward);
  put_table(e.lightmap_statements, d.lightmap_statements, forward);
  LevelComments& c = e.comments;
  put_table(c.entities, d.entity_comments, forward);
  put_table(c.portals, d.portal_comments, forward);
  put_table(c.events, d.event_comments, forward);
  put_table(c.texts, d.text_comments, forward);
  put_table(c.lights, d.light_comments, forward);
  // level_delta sets both comment copies or neither, so testing one is enough.
  if (d.comments_before) put_rest(c, forward ? *d.comments_after : *d.comments_before);
}

}  // namespace

// a is the state before the edit and b the state after it; undo_delta leads back to a, redo_delta
// on to b.
LevelDelta level_delta(const EditLevel& a, const EditLevel& b) {
  LevelDelta d;
  d.header_before = header_of(a.level);
  d.header_after = header_of(b.level);
  d.allow_before = a.allow_invalid;
  d.allow_after = b.allow_invalid;
  // The counter is 16 bits wide, so MAP_CELLS must not exceed 65535 or the loop would never end.
  for (uint16_t i = 0; i < MAP_CELLS; ++i) {
    if (a.level.tiles[i] != b.level.tiles[i])
      d.tiles.push_back({i, a.level.tiles[i], b.level.tiles[i]});
    if (a.level.lightmap[i] != b.level.lightmap[i])
      d.lightmap.push_back({i, a.level.lightmap[i], b.level.lightmap[i]});
  }
  d.entities = table_delta(a.level.entities, b.level.entities);
  d.portals = table_delta(a.level.portals, b.level.portals);
  d.events = table_delta(a.level.events, b.level.events);
  d.texts = table_delta(a.level.texts, b.level.texts);
  d.lights = table_delta(a.level.lights, b.level.lights);
  d.lightmap_statements = table_delta(a.lightmap_statements, b.lightmap_statements);
  d.entity_comments = table_delta(a.comments.entities, b.comments.entities);
  d.portal_comments = table_delta(a.comments.portals, b.comments.portals);
  d.event_comments = table_delta(a.comments.events, b.comments.events);
  d.text_comments = table_delta(a.comments.texts, b.comments.texts);
  d.light_comments = table_delta(a.comments.lights, b.comments.lights);
  LevelComments rest_a = rest_of(a.comments), rest_b = rest_of(b.comments);
  // The copies are moved into the delta only after the comparison, and only when they differ.
  if (!(rest_a == rest_b)) {
    d.comments_before = std::move(rest_a);
    d.comments_after = std::move(rest_b);
  }
  return d;
}

// Tables are judged by changed, not by prefix, which is nonzero for equal tables that hold
// records.
bool delta_is_empty(const LevelDelta& d) {
  return d.header_before == d.header_after && d.allow_before == d.allow_after && d.tiles.empty() &&
         d.lightmap.empty() && !d.entities.changed && !d.portals.changed && !d.events.changed &&
         !d.texts.changed && !d.lights.changed && !d.lightmap_statements.changed &&
         !d.entity_comments.changed && !d.portal_comments.changed && !d.event_comments.changed &&
         !d.text_comments.changed && !d.light_comments.changed && !d.comments_before;
}

// Expects the level as it stood right after the edit, so deltas must be undone newest first and
// redone in their original order.
void undo_delta(EditLevel& level, const LevelDelta& delta) { apply(level, delta, false); }
void redo_delta(EditLevel& level, const LevelDelta& delta) { apply(level, delta, true); }
