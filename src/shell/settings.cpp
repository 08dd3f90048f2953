// The settings file: reading and checking it, putting its values into the game under the
// project file and the command line, and writing back at exit what the run changed.
#include "shell/settings.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/launch_options.h"
#include "state/input_state.h"
#include "state/world_state.h"

// from_file holds the values the settings file gave, at_start those in force once the launch
// options had their say. write_settings_file compares the live values with at_start, so
// start_settings must have filled both before it runs.
SettingsState settings;

namespace {

struct SettingName {
  const char* name;
  int32_t SettingValues::*field;
  int32_t low;
  int32_t high;
  uint32_t group = 0;  // SETTINGS_NAME_* for the window's place, else 0
};

constexpr SettingName SETTING_NAMES[] = {
    {"minimap", &SettingValues::minimap, 0, 1},
    {"debug_hud", &SettingValues::debug_hud, 0, 1},
    {"mouse", &SettingValues::mouse, 0, 1},
    {"mouse_sensitivity", &SettingValues::mouse_sensitivity, 1, MOUSE_SENSITIVITY_MAX},
    {"volume", &SettingValues::volume, 0, 100},
    {"effects_volume", &SettingValues::effects_volume, 0, 100},
    {"music_volume", &SettingValues::music_volume, 0, 100},
    {"scene_volume", &SettingValues::scene_volume, 0, 100},
    {"fewer_flashes", &SettingValues::fewer_flashes, 0, 1},
    {"window_x", &SettingValues::window_x, -32768, 32767, SETTINGS_NAME_POSITION},
    {"window_y", &SettingValues::window_y, -32768, 32767, SETTINGS_NAME_POSITION},
    {"window_w", &SettingValues::window_w, 64, 16384, SETTINGS_NAME_SIZE},
    {"window_h", &SettingValues::window_h, 64, 16384, SETTINGS_NAME_SIZE},
    {"fullscreen", &SettingValues::fullscreen, 0, 1},
};

// Each line here must start with '#': without it parse_settings would refuse the file at its next
// reading, as the line has no '='.
const char SETTINGS_HEADER[] =
    "# MUROV ENGINE 3D settings, written when the game ends. The command line and\n"
    "# project.murovproj win over them for the run they are given to.\n";

// The file's text, read or composed whole.
char settings_text[SETTINGS_MAX_BYTES + 1];

// '\r' counts as blank so that a file with CRLF line ends reads the same.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A decimal number, optionally signed, of the n bytes at text.
bool parse_int(const char* text, uint32_t n, int32_t* out) {
  uint32_t at = 0;
  const bool negative = n > 0 && text[0] == '-';
  if (negative) at = 1;
  // Refuses both an empty value and a lone "-". A leading '+' fails at the digit check below.
  if (at == n) return false;
  int64_t value = 0;
  for (; at < n; ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
    // Checked after every digit, so value cannot overflow however long the text is, and the result
    // fits an int32_t with either sign.
    if (value > 1000000000) return false;
  }
  *out = static_cast<int32_t>(negative ? -value : value);
  return true;
}

// The settings file's path, or 0 when the settings directory cannot be had.
int settings_path(char* out, uint32_t size, char* dir, uint32_t dir_size) {
  if (!platform_user_config_dir(dir, dir_size)) return 0;
  return std::snprintf(out, size, "%s%s", dir, SETTINGS_FILE_NAME) < static_cast<int>(size);
}

// Where the settings file was kept before it had a directory of its own: the data
// directory. 0 when that is the settings directory too (Windows, a portable run).
int old_settings_path(const char* path, char* out, uint32_t size) {
  char dir[300];
  if (!platform_user_data_dir(dir, sizeof dir) ||
      std::snprintf(out, size, "%s%s", dir, SETTINGS_FILE_NAME) >= static_cast<int>(size)) {
    return 0;
  }
  return std::strcmp(out, path) != 0;
}

// Writes text to path through a temporary file and a rename, making dir first.
int write_whole(const char* dir, const char* path, const char* text, uint32_t length) {
  char temporary[350];
  if (std::snprintf(temporary, sizeof temporary, "%s.new", path) >=
      static_cast<int>(sizeof temporary)) {
    return 0;
  }
  int ok = length > 0 && (dir[0] == 0 || platform_make_directories(dir));
  if (ok) {
    const int32_t file = platform_file_create_write(temporary);
    ok = file != PLATFORM_NO_FILE;
    if (ok) {
      ok = platform_file_write(file, text, length);
      platform_file_close(file);
    }
    ok = ok && platform_file_rename(temporary, path);
    if (!ok) platform_file_remove(temporary);
  }
  return ok;
}

// Reads the settings file at path into settings_text; 1 with *got bytes when it is there.
int read_settings_text(const char* path, uint32_t* got, int* read) {
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return 0;
  *got = 0;
  *read = platform_file_read(file, settings_text, SETTINGS_MAX_BYTES + 1, got);
  platform_file_close(file);
  return 1;
}

// A settings file found in the old place is read from there once and moved to the new
// one (its text written there and the old file removed, so it moves across file systems
// too). When the move fails the file stays where it was, read from there, and the run's
// settings go to the new place at exit.
void move_old_settings(const char* dir, const char* path, const char* old, uint32_t length) {
  if (write_whole(dir, path, settings_text, length) && platform_file_remove(old)) return;
  char line[800];
  std::snprintf(line, sizeof line, "murov: the settings file %s could not be moved to %s", old,
                path);
  platform_print_error(line);
}

void put_into_game(const SettingValues& v) {
  input.minimap_on = static_cast<uint8_t>(v.minimap);
  if (!run_options.hud_keyword) options.hud_debug = v.debug_hud;
  settings.mouse = v.mouse != 0 && !run_options.nomouse;
  settings.mouse_sensitivity = v.mouse_sensitivity;
  platform_set_volume(v.volume);
  platform_set_kind_volume(SOUND_KIND_EFFECTS, v.effects_volume);
  platform_set_kind_volume(SOUND_KIND_MUSIC, v.music_volume);
  platform_set_kind_volume(SOUND_KIND_SCENE, v.scene_volume);
  view_settings.fewer_flashes = v.fewer_flashes;
}

}  // namespace

int parse_settings(const char* text, uint32_t length, SettingValues* values, char* why,
                   uint32_t why_size, uint32_t* names) {
  *values = SettingValues{};
  uint32_t named = 0;
  if (length > SETTINGS_MAX_BYTES) {
    std::snprintf(why, why_size, "longer than %u bytes", SETTINGS_MAX_BYTES);
    return 0;
  }
  uint32_t at = 0;
  for (uint32_t line_number = 1; at < length; ++line_number) {
    uint32_t end = at;
    while (end < length && text[end] != '\n') ++end;
    const char* line = text + at;
    uint32_t n = end - at;
    at = end + 1;
    while (n > 0 && is_blank(line[n - 1])) --n;
    uint32_t first = 0;
    while (first < n && is_blank(line[first])) ++first;
    for (uint32_t i = first; i < n; ++i) {
      if (static_cast<uint8_t>(line[i]) < 0x20 && line[i] != '\t') {
        std::snprintf(why, why_size, "line %u: not text", line_number);
        return 0;
      }
    }
    if (first == n || line[first] == '#') continue;
    const char* equals = static_cast<const char*>(std::memchr(line + first, '=', n - first));
    if (equals == nullptr) {
      std::snprintf(why, why_size, "line %u: not name=value", line_number);
      return 0;
    }
    uint32_t name_end = static_cast<uint32_t>(equals - line);
    const uint32_t value_at = name_end + 1;
    while (name_end > first && is_blank(line[name_end - 1])) --name_end;
    uint32_t value_start = value_at;
    while (value_start < n && is_blank(line[value_start])) ++value_start;
    for (const SettingName& s : SETTING_NAMES) {
      if (std::strlen(s.name) != name_end - first ||
          std::memcmp(s.name, line + first, name_end - first) != 0) {
        continue;
      }
      int32_t value = 0;
      if (!parse_int(line + value_start, n - value_start, &value) || value < s.low ||
          value > s.high) {
        std::snprintf(why, why_size, "line %u: %s must be a number from %d to %d", line_number,
                      s.name, s.low, s.high);
        return 0;
      }
      values->*(s.field) = value;
      named |= s.group;
    }
  }
  if (names != nullptr) *names = named;
  return 1;
}

uint32_t compose_settings(const SettingValues& values, char* out, uint32_t size, uint32_t names) {
  uint32_t used = 0;
  auto put = [&](const char* text) {
    const uint32_t n = static_cast<uint32_t>(std::strlen(text));
    if (used + n >= size) return false;
    std::memcpy(out + used, text, n);
    used += n;
    return true;
  };
  if (!put(SETTINGS_HEADER)) return 0;
  for (const SettingName& s : SETTING_NAMES) {
    if (s.group != 0 && (names & s.group) == 0) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%s=%d\n", s.name, values.*(s.field));
    if (!put(line)) return 0;
  }
  out[used] = 0;
  return used;
}

void start_settings(int kept) {
  settings.kept = kept != 0;
  settings.from_file = SettingValues{};
  settings.file_names = 0;
  if (settings.kept) {
    char dir[300];
    char path[340];
    char old[340];
    if (!settings_path(path, sizeof path, dir, sizeof dir)) {
      platform_print_error(
          "murov: no directory for the settings (HOME is not set); the built-in settings are "
          "used");
      settings.kept = 0;
    } else {
      uint32_t got = 0;
      int read = 0;
      const char* from = path;
      if (!read_settings_text(path, &got, &read) && old_settings_path(path, old, sizeof old) &&
          read_settings_text(old, &got, &read)) {
        from = old;
      }
      if (got > 0 || read) {
        char why[120] = "it cannot be read";
        SettingValues values;
        if (read &&
            parse_settings(settings_text, got, &values, why, sizeof why, &settings.file_names)) {
          settings.from_file = values;
        } else {
          char line[PLATFORM_DIR_SIZE + sizeof why + 100];
          std::snprintf(
              line, sizeof line,
              "murov: the settings file %s is damaged (%s); the built-in settings are used", from,
              why);
          platform_print_error(line);
        }
        if (from == old && read && got <= SETTINGS_MAX_BYTES)
          move_old_settings(dir, path, old, got);
      }
    }
  }
  // Without the file the game keeps its built-in values (and what the launch said).
  if (settings.kept) {
    put_into_game(settings.from_file);
  } else {
    settings.mouse = !run_options.nomouse;
  }
  settings.at_start = live_settings();
  // The window opens where the file says.
  settings.at_start.window_x = settings.from_file.window_x;
  settings.at_start.window_y = settings.from_file.window_y;
  settings.at_start.window_w = settings.from_file.window_w;
  settings.at_start.window_h = settings.from_file.window_h;
  settings.at_start.fullscreen = settings.from_file.fullscreen;
}

// Keeps the first place the platform reports and ignores later calls; while there is none, the
// next call tries again.
void note_first_window_place() {
  if (settings.first_place_taken) return;
  PlatformWindowPlace place;
  if (!platform_window_place(&place)) return;
  settings.first_place_taken = 1;
  settings.first_x = place.x;
  settings.first_y = place.y;
  settings.first_w = place.w;
  settings.first_h = place.h;
}

namespace {

// The window's place now, when the user has moved or resized it since the first frame.
int moved_place(PlatformWindowPlace* place) {
  if (!settings.first_place_taken || !platform_window_place(place)) return 0;
  return place->x != settings.first_x || place->y != settings.first_y ||
         place->w != settings.first_w || place->h != settings.first_h;
}

}  // namespace

SettingValues live_settings() {
  SettingValues v = settings.at_start;
  v.minimap = input.minimap_on != 0;
  v.debug_hud = options.hud_debug != 0;
  v.mouse = settings.mouse;
  v.mouse_sensitivity = settings.mouse_sensitivity;
  v.volume = platform_volume();
  v.effects_volume = platform_kind_volume(SOUND_KIND_EFFECTS);
  v.music_volume = platform_kind_volume(SOUND_KIND_MUSIC);
  v.scene_volume = platform_kind_volume(SOUND_KIND_SCENE);
  v.fewer_flashes = view_settings.fewer_flashes != 0;
  PlatformWindowPlace place;
  if (settings.first_place_taken && platform_window_place(&place)) {
    v.fullscreen = place.fullscreen;
    // Moved or resized since the first frame: by the user, so the new place stays.
    if (moved_place(&place)) {
      v.window_x = place.x;
      v.window_y = place.y;
      v.window_w = place.w;
      v.window_h = place.h;
    }
  }
  return v;
}

PlatformWindowRequest window_request() {
  const SettingValues& v = settings.at_start;
  PlatformWindowRequest request;
  request.x = v.window_x;
  request.y = v.window_y;
  request.client_w = v.window_w;
  request.client_h = v.window_h;
  request.position_saved = (settings.file_names & SETTINGS_NAME_POSITION) != 0;
  request.size_saved = (settings.file_names & SETTINGS_NAME_SIZE) != 0;
  return request;
}

int write_settings_file() {
  if (!settings.kept) return 1;
  // What the run changed replaces the file's value; the rest stays as the file had it, so
  // a keyword given for one run does not become the setting.
  const SettingValues live = live_settings();
  SettingValues keep = settings.from_file;
  for (const SettingName& s : SETTING_NAMES) {
    if (live.*(s.field) != settings.at_start.*(s.field)) keep.*(s.field) = live.*(s.field);
  }
  PlatformWindowPlace place;
  const uint32_t names = settings.file_names | (moved_place(&place) ? SETTINGS_NAME_PLACE : 0);
  char dir[300];
  char path[340];
  if (!settings_path(path, sizeof path, dir, sizeof dir)) return 0;
  const uint32_t length = compose_settings(keep, settings_text, sizeof settings_text, names);
  const int ok = write_whole(dir, path, settings_text, length);
  if (!ok) {
    char line[500];
    std::snprintf(line, sizeof line, "murov: the settings could not be written to %s", path);
    platform_print_error(line);
  }
  return ok;
}
