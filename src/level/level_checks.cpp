// The words for every level check, and the light and scene checks that the loader, the
// preview server and the level tool share.
#include <cstdio>

#include "level/level_file.h"

#include "math/angle_tables.h"
#include "math/int_ops.h"
#include "state/tile_map.h"

namespace {

// Indexed by LevelCheck.
constexpr LevelCheckInfo CHECK_INFO[] = {
    {"file", "ok", "all checks passed"},
    {"path", "path.length", "the resolved path must hold at most 258 characters"},
    {"file", "file.open", "the file must exist and open for reading"},
    {"file", "file.header_read", "the file must hold the 38-byte header"},
    {"header", "header.magic", "magic must be \"MURV\""},
    {"header", "header.version", "version must be 1..5"},
    {"header", "header.width", "width must be 32"},
    {"header", "header.height", "height must be 32"},
    {"header", "header.spawn_x", "spawn_x must be below 32"},
    {"header", "header.spawn_y", "spawn_y must be below 32"},
    {"header", "header.spawn_angle", "spawn_angle must be at most 511"},
    {"header", "header.entity_count", "entity_count must be at most 32"},
    {"header", "header.portal_count", "portal_count must be at most 16"},
    {"header", "header.scene_event_count", "scene_event_count must be at most 128"},
    {"header", "header.scene_text_count", "scene_text_count must be at most 32"},
    {"header", "header.reserved", "reserved must be 0 in version 5"},
    {"header", "header.light_count", "light_count must be at most 13"},
    {"file", "file.size", "the file size must equal the size the header's counts give"},
    {"file", "file.read", "every section read must deliver all of its bytes"},
    {"light config", "light_config.light_mode", "light_mode must be at most 2"},
    {"light config", "light_config.ambient_level", "ambient_level must be at most 255"},
    {"light config", "light_config.flashlight_on", "flashlight_on must be 0 or 1"},
    {"light config", "light_config.flashlight_range", "flashlight_range must be 32..2048"},
    {"light config", "light_config.flashlight_intensity",
     "flashlight_intensity must be at most 255"},
    {"light config", "light_config.flashlight_cone", "flashlight_cone must be 1..96"},
    {"light config", "light_config.marker", "marker must be 1"},
    {"light config", "light_config.reserved", "reserved must be 0"},
    {"light config", "light_config.count", "at most 13 light sources"},
    {"light", "light.x", "x must be below 2048"},
    {"light", "light.y", "y must be below 2048"},
    {"light", "light.radius", "radius must be 1..2048"},
    {"light", "light.intensity", "intensity must be at most 255"},
    {"light", "light.current_intensity", "current_intensity must be at most 255"},
    {"light", "light.type", "type must be 0 (static), 1 (dynamic) or 4 (pulsing)"},
    {"light", "light.flags", "flags must be at most 7"},
    {"light", "light.color", "color must be at most 0xFFFFFF"},
    {"lightmap", "lightmap.entry", "a Lightmap entry must have its top byte 0"},
    {"scene", "scene.event_count", "at most 128 scene events"},
    {"scene", "scene.text_count", "at most 32 scene texts"},
    {"scene", "scene.flags", "scene_flags must be 0 or 1"},
    {"scene text", "scene_text.nul", "a scene text must end with a NUL within its 96 bytes"},
    {"scene text", "scene_text.byte",
     "a scene text may hold only line feeds and bytes of 0x20 and above"},
    {"scene event", "scene_event.time", "time must not be below the previous event's time"},
    {"scene event", "scene_event.type", "type must be at most 8"},
    {"scene event", "scene_event.flags", "flags must be 0 (play_sound: 0 or 1)"},
    {"scene event", "scene_event.end_scene", "end_scene may only be the last event"},
    {"scene event", "wait.frames", "wait: arg1 (frames) must be at most 3600"},
    {"scene event", "move_camera.x", "move_camera: arg1 (x) must be below 2048"},
    {"scene event", "move_camera.y", "move_camera: arg2 (y) must be below 2048"},
    {"scene event", "move_camera.cell",
     "move_camera: the target cell's tile code must be 0, 6 or 10"},
    {"scene event", "move_camera.frames", "move_camera: arg3 (frames) must be at most 3600"},
    {"scene event", "turn_camera.angle", "turn_camera: arg1 (angle) must be at most 511"},
    {"scene event", "turn_camera.frames", "turn_camera: arg2 (frames) must be at most 3600"},
    {"scene event", "show_subtitle.text", "show_subtitle: arg1 must be below scene_text_count"},
    {"scene event", "show_subtitle.frames", "show_subtitle: arg2 (frames) must be at most 3600"},
    {"scene event", "play_sound.text", "play_sound: arg1 must be -1 or below scene_text_count"},
    {"scene event", "play_sound.name",
     "play_sound: the text must be a sound file name of 5..63 characters ending in .wav"},
    {"scene event", "set_fade.level", "set_fade: arg1 (level) must be at most 16"},
    {"scene event", "set_fade.frames", "set_fade: arg2 (frames) must be at most 3600"},
    {"scene event", "enter_portal.portal", "enter_portal: arg1 must be below portal_count"},
    {"scene event", "scene_event.end_time", "time plus the event's frames must be at most 65535"},
    {"scene", "scene.last_event", "a non-empty script must end with end_scene"},
    {"tiles", "tiles.code", "tile codes must be at most 15"},
    {"entity", "entity.x", "x must be 0..2047 (map units)"},
    {"entity", "entity.y", "y must be 0..2047 (map units)"},
    {"entity", "entity.texture", "texture must be below 16"},
    {"entity", "entity.scale", "scale must be 0..0x100000 (0..16.0)"},
    {"portal", "portal.cell_x", "cell_x must be below 32"},
    {"portal", "portal.cell_y", "cell_y must be below 32"},
    {"portal", "portal.dest_x", "dest_x must be below 32"},
    {"portal", "portal.dest_y", "dest_y must be below 32"},
    {"portal", "portal.dest_angle", "dest_angle must be at most 511"},
    {"portal", "portal.fade", "fade must be 0 or 1"},
    {"portal", "portal.level_name",
     "level_name must be a bare file name of 5..31 characters ending in .dat"},
    {"portal", "portal.cell", "a portal's cell must have tile code 0, 6 or 10"},
    {"portal", "portal.shared_cell", "no two portals may share a cell"},
    {"tiles", "tiles.portal_cell", "every cell of code 10 must carry a portal"},
    {"start", "start.column", "the start column must be below 32"},
    {"start", "start.row", "the start row must be below 32"},
    {"start", "start.angle", "the start angle must be 0..511"},
    {"start", "start.cell", "the start cell's tile code must be 0, 6 or 10"},
};

// The table is found by position alone. This catches a missing or surplus entry, but not two
// entries in the wrong order, so a new check needs its words at the same place as its enum value.
static_assert(sizeof CHECK_INFO / sizeof CHECK_INFO[0] == LEVEL_CHECK_COUNT,
              "every level check needs its words");

// Stands in for a check number outside the table, so that level_check_info can always return a
// reference.
constexpr LevelCheckInfo UNKNOWN_CHECK = {"?", "unknown", "unknown check"};

// Checks one scene text: a NUL within the field, then the bytes before it. Bytes after the NUL are
// not looked at. An empty text passes.
int check_text(const SceneText& text, int32_t index, LevelCheckResult* result) {
  // The NUL must come within the field before the bytes ahead of it are looked at.
  uint32_t length = 0;
  while (length < SCENE_TEXT_SIZE && text.text[length] != 0) ++length;
  if (length == SCENE_TEXT_SIZE) {
    return fail_level_check(result, LEVEL_CHECK_TEXT_UNTERMINATED, index, 0);
  }
  for (uint32_t i = 0; i < length; ++i) {
    // Taken as unsigned because char may be signed: a Windows-1251 letter such as 0xC0 would
    // otherwise be negative, fall below 0x20 and be refused.
    const uint8_t c = static_cast<uint8_t>(text.text[i]);
    if (c != 0x0A && c < 0x20) return fail_level_check(result, LEVEL_CHECK_TEXT_BYTE, index, c);
  }
  return 1;
}

// Counts up to field characters, so a name without a NUL in that span gives field itself instead
// of reading on.
uint32_t name_length(const char* name, uint32_t field) {
  uint32_t n = 0;
  while (n < field && name[n] != 0) ++n;
  return n;
}

// The by-type rules of one event; on success *frames is its duration.
int check_event_arguments(const SceneEvent& e, int32_t i, uint32_t event_count, uint32_t text_count,
                          const uint8_t* tiles, uint32_t portal_count, uint32_t* frames,
                          LevelCheckResult* result) {
  // As unsigned numbers, negative arguments become very large, so one upper bound refuses them
  // too: -1 turns into 4294967295 and fails a limit of 3600.
  const uint32_t a1 = static_cast<uint32_t>(e.arg1);
  const uint32_t a2 = static_cast<uint32_t>(e.arg2);
  const uint32_t a3 = static_cast<uint32_t>(e.arg3);
  *frames = 0;
  switch (e.type) {
    case SCENE_END:
      // event_count is at least 1 here, since the call comes from the loop over the events.
      // Together with the last check in check_scene this means that a non-empty script holds
      // exactly one end event, at its end.
      if (static_cast<uint32_t>(i) != event_count - 1) {
        return fail_level_check(result, LEVEL_CHECK_END_NOT_LAST, i, e.type);
      }
      return 1;
    case SCENE_WAIT:
      if (a1 > 3600) return fail_level_check(result, LEVEL_CHECK_WAIT_FRAMES, i, a1);
      *frames = a1;
      return 1;
    case SCENE_MOVE_CAMERA:
      // Both coordinates must pass before the tile is looked up, because they form the index into
      // tiles. The largest one allowed, 2047, lies in cell 31, the last of a row or column.
      if (a1 >= 2048) return fail_level_check(result, LEVEL_CHECK_MOVE_X, i, a1);
      if (a2 >= 2048) return fail_level_check(result, LEVEL_CHECK_MOVE_Y, i, a2);
      // Tiles are stored row by row: a target of x 160, y 224 is column 2, row 3, so index 3 * 32
      // + 2 = 98.
      if (!is_open_tile(tiles[cell_of(a2) * MAP_SIZE + cell_of(a1)])) {
        // The value reported is the tile code found there, not a coordinate.
        return fail_level_check(result, LEVEL_CHECK_MOVE_TILE, i,
                                tiles[cell_of(a2) * MAP_SIZE + cell_of(a1)]);
      }
      if (a3 > 3600) return fail_level_check(result, LEVEL_CHECK_MOVE_FRAMES, i, a3);
      *frames = a3;
      return 1;
    case SCENE_TURN_CAMERA:
      if (a1 > ANGLE_MASK) return fail_level_check(result, LEVEL_CHECK_TURN_ANGLE, i, a1);
      if (a2 > 3600) return fail_level_check(result, LEVEL_CHECK_TURN_FRAMES, i, a2);
      *frames = a2;
      return 1;
    case SCENE_SHOW_SUBTITLE:
      if (a1 >= text_count) return fail_level_check(result, LEVEL_CHECK_SUBTITLE_TEXT, i, a1);
      if (a2 > 3600) return fail_level_check(result, LEVEL_CHECK_SUBTITLE_FRAMES, i, a2);
      *frames = a2;
      return 1;
    case SCENE_HIDE_SUBTITLE:
      return 1;
    case SCENE_PLAY_SOUND:
      // This is -1 after the cast. It names no text, so it must be let through before the
      // comparison with text_count, which would refuse it.
      if (a1 == 0xFFFFFFFFu) return 1;
      if (a1 >= text_count) return fail_level_check(result, LEVEL_CHECK_SOUND_TEXT, i, a1);
      // check_scene has checked every text by now, so this one is known to end with a NUL within
      // its field.
      if (!is_sound_file_name(level_staging.scene_texts[a1].text)) {
        // Reports the name's length, counted no further than 64. That is one more than the 63
        // characters the rule allows, so every longer name shows as 64.
        return fail_level_check(result, LEVEL_CHECK_SOUND_NAME, i,
                                name_length(level_staging.scene_texts[a1].text, 64));
      }
      return 1;
    case SCENE_SET_FADE:
      if (a1 > 16) return fail_level_check(result, LEVEL_CHECK_FADE_LEVEL, i, a1);
      if (a2 > 3600) return fail_level_check(result, LEVEL_CHECK_FADE_FRAMES, i, a2);
      *frames = a2;
      return 1;
    default:  // SCENE_ENTER_PORTAL; larger types were refused before
      // In a level without portals this refuses every index, 0 included.
      if (a1 >= portal_count) return fail_level_check(result, LEVEL_CHECK_PORTAL_INDEX, i, a1);
      return 1;
  }
}

}  // namespace

// Returns a reference to constant data that lasts as long as the program, so callers may keep its
// address, as fail_level_check does.
const LevelCheckInfo& level_check_info(int32_t check) {
  if (check < 0 || check >= LEVEL_CHECK_COUNT) return UNKNOWN_CHECK;
  return CHECK_INFO[check];
}

// Records the failed check and returns 0, so a check can report and leave in one return statement.
// A null result skips the report, which is how validate_lights and validate_scene use the same
// checks. expected_size is not set here, though format_level_check prints it for the file size
// check, so that caller has to fill it in itself.
int fail_level_check(LevelCheckResult* result, int32_t check, int32_t record, uint32_t value) {
  if (result != nullptr) {
    result->check = check;
    result->record = record;
    result->value = value;
    result->info = &level_check_info(check);
  }
  return 0;
}

// Writes one line for a result. Text that does not fit is cut by snprintf, which still ends it
// with a NUL.
void format_level_check(const LevelCheckResult& result, char* out, uint32_t size) {
  // With a size of 0 there is no room even for the NUL, so out is left untouched.
  if (size == 0) return;
  // Looked up from the check number instead of read from result.info, so a result whose info was
  // never set can be printed too.
  const LevelCheckInfo& info = level_check_info(result.check);
  if (result.check == LEVEL_CHECK_OK) {
    std::snprintf(out, size, "ok");
  } else if (result.check == LEVEL_CHECK_FILE_SIZE) {
    std::snprintf(out, size, "%s: %s: %s (size %u, expected %u)", info.section, info.name,
                  info.rule, result.value, result.expected_size);
  } else if (result.record < 0) {
    // A record below 0 means the check concerns no numbered record, so none is printed: "light
    // config: light_config.marker: marker must be 1 (value 0)".
    std::snprintf(out, size, "%s: %s: %s (value %u)", info.section, info.name, info.rule,
                  result.value);
  } else {
    // The record number counts from 0: a fourth light at x 2100 gives "light 3: light.x: x must be
    // below 2048 (value 2100)". A negative field prints as the large unsigned number it was
    // compared as.
    std::snprintf(out, size, "%s %d: %s: %s (value %u)", info.section, result.record, info.name,
                  info.rule, result.value);
  }
}

// Checks the config, then the count, then the lights in order, and stops at the first failure, so
// the result names only that one. On success result is not written, and a caller that reads it
// afterwards must have set it beforehand. With a count of 0 sources is never read.
int check_lights(const LightConfig* config, const LightSource* sources, uint32_t count,
                 LevelCheckResult* result) {
  const LightConfig& c = *config;
  if (c.light_mode >= LIGHT_MODE_COUNT)
    return fail_level_check(result, LEVEL_CHECK_LIGHT_MODE, -1, c.light_mode);
  if (c.ambient_level > 255) {
    return fail_level_check(result, LEVEL_CHECK_AMBIENT_LEVEL, -1, c.ambient_level);
  }
  if (c.flashlight_on > 1) {
    return fail_level_check(result, LEVEL_CHECK_FLASHLIGHT_ON, -1, c.flashlight_on);
  }
  if (c.flashlight_range < 32 || c.flashlight_range > 2048) {
    return fail_level_check(result, LEVEL_CHECK_FLASHLIGHT_RANGE, -1, c.flashlight_range);
  }
  if (c.flashlight_intensity > 255) {
    return fail_level_check(result, LEVEL_CHECK_FLASHLIGHT_INTENSITY, -1, c.flashlight_intensity);
  }
  if (c.flashlight_cone < 1 || c.flashlight_cone > 96) {
    return fail_level_check(result, LEVEL_CHECK_FLASHLIGHT_CONE, -1, c.flashlight_cone);
  }
  if (c.marker != 1) return fail_level_check(result, LEVEL_CHECK_LIGHT_MARKER, -1, c.marker);
  if (c.reserved != 0) return fail_level_check(result, LEVEL_CHECK_LIGHT_RESERVED, -1, c.reserved);
  // Must come before the loop, which trusts count as the number of entries it may read from
  // sources.
  if (count > static_cast<uint32_t>(MAX_LEVEL_LIGHTS)) {
    return fail_level_check(result, LEVEL_CHECK_LIGHT_TABLE_COUNT, -1, count);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const LightSource& s = sources[i];
    const int32_t at = static_cast<int32_t>(i);
    // The light's fields are signed. Read as unsigned, a negative one fails the upper bound: a
    // radius of -5 becomes 4294967291, which is above 2048.
    auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    if (u(s.x) >= 2048) return fail_level_check(result, LEVEL_CHECK_LIGHT_X, at, u(s.x));
    if (u(s.y) >= 2048) return fail_level_check(result, LEVEL_CHECK_LIGHT_Y, at, u(s.y));
    if (u(s.radius) < 1 || u(s.radius) > 2048) {
      return fail_level_check(result, LEVEL_CHECK_LIGHT_RADIUS, at, u(s.radius));
    }
    if (u(s.intensity) > 255) {
      return fail_level_check(result, LEVEL_CHECK_LIGHT_INTENSITY, at, u(s.intensity));
    }
    if (u(s.current_intensity) > 255) {
      return fail_level_check(result, LEVEL_CHECK_LIGHT_CURRENT_INTENSITY, at,
                              u(s.current_intensity));
    }
    // The allowed types are not a continuous range: 2 and 3 lie between valid values and are
    // refused, so a single upper bound would not do.
    if (u(s.type) != 0 && u(s.type) != 1 && u(s.type) != 4) {
      return fail_level_check(result, LEVEL_CHECK_LIGHT_TYPE, at, u(s.type));
    }
    // 7 leaves the three lowest bits free to be set in any combination; a higher bit is refused.
    if (u(s.flags) > 7) return fail_level_check(result, LEVEL_CHECK_LIGHT_FLAGS, at, u(s.flags));
    if (u(s.color) > 0xFFFFFF) {
      return fail_level_check(result, LEVEL_CHECK_LIGHT_COLOR, at, u(s.color));
    }
  }
  return 1;
}

// The same rules as check_lights for callers that need only a yes or no: 1 when all pass, 0
// otherwise.
int validate_lights(const LightConfig* config, const LightSource* sources, uint32_t count) {
  return check_lights(config, sources, count, nullptr);
}

// Checks the scene held in level_staging, so its events and texts must be filled in before the
// call, while tiles and portal_count come from the caller. tiles must hold the full 32x32 map,
// because a camera move may name any cell. The order is limits, texts, events, and the first
// failure ends the check.
int check_scene(uint32_t event_count, uint32_t text_count, uint32_t scene_flags,
                const uint8_t* tiles, uint32_t portal_count, LevelCheckResult* result) {
  // Both counts are limited before anything else because the loops below use them to index
  // level_staging.
  if (event_count > static_cast<uint32_t>(MAX_SCENE_EVENTS)) {
    return fail_level_check(result, LEVEL_CHECK_SCENE_EVENT_LIMIT, -1, event_count);
  }
  if (text_count > static_cast<uint32_t>(MAX_SCENE_TEXTS)) {
    return fail_level_check(result, LEVEL_CHECK_SCENE_TEXT_LIMIT, -1, text_count);
  }
  if (scene_flags > 1) return fail_level_check(result, LEVEL_CHECK_SCENE_FLAGS, -1, scene_flags);

  // The texts go before the events because a play_sound event hands its text on as a file name,
  // which needs the NUL that check_text makes sure of.
  for (uint32_t t = 0; t < text_count; ++t) {
    if (!check_text(level_staging.scene_texts[t], static_cast<int32_t>(t), result)) return 0;
  }

  uint32_t previous_time = 0;
  for (uint32_t n = 0; n < event_count; ++n) {
    const SceneEvent& e = level_staging.scene_events[n];
    const int32_t i = static_cast<int32_t>(n);
    // Equal times are allowed, so several events may start on the same frame: 10, 10, 25 passes,
    // while 10, 5 fails at the second event with the value 5.
    if (e.time < previous_time) {
      return fail_level_check(result, LEVEL_CHECK_EVENT_TIME_ORDER, i, e.time);
    }
    previous_time = e.time;
    // check_event_arguments relies on this: its default case treats every type it does not name as
    // SCENE_ENTER_PORTAL.
    if (e.type > SCENE_ENTER_PORTAL)
      return fail_level_check(result, LEVEL_CHECK_EVENT_TYPE, i, e.type);
    // Only play_sound has a flag, with the value 0 or 1; for the other types the field must be 0.
    const uint32_t allowed_flags = e.type == SCENE_PLAY_SOUND ? 1 : 0;
    if (e.flags > allowed_flags)
      return fail_level_check(result, LEVEL_CHECK_EVENT_FLAGS, i, e.flags);
    uint32_t frames = 0;
    // The failure is already recorded in result by the call, so it is only passed on here.
    if (!check_event_arguments(e, i, event_count, text_count, tiles, portal_count, &frames,
                               result)) {
      return 0;
    }
    // Events without a duration count as 0 frames. A start at 65000 with 535 frames ends at 65535
    // and passes; 536 frames give 65536 and fail.
    if (e.time + frames > 65535) {
      return fail_level_check(result, LEVEL_CHECK_EVENT_END_TIME, i, e.time + frames);
    }
  }
  // An empty script is valid and needs no end event. Testing the count first also keeps
  // event_count - 1 from wrapping round to a huge index.
  if (event_count != 0 && level_staging.scene_events[event_count - 1].type != SCENE_END) {
    return fail_level_check(result, LEVEL_CHECK_LAST_NOT_END, static_cast<int32_t>(event_count - 1),
                            level_staging.scene_events[event_count - 1].type);
  }
  return 1;
}

// check_scene without the report; it reads level_staging in the same way, so the same data must be
// in place before the call.
int validate_scene(uint32_t event_count, uint32_t text_count, uint32_t scene_flags,
                   const uint8_t* tiles, uint32_t portal_count) {
  return check_scene(event_count, text_count, scene_flags, tiles, portal_count, nullptr);
}
