// Demos: per-frame key states as text, one frame or a run of frames per line:
//   KEYS  or  COUNT: KEYS     KEYS = "-" or key names separated by spaces
// Names (any case): A..Z 0..9 UP DOWN LEFT RIGHT SPACE SHIFT CTRL TAB ESC F1..F12 MOUSE1
// MINUS EQUALS, NOFOCUS for a frame in which the window is not in front, and TURN=N for
// the mouse's turn of the frame in angle steps (-512..512, positive to the right). Blank
// lines and lines starting with '#' are skipped. Before the first frame a line
//   SET name=value ...        names: minimap debug_hud fewer_flashes volume effects_volume
//                             music_volume scene_volume
// gives settings the run starts with, over those of the command line.
#pragma once

#include <cstdint>

constexpr uint32_t DEMO_MAX_BYTES = 32u << 20;  // a demo file; recordings stop there too
constexpr uint32_t DEMO_ERROR_SIZE = 160;
constexpr int32_t DEMO_MAX_TURN = 512;  // the largest mouse turn of one frame

// One run of identical frames: bit i of keys is key i of the demo key list; the top bit
// is NOFOCUS. turn is the mouse's turn of each of its frames.
struct DemoRun {
  uint32_t count;
  uint64_t keys;
  int32_t turn;
};

// The settings a SET line gives; -1 where it names none.
struct DemoSettings {
  int32_t minimap = -1;
  int32_t debug_hud = -1;
  int32_t fewer_flashes = -1;
  int32_t volume = -1;
  int32_t effects_volume = -1;
  int32_t music_volume = -1;
  int32_t scene_volume = -1;
};

struct DemoState {
  // Playback: the whole text is checked on load, then read line by line as frames go.
  int32_t playing = 0;
  uint32_t length = 0;       // bytes of text in the demo buffer
  uint32_t cursor = 0;       // where the next line starts
  DemoRun run = {0, 0, 0};   // the run the next frames come from
  uint32_t run_used = 0;     // frames already taken from it
  uint64_t frames_left = 0;  // frames not yet handed out
  DemoSettings settings;     // of the demo's SET line
  char error[DEMO_ERROR_SIZE] = {};
  // Recording.
  int32_t record_file = -1;
  DemoRun record_run = {0, 0, 0};
  uint32_t record_used = 0;     // bytes waiting in the record buffer
  uint32_t record_written = 0;  // bytes in the file so far
  int32_t record_truncated = 0;
  int32_t record_write_failed = 0;  // a write failed: the file is incomplete, nothing more goes in
  char record_buffer[4096] = {};
};

extern DemoState demo;

// Checks demo text (length bytes, no terminator needed), keeps a copy and arms playback.
// Returns 1, or 0 with demo.error naming the line and the fault.
int demo_load_text(const char* text, uint32_t length);

// Reads and checks a demo file. Returns 1, or 0 with demo.error set.
int demo_load_file(const char* path);

// Fills the snapshot from the next demo frame, and *turn (when given) with its mouse turn.
// Returns 0 when the demo has no frame left.
int demo_next_frame(uint8_t (&down)[256], int32_t& in_front, int32_t* turn = nullptr);

// 1 once playback has handed out every frame.
int demo_finished();

// Recording: every captured frame is appended, in runs, to the file. The first line names
// the command line the recording was made with.
int demo_record_open(const char* path);
// Writes the SET line of the settings that differ from the built-in ones (none: no line).
// Called once, before the first frame is recorded.
void demo_record_settings(const DemoSettings& settings);
void demo_record_frame(const uint8_t (&down)[256], int32_t in_front, int32_t turn = 0);
// How a recording ended.
enum DemoRecordOutcome : int32_t {
  DEMO_RECORD_WRITTEN = 0,       // every frame is in the file (or nothing was recorded)
  DEMO_RECORD_CUT = 1,           // it stopped at DEMO_MAX_BYTES
  DEMO_RECORD_WRITE_FAILED = 2,  // a write failed, for example on a full disk
};

// Writes what is left and closes the file.
DemoRecordOutcome demo_record_close();
