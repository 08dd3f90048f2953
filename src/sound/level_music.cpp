// The music file beside a level, read whole (it is small), and the level's track started
// over the one before.
#include "sound/level_music.h"

#include <cstdio>
#include <cstring>

#include "level/level_file.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "sound/game_sound.h"
#include "state/world_state.h"

namespace {

constexpr uint32_t MUSIC_FILE_MAX_BYTES = 1023;

// The last file whose fault was said, so a level loaded again does not say it again.
char said[SOUND_PATH_SIZE];

void say_once(const char* path, const char* what) {
  if (std::strcmp(said, path) == 0) return;
  std::snprintf(said, sizeof said, "%s", path);
  char host[SOUND_PATH_SIZE];
  if (!host_path(path, host, sizeof host)) std::snprintf(host, sizeof host, "%s", path);
  char line[700];
  std::snprintf(line, sizeof line, "murov: %s %s; the level plays without music", host, what);
  platform_print_error(line);
}

// The level's file name with ".dat" replaced by ".music" (appended to any other name).
int music_file_path(const char* level_name, char* out, uint32_t size) {
  char level[LEVEL_PATH_SIZE];
  uint32_t n = resolve_level_path(level_name, level);
  if (n == 0) return 0;
  if (n >= 4 && level[n - 4] == '.' && (level[n - 3] | 0x20) == 'd' &&
      (level[n - 2] | 0x20) == 'a' && (level[n - 1] | 0x20) == 't') {
    n -= 4;
  }
  level[n] = 0;
  const int written = std::snprintf(out, size, "%s%s", level, MUSIC_FILE_EXTENSION);
  return written > 0 && static_cast<uint32_t>(written) < size;
}

// Reads the music file's text; 0 when there is none. A file too long to be one, or that
// cannot be read, is said and counts as none.
int read_music_file(const char* path, char* text, uint32_t* length) {
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return 0;
  const uint32_t size = platform_file_size(file);
  uint32_t got = 0;
  const int read = size <= MUSIC_FILE_MAX_BYTES &&
                   platform_file_read(file, text, MUSIC_FILE_MAX_BYTES, &got) && got == size;
  platform_file_close(file);
  if (!read) {
    say_once(path, "is not a music file (more than 1023 bytes, or unreadable)");
    return 0;
  }
  *length = got;
  return 1;
}

// The value of music= in the text, checked; 0 with the fault said when the file is
// damaged, 0 quietly when it names no music.
int find_track(const char* path, const char* text, uint32_t length, char* name) {
  name[0] = 0;
  uint32_t at = 0;
  int line_number = 0;
  char fault[120];
  while (at < length) {
    ++line_number;
    uint32_t end = at;
    while (end < length && text[end] != '\n') ++end;
    uint32_t stop = end > at && text[end - 1] == '\r' ? end - 1 : end;
    const char* line = text + at;
    const uint32_t n = stop - at;
    at = end + 1;
    uint32_t equals = n;
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t c = static_cast<uint8_t>(line[i]);
      if (c < 0x20 || c == 0x7F) {
        std::snprintf(fault, sizeof fault, "is damaged (line %d: a byte that is not text)",
                      line_number);
        say_once(path, fault);
        return 0;
      }
      if (c == '=' && equals == n) equals = i;
    }
    if (n == 0 || line[0] == '#') continue;
    if (equals == n) {
      std::snprintf(fault, sizeof fault, "is damaged (line %d is not name=value)", line_number);
      say_once(path, fault);
      return 0;
    }
    if (equals != 5 || std::strncmp(line, "music", 5) != 0) continue;  // names it does not know
    char value[64] = {};
    const uint32_t value_length = n - equals - 1;
    if (value_length < sizeof value) std::memcpy(value, line + equals + 1, value_length);
    if (value_length >= sizeof value || !is_music_file_name(value)) {
      std::snprintf(fault, sizeof fault,
                    "is damaged (line %d: music names no .ogg file of the music folder)",
                    line_number);
      say_once(path, fault);
      return 0;
    }
    std::memcpy(name, value, sizeof value);
  }
  return name[0] != 0;
}

// The track's name for the sound log: the file name after the music folder.
const char* track_name(const char* track) {
  const uint32_t folder = static_cast<uint32_t>(std::strlen(MUSIC_FOLDER));
  return std::strncmp(track, MUSIC_FOLDER, folder) == 0 ? track + folder : track;
}

}  // namespace

int level_music_track(const char* level_name, char* out, uint32_t size) {
  out[0] = 0;
  char path[SOUND_PATH_SIZE];
  if (level_name == nullptr || level_name[0] == 0 ||
      !music_file_path(level_name, path, sizeof path)) {
    return 0;
  }
  char text[MUSIC_FILE_MAX_BYTES + 1];
  uint32_t length = 0;
  char name[64];
  if (!read_music_file(path, text, &length) || !find_track(path, text, length, name)) return 0;
  const int written = std::snprintf(out, size, "%s%s", MUSIC_FOLDER, name);
  if (written <= 0 || static_cast<uint32_t>(written) >= size) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

void start_level_music(const char* level_name, int32_t fade_frames) {
  if (game_sound.on == 0) return;
  char track[SOUND_PATH_SIZE];
  if (!level_music_track(level_name, track, sizeof track)) {
    platform_stop_music(fade_frames);
    game_sound.music_track[0] = 0;
    return;
  }
  // The same track goes on across a level change.
  if (std::strcmp(track, game_sound.music_track) == 0 && platform_music_file()[0] != 0) return;
  game_sound.music_track[0] = 0;
  if (!platform_play_music(track, fade_frames)) {
    if (std::strcmp(said, track) != 0) {
      std::snprintf(said, sizeof said, "%s", track);
      char host[SOUND_PATH_SIZE];
      if (!host_path(track, host, sizeof host)) host[0] = 0;
      char line[700];
      std::snprintf(line, sizeof line, "murov: the music %s does not play: %s", host,
                    platform_sound_failure_text(platform_sound_failure()));
      platform_print_error(line);
    }
    platform_stop_music(fade_frames);
    return;
  }
  std::snprintf(game_sound.music_track, sizeof game_sound.music_track, "%s", track);
  log_sound_start(SOUND_MUSIC_CHANNEL, track_name(track), heard_volume(SOUND_KIND_MUSIC, 100), 0);
}

void start_loaded_level_music() {
  if (game_sound.on == 0) return;
  // The portal's name field need not end in a NUL: at most its 32 bytes.
  char name[LEVEL_PATH_SIZE] = {};
  if (world.pending_level_name[0] != 0) {
    std::memcpy(name, world.pending_level_name, sizeof world.pending_level_name);
  } else {
    std::snprintf(name, sizeof name, "%s",
                  world.level_path[0] != 0 ? world.level_path : DEFAULT_LEVEL_FILE);
  }
  start_level_music(name, 0);
}
