// The state dump: each subsystem's fields under its own group, by their engine names.
// Texts are turned from Windows-1251 into UTF-8.
#include "shell/state_dump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/front_end.h"
#include "gameplay/entities.h"
#include "hud/toast.h"
#include "lighting/light_state.h"
#include "math/cp1251.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "shell/launch_options.h"
#include "shell/main_loop.h"
#include "state/scene_state.h"
#include "state/world_state.h"

namespace {

// The dump is composed here whole before the file is written.
char dump_buffer[1 << 18];

char* out = nullptr;
uint32_t capacity = 0;
uint32_t used = 0;
bool overflow = false;  // a piece did not fit: the dump is refused, never cut
const char* failure = "";
bool first_in_group = true;

void emit(const char* format, ...) {
  if (overflow) return;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(out + used, capacity - used, format, args);
  va_end(args);
  if (n < 0 || static_cast<uint32_t>(n) >= capacity - used) {
    overflow = true;
    return;
  }
  used += static_cast<uint32_t>(n);
}

bool first_in_list = true;
bool in_list_item = false;  // keys of a list's objects stand on one line

void key(const char* name) {
  if (in_list_item) {
    emit("%s\"%s\": ", first_in_group ? "" : ", ", name);
  } else {
    emit("%s\n    \"%s\": ", first_in_group ? "" : ",", name);
  }
  first_in_group = false;
}

void number(const char* name, long long value) {
  key(name);
  emit("%lld", value);
}

// The length of the well-formed UTF-8 sequence at p (1..4), or 0 when the byte there does
// not start one: a stray continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF or a sequence cut short.
uint32_t utf8_sequence_length(const unsigned char* p) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  uint32_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (p[1] < low || p[1] > high) return 0;
  for (uint32_t i = 2; i < length; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  }
  return length;
}

// A JSON string of host bytes, escaped. Bytes that are not UTF-8 (a file name given on the
// command line can hold any byte) become the code points U+0080..U+00FF of the same value,
// so the dump stays valid JSON.
void utf8_text(const char* name, const char* utf8) {
  key(name);
  emit("\"");
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    const unsigned char c = *p;
    const uint32_t length = utf8_sequence_length(p);
    if (c == '"' || c == '\\') {
      emit("\\%c", c);
    } else if (c < 0x20 || length == 0) {
      emit("\\u%04x", c);
    } else {
      emit("%.*s", static_cast<int>(length), reinterpret_cast<const char*>(p));
      p += length;
      continue;
    }
    p += 1;
  }
  emit("\"");
}

// A JSON string from the engine's own Windows-1251 text.
void text(const char* name, const char* cp1251_text) {
  char utf8[1024];
  cp1251_to_utf8(cp1251_text, utf8, sizeof utf8);
  utf8_text(name, utf8);
}

void group(const char* name) {
  emit(",\n  \"%s\": {", name);
  first_in_group = true;
}

void end_group() { emit("\n  }"); }

// A list of one-line objects: list, then item / end_item per record, then end_list.
void list(const char* name) {
  emit(",\n  \"%s\": [", name);
  first_in_list = true;
}

void item() {
  emit("%s\n    {", first_in_list ? "" : ",");
  first_in_list = false;
  first_in_group = true;
  in_list_item = true;
}

void end_item() {
  emit("}");
  in_list_item = false;
}

void end_list() { emit(first_in_list ? "]" : "\n  ]"); }

}  // namespace

uint32_t compose_state_dump(char* buffer, uint32_t size) {
  out = buffer;
  capacity = size;
  used = 0;
  overflow = size == 0;
  first_in_group = true;
  first_in_list = true;
  in_list_item = false;
  emit("{\n  \"frame\": %u,\n  \"running\": %d,\n  \"fps_value\": %d", shell.frames_run,
       shell.running, shell.fps_value);

  group("player");
  number("x", player.x);
  number("y", player.y);
  number("angle", player.angle);
  end_group();

  group("stats");
  number("health", stats.health);
  number("max_health", stats.max_health);
  number("ammo", stats.ammo);
  number("max_ammo", stats.max_ammo);
  number("score", stats.score);
  number("keys", stats.keys);
  number("weapon_cooldown", stats.weapon_cooldown);
  number("muzzle_flash_timer", stats.muzzle_flash_timer);
  number("damage_flash_timer", stats.damage_flash_timer);
  number("dead", stats.dead);
  end_group();

  group("options");
  number("weapons_enabled", options.weapons_enabled);
  number("hud_debug", options.hud_debug);
  number("weapons_shown", options.weapons_shown);
  number("crosshair_on", options.crosshair_on);
  number("current_weapon", options.current_weapon);
  // The engine alone plays only the engine's numbers, and its dump says nothing of them.
  if (run_options.title) number("difficulty", options.difficulty);
  end_group();

  group("input");
  number("minimap_on", input.minimap_on);
  number("paused", input.paused);
  end_group();

  group("lights");
  number("light_mode", lights.light_mode);
  number("ambient_level", lights.ambient_level);
  number("flashlight_on", lights.flashlight_on);
  number("flashlight_range", lights.flashlight_range);
  number("flashlight_intensity", lights.flashlight_intensity);
  number("flashlight_cone", lights.flashlight_cone);
  number("light_clock", lights.light_clock);
  list("light_slots");
  for (const LightSource& light : lights.light_slots) {
    item();
    number("x", light.x);
    number("y", light.y);
    number("radius", light.radius);
    number("intensity", light.intensity);
    number("current_intensity", light.current_intensity);
    number("type", light.type);
    number("flags", light.flags);
    number("color", light.color);
    number("decay", light.decay);
    end_item();
  }
  end_list();
  end_group();

  group("level");
  key("tiles");
  emit("\"");
  for (uint8_t tile : world.tiles) emit("%x", tile & 0xF);
  emit("\"");
  number("ceiling_color", world.ceiling_color);
  number("floor_color", world.floor_color);
  number("entity_count", world.entity_count);
  number("portal_count", world.portal_count);
  number("last_cell", world.last_cell);
  number("load_error_timer", world.load_error_timer);
  number("transition_state", world.transition_state);
  number("transition_fade", world.transition_fade);
  number("movement_blocked", world.movement_blocked);
  char pending_name[PORTAL_NAME_SIZE + 1] = {};
  std::memcpy(pending_name, world.pending_level_name, PORTAL_NAME_SIZE);
  text("pending_level_name", pending_name);
  number("pending_x", world.pending_x);
  number("pending_y", world.pending_y);
  number("pending_angle", world.pending_angle);
  utf8_text("level_path", world.level_path);  // host bytes, as given
  end_group();

  list("portals");
  for (int32_t i = 0; i < world.portal_count && i < MAX_PORTALS; ++i) {
    const PortalRecord& p = world.portals[i];
    char name[PORTAL_NAME_SIZE + 1] = {};
    std::memcpy(name, p.level_name, PORTAL_NAME_SIZE);
    item();
    number("cell_x", p.cell_x);
    number("cell_y", p.cell_y);
    text("level_name", name);
    number("dest_x", p.dest_x);
    number("dest_y", p.dest_y);
    number("dest_angle", p.dest_angle);
    number("fade", p.fade);
    number("spare", p.spare);
    end_item();
  }
  end_list();

  list("entities");
  for (int32_t i = 0; i < world.entity_count && i < MAX_ENTITIES; ++i) {
    const EntityRecord& e = world.entities[i];
    item();
    number("x", e.x);
    number("y", e.y);
    number("texture", e.texture);
    number("scale", e.scale);
    number("distance2", e.distance2);
    number("behaviour", e.behaviour);
    number("kind", entity_states.kind[i]);
    number("health", entity_states.health[i]);
    number("state", entity_states.state[i]);
    number("timer", entity_states.timer[i]);
    number("speed", entity_states.speed[i]);
    number("sight_range", entity_states.sight_range[i]);
    end_item();
  }
  end_list();

  group("scene");
  number("scene_event_count", scene.scene_event_count);
  number("scene_text_count", scene.scene_text_count);
  number("scene_flags", scene.scene_flags);
  number("scene_pending", scene.scene_pending);
  number("scene_playing", scene.scene_playing);
  number("scene_clock", scene.scene_clock);
  number("scene_next", scene.scene_next);
  number("scene_wait", scene.scene_wait);
  number("subtitle_index", scene.subtitle_index);
  number("subtitle_end", scene.subtitle_end);
  number("fade_level", scene.fade_level);
  {
    // The sound that plays, as a one-line object: its host path (or "") and its loop, and
    // the volume it plays at.
    PlatformSoundStatus sound;
    platform_sound_status(&sound);
    key("sound");
    emit("{");
    first_in_group = true;
    in_list_item = true;
    utf8_text("file", sound.file);  // host bytes, as given
    number("loop", sound.loop);
    // The volume, when it is not the full 100 percent it starts at.
    if (platform_volume() != 100) number("volume", platform_volume());
    in_list_item = false;
    emit("}");
  }
  end_group();

  group("toast");
  text("toast_text", toast.toast_text);
  number("toast_timer", toast.toast_timer);
  number("toast_colour", toast.toast_colour);
  end_group();

  if (run_options.title) {
    // The game from the title: the screen that shows, the campaign, the last tally.
    group("front_end");
    number("screen", front_end_screen());
    number("selected", front_end.depth > 0 ? front_end.stack[front_end.depth - 1].selected : 0);
    number("depth", front_end.depth);
    number("in_game", front_end.in_game);
    number("language", front_end.language);
    number("unsaved_progress", front_end.unsaved_progress);
    utf8_text("level", campaign.level_name);
    text("level_title", level_title(front_end.language));
    number("arrival_x", campaign.arrival_x);
    number("arrival_y", campaign.arrival_y);
    number("level_enemies", campaign.level_enemies);
    number("level_items", campaign.level_items);
    number("secrets_found", campaign.secrets_found);
    number("level_frames", campaign.level_frames);
    number("play_frames", campaign.play_frames);
    number("hints_shown", campaign.hints_shown);
    number("tally_kills", front_end.tally.kills);
    number("tally_enemies", front_end.tally.enemies);
    number("tally_items", front_end.tally.items);
    number("tally_item_total", front_end.tally.item_total);
    number("tally_secrets", front_end.tally.secrets);
    number("tally_secret_total", front_end.tally.secret_total);
    number("tally_frames", front_end.tally.frames);
    number("saves_listed", front_end.saves_listed);
    end_group();
  }

  emit("\n}\n");
  return overflow ? 0 : used;
}

int write_state_dump(const char* path) {
  const uint32_t length = compose_state_dump(dump_buffer, sizeof dump_buffer);
  if (length == 0) {
    failure = "the dump is longer than its buffer";
    return 0;
  }
  const int32_t file = platform_file_create_write(path);
  if (file == PLATFORM_NO_FILE) {
    failure = "the file cannot be created";
    return 0;
  }
  const int written = platform_file_write(file, dump_buffer, length);
  platform_file_close(file);
  failure = written ? "" : "writing the file failed (is the disk full?)";
  return written;
}

const char* state_dump_failure() { return failure; }
