// The game's effects, the frame's answerless use press, the pause hold and the sound log.
#include "sound/game_sound.h"

#include <cstdio>
#include <cstring>

#include "platform/host_path.h"
#include "sound/sound_space.h"
#include "state/input_state.h"
#include "state/world_state.h"

// Loads one effect per event, starts effects centred or placed by the player's position, and logs
// each start that got a channel. Both play calls meet in start_effect, which needs
// start_game_sound to have filled the slots first. Notes about the use press and shots gather in
// game_sound until finish_frame_sounds settles them, once a frame. The log opens and closes
// independently of whether the game's sound is on.
GameSound game_sound;

namespace {

void say_silent_effect(const char* path) {
  char host[SOUND_PATH_SIZE];
  if (!host_path(path, host, sizeof host)) std::snprintf(host, sizeof host, "%s", path);
  char line[500];
  std::snprintf(line, sizeof line, "murov: the sound %s does not play: %s", host,
                platform_sound_failure_text(platform_sound_failure()));
  platform_print_error(line);
}

// A volume of 0, as for a source out of reach, returns before a channel is asked for, so it leaves
// no log line either.
void start_effect(int32_t event, int32_t volume, int32_t pan) {
  if (game_sound.on == 0 || event < 0 || event >= SOUND_EVENT_COUNT || volume <= 0) return;
  const int32_t channel = platform_play_effect(game_sound.slot_plus_one[event] - 1, volume, pan);
  if (channel < 0) return;
  log_sound_start(channel, sound_event_name(event), heard_volume(SOUND_KIND_EFFECTS, volume), pan);
}

}  // namespace

void start_game_sound() {
  game_sound.on = 1;
  platform_clear_effects();
  for (int32_t e = 0; e < SOUND_EVENT_COUNT; ++e) {
    char path[SOUND_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s%s.wav", SOUND_FOLDER, sound_event_name(e));
    // An episode's own effect of the name, else the game's.
    char shipped[SOUND_PATH_SIZE];
    const char* file = platform_shipped_file(path, shipped, sizeof shipped) ? shipped : path;
    const int32_t slot = platform_load_effect(file);
    // Stored one up so that the zero-initialised table means no effect; start_effect takes the 1
    // off again.
    game_sound.slot_plus_one[e] = slot + 1;
    if (slot < 0) say_silent_effect(file);
  }
  platform_music_gives_way(1);
}

void set_sound_frame(uint32_t frame) { game_sound.frame = frame; }

void play_sound_event(int32_t event) { start_effect(event, 100, 0); }

void play_sound_event_at(int32_t event, int32_t x, int32_t y) {
  if (game_sound.on == 0) return;
  // Subtracting in 64 bits keeps far-apart coordinates from overflowing a signed 32-bit int, which
  // is undefined.
  const int32_t dx = static_cast<int32_t>(static_cast<int64_t>(x) - player.x);
  const int32_t dy = static_cast<int32_t>(static_cast<int64_t>(y) - player.y);
  start_effect(event, sound_distance_volume(sound_distance(dx, dy)),
               sound_pan(dx, dy, player.angle));
}

void note_use_unanswered() { game_sound.use_unanswered = 1; }
void note_use_answered() { game_sound.use_unanswered = 0; }
void note_shot() { game_sound.shot_fired = 1; }

void finish_frame_sounds() {
  if (game_sound.use_unanswered != 0 && game_sound.shot_fired == 0) {
    play_sound_event(SOUND_USE_NOTHING);
  }
  // Without this reset one unanswered press would sound again on every later frame.
  game_sound.use_unanswered = 0;
  game_sound.shot_fired = 0;
  if (game_sound.on != 0) platform_pause_game_sound(input.paused != 0);
}

int32_t heard_volume(int32_t kind, int32_t volume) {
  // Three percentages multiply, so two factors of 100 are divided out: 80 at kind volume 50 and
  // overall volume 50 gives 20, rounded toward zero.
  return volume * platform_kind_volume(kind) * platform_volume() / 10000;
}

// --- The sound log ---------------------------------------------------------------------

int open_sound_log(const char* path) {
  // Closes a log still open, whose handle the next line would otherwise overwrite.
  close_sound_log();
  game_sound.log_file = platform_file_create_write(path);
  game_sound.log_failed = 0;
  return game_sound.log_file != PLATFORM_NO_FILE;
}

int close_sound_log() {
  if (game_sound.log_file == PLATFORM_NO_FILE) return 0;
  platform_file_close(game_sound.log_file);
  game_sound.log_file = PLATFORM_NO_FILE;
  return game_sound.log_failed == 0;
}

void log_sound_start(int32_t channel, const char* name, int32_t volume, int32_t pan) {
  if (game_sound.log_file == PLATFORM_NO_FILE) return;
  char line[SOUND_PATH_SIZE + 64];
  const int n = std::snprintf(line, sizeof line, "%u %d %s %d %d\n", game_sound.frame, channel,
                              name, volume, pan);
  // snprintf returns the untruncated length, so it is capped at the characters the buffer really
  // holds.
  const uint32_t length = n < 0 ? 0 : n < static_cast<int>(sizeof line) ? n : sizeof line - 1;
  if (!platform_file_write(game_sound.log_file, line, length)) game_sound.log_failed = 1;
}
