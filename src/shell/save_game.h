// Save games: the blocks of the engine's state table that make up a game (world, player,
// statistics, options, input, entities, lights, scene, toast), the frame count and the
// sound that plays, written as one file with a magic, a version and a checksum. F5 saves
// to the oldest of three quicksave slots, a completed level change to the autosave, F9
// loads the newest save, and --continue starts from it. Saves are taken and loaded between
// two frames: after a load the game goes on exactly as it went on after the save.
//
// The file, little-endian:
//   0  "MVSV"
//   4  u32 version (SAVE_VERSION)
//   8  u32 sequence: larger is newer
//   12 u32 layout: the save layout word (shell/save_layout.h), a CRC-32 over each saved
//      block's name and size and over every field of it and of the SaveExtras: the field's
//      name, offset, size, kind of number (signed, unsigned, char) and array counts, and
//      the same for the fields of each struct it is made of. A save of a build whose saved
//      state differs in any of these counts as one of another version.
//   16 u32 payload size
//   20 u32 CRC-32 of the payload
//   24 the payload: each saved block's bytes in table order, then a SaveExtras
// Version 1 had a layout word of the blocks' names and sizes alone.
#pragma once

#include <cstdint>

#include "episode/episode_manifest.h"
#include "hud/toast.h"
#include "platform/platform.h"
#include "shell/save_layout.h"

constexpr uint8_t SAVE_MAGIC[4] = {'M', 'V', 'S', 'V'};
constexpr uint32_t SAVE_VERSION = 2;
constexpr uint32_t SAVE_HEADER_SIZE = 24;
constexpr uint32_t SAVE_MAX_BYTES = 1u << 16;
constexpr int32_t QUICKSAVE_SLOTS = 3;
constexpr const char* SAVE_FOLDER = "saves\\";
constexpr const char* AUTOSAVE_NAME = "autosave.sav";

// What a save holds beside the blocks.
struct SaveExtras {
  uint32_t frames_run;  // the frames done, the one that saved included
  int32_t fps_value;
  int32_t fps_frames;
  uint32_t fps_window_ms;                     // ticks since the frames-per-second window began
  char sound_file[PLATFORM_SOUND_FILE_SIZE];  // the sound that plays; "" when none
  int32_t sound_loop;
  uint32_t sound_elapsed_ms;
  // The episode the game played ("" and 0 for the bare engine): a save loads only into the
  // same episode, and only into a version whose levels are the same.
  char episode_name[EPISODE_TEXT_SIZE];
  char episode_version[EPISODE_VERSION_SIZE];
  uint32_t episode_levels;  // episode_levels_word of its levels
};

// Why a save was not loaded.
enum SaveRefusal : int32_t {
  SAVE_LOADED = 0,
  SAVE_NONE = 1,           // no save at all
  SAVE_UNREADABLE = 2,     // the file cannot be opened or read
  SAVE_NOT_A_SAVE = 3,     // no save's magic
  SAVE_CUT_SHORT = 4,      // shorter than its header says
  SAVE_OTHER_VERSION = 5,  // another version or another layout of the state
  SAVE_DAMAGED = 6,        // the checksum does not match, or bytes beyond the payload
  SAVE_UNFIT = 7,          // whole, but a count or index in it is beyond its table
  SAVE_OTHER_EPISODE = 8,  // a save of another episode (or of the bare game, or the reverse)
  SAVE_OTHER_LEVELS = 9,   // a save of this episode in a version whose levels differ
};

// A line on the window only, in the toast's place and style: what a save or load did. It
// is drawn over the finished frame as it goes to the window and taken off again, so it
// changes nothing a frame, a screenshot or the state holds.
struct NoticeState {
  char text[TOAST_TEXT_SIZE] = {};
  int32_t timer = 0;
  int32_t colour = 0;
};

struct SaveGameState {
  int32_t armed = 0;  // start-up of the game armed the saves (not a test's bare frames)
  // 1 while the end of a frame saves or loads: the main loop counts that frame after it.
  int32_t in_frame = 0;
  uint8_t latch_save = 0;
  uint8_t latch_load = 0;
  int32_t save_requested = 0;
  int32_t load_requested = 0;
  int32_t autosave_due = 0;
  NoticeState notice;
};

extern SaveGameState saves;

// The blocks of this build's saves, in the order of the file: the state table's blocks a
// save holds, then "extras" (the SaveExtras). Returns their number.
constexpr uint32_t SAVE_MAX_BLOCKS = 32;
uint32_t saved_blocks(SavedBlock (&out)[SAVE_MAX_BLOCKS]);

// The words for a refusal, e.g. "it is cut short".
const char* save_refusal_text(int32_t refusal);

// Composes a save of the game as it is into out (size bytes); returns its length, 0 when
// it does not fit.
uint32_t compose_save(uint8_t* out, uint32_t size, uint32_t sequence);

// Checks a save's bytes: SAVE_LOADED when they are a whole save of this version.
int32_t check_save(const uint8_t* data, uint32_t size);

// Checks a save's bytes and, when they pass, puts the game back as it was saved; a game
// whose counts or indices reach beyond their tables is put back as it was before. Returns
// SAVE_LOADED, or the refusal with nothing changed.
int32_t load_save_bytes(const uint8_t* data, uint32_t size);

// Writes a save of the game to path (through a temporary file and a rename). 1 on success.
int write_save_file(const char* path, uint32_t sequence);

// Reads, checks and loads the save at path. Returns SAVE_LOADED or the refusal.
int32_t load_save_file(const char* path);

// The path of quicksave slot 0..QUICKSAVE_SLOTS-1, or of the autosave with slot -1, in the
// user's data directory. Returns 0 when there is no data directory.
int save_path(int32_t slot, char* out, uint32_t size);

// The autosave hook: a completed level change asks for an autosave at the frame's end.
void request_autosave();

// At the end of a frame: the autosave, the quicksave and the load asked for in it.
void run_save_requests();

// --continue: loads the newest save. Returns SAVE_LOADED or the refusal; the refusal is
// said on standard error.
int32_t continue_from_newest_save();

// Shows a notice for a second and a half.
void show_notice(const char* text, int32_t colour);

// Presents the frame with the notice over it, if one shows, and counts the notice down.
void present_with_notice(int32_t dest_w, int32_t dest_h);
