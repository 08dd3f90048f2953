// The game's sound above the engine: the effect of every event of play, placed in the
// level from the player's position, the music of each level, and the sound log that
// names every sound started. All of it is off unless the game was started with --game;
// then the effects come from the sound folder (assets\sounds\NAME.wav, NAME the event's)
// and each level's music from the manifest or the music file (sound/level_music.h). The
// effects are the game's own: an episode mounted in place of the assets folder may hold
// its own sounds/NAME.wav for any of them, and the others are the game's shipped ones.
// The sound log works in every run: without the game it names the scene channel only.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "sound/sound_events.h"

constexpr const char* SOUND_FOLDER = "assets\\sounds\\";
constexpr int32_t MUSIC_CROSSFADE_FRAMES = 60;
constexpr uint32_t SOUND_PATH_SIZE = 300;

struct GameSound {
  int32_t on = 0;      // --game: effects and music
  uint32_t frame = 1;  // the state dump's frame value of the frame being made
  int32_t slot_plus_one[SOUND_EVENT_COUNT] = {};  // each event's effect slot + 1; 0: none
  // This frame's use press found nothing (no door, no portal, no switch), and whether a
  // shot went off in it (Space both uses and fires: a shot answers the press).
  int32_t use_unanswered = 0;
  int32_t shot_fired = 0;
  // The track that plays (an engine path), "" for none.
  char music_track[SOUND_PATH_SIZE] = {};
  int32_t log_file = PLATFORM_NO_FILE;
  int32_t log_failed = 0;
};

extern GameSound game_sound;

// Turns the game's sound on: loads the effect of every event (with an episode mounted, its
// own when it holds one, else the game's); each file that does not load is named once on
// standard error and that event plays nothing. An episode's effect that is there but does
// not load is not replaced by the game's: the episode asked for it.
void start_game_sound();

// The frame number the sound log gives the sounds started from now on.
void set_sound_frame(uint32_t frame);

// Starts the event's effect: centred at full volume (the player's own sounds), or placed
// at (x, y) in map units, heard from the player. A source beyond the reach plays nothing.
void play_sound_event(int32_t event);
void play_sound_event_at(int32_t event, int32_t x, int32_t y);

// The frame's use press: nothing took it (the world), a switch took it (the entities), a
// shot went off (the weapons).
void note_use_unanswered();
void note_use_answered();
void note_shot();

// After the world's step of every frame, paused or not: the answerless use press, and
// the effects and music held while the pause menu is open.
void finish_frame_sounds();

// --- The sound log ---------------------------------------------------------------------
// One line per sound started: FRAME CHANNEL NAME VOLUME PAN, FRAME the state dump's frame
// value of the frame it starts in, CHANNEL 0..7 for effects, 8 the scene, 9 the music,
// VOLUME 0..100 after distance and the volume settings, PAN -100..100.

int open_sound_log(const char* path);
// 1 when every line reached the file (0 also when none was open).
int close_sound_log();
void log_sound_start(int32_t channel, const char* name, int32_t volume, int32_t pan);

// The volume, 0..100, a sound of the kind at the given own volume plays at now.
int32_t heard_volume(int32_t kind, int32_t volume);
