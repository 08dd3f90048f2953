// The music file beside a level, read whole (it is small), and the level's track started
// over the one before.
#include "sound/level_music.h"

#include <cstdio>
#include <cstring>

#include "episode/episode.h"
#include "level/level_file.h"
#include "level/level_music_file.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "sound/game_sound.h"
#include "state/world_state.h"

namespace {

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

// The track the music file beside the level names, as an engine path; 0 when there is no
// file, it names none, or it is damaged (said once).
int track_beside(const char* level, char* out, uint32_t size) {
  char path[SOUND_PATH_SIZE];
  if (!music_file_name(level, path, sizeof path)) return 0;
  char text[MUSIC_FILE_MAX_BYTES + 1];
  uint32_t length = 0;
  if (!read_music_file(path, text, &length)) return 0;
  char name[MUSIC_TRACK_NAME_SIZE];
  char fault[120];
  if (!parse_music_file(text, length, name, fault, sizeof fault)) {
    char what[160];
    std::snprintf(what, sizeof what, "is damaged (%s)", fault);
    say_once(path, what);
    return 0;
  }
  if (name[0] == 0) return 0;
  const int written = std::snprintf(out, size, "%s%s", MUSIC_FOLDER, name);
  return written > 0 && static_cast<uint32_t>(written) < size;
}

// The track the mounted episode's manifest names for the level (music.LEVEL.dat=FILE), as
// an engine path into the assets folder; 0 when no episode is mounted or it names none.
int track_of_manifest(const char* level, char* out, uint32_t size) {
  if (!in_assets_folder(level)) return 0;
  const char* file = episode_level_music(level + 7);  // the name after "assets" and a separator
  if (file == nullptr) return 0;
  const int written = std::snprintf(out, size, "assets\\%s", file);
  if (written <= 0 || static_cast<uint32_t>(written) >= size) return 0;
  for (char* c = out; *c != 0; ++c) {
    if (*c == '/') *c = '\\';
  }
  return 1;
}

// The track's name for the sound log: its file name ("checkpoint.ogg").
const char* track_name(const char* track) {
  const char* name = track;
  for (const char* c = track; *c != 0; ++c) {
    if (*c == '\\' || *c == '/') name = c + 1;
  }
  return name;
}

}  // namespace

int level_music_track(const char* level_name, char* out, uint32_t size) {
  out[0] = 0;
  char level[LEVEL_PATH_SIZE];
  if (level_name == nullptr || level_name[0] == 0 || resolve_level_path(level_name, level) == 0) {
    return 0;
  }
  // An episode's manifest names the track over the file beside the level.
  if (track_of_manifest(level, out, size) || track_beside(level, out, size)) return 1;
  out[0] = 0;
  return 0;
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
