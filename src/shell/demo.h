// Demos: per-frame key states as text, one frame or a run of frames per line:
//   KEYS  or  COUNT: KEYS     KEYS = "-" or key names separated by spaces
// Names (any case): A..Z 0..9 UP DOWN LEFT RIGHT SPACE SHIFT CTRL TAB ESC F1..F12 MOUSE1,
// and NOFOCUS for a frame in which the window is not in front. Blank lines and lines
// starting with '#' are skipped.
#pragma once

#include <cstdint>

constexpr uint32_t DEMO_MAX_RUNS = 65536;
constexpr uint32_t DEMO_MAX_BYTES = 4u << 20;
constexpr uint32_t DEMO_ERROR_SIZE = 160;

// One run of identical frames: bit i of keys is key i of the demo key list; the top bit
// is NOFOCUS.
struct DemoRun {
  uint32_t count;
  uint64_t keys;
};

struct DemoState {
  DemoRun runs[DEMO_MAX_RUNS] = {};
  uint32_t run_count = 0;
  int32_t playing = 0;
  uint32_t run_index = 0;     // the run the next frame comes from
  uint32_t run_used = 0;      // frames already taken from it
  char error[DEMO_ERROR_SIZE] = {};
};

extern DemoState demo;

// Parses demo text (length bytes, no terminator needed) and arms playback. Returns 1, or
// 0 with demo.error naming the line and the fault.
int demo_load_text(const char* text, uint32_t length);

// Reads and parses a demo file. Returns 1, or 0 with demo.error set.
int demo_load_file(const char* path);

// Fills the snapshot from the next demo frame. Returns 0 when the demo has no frame left.
int demo_next_frame(uint8_t (&down)[256], int32_t& in_front);

// 1 once playback has handed out every frame.
int demo_finished();

// Recording: every captured frame is appended, in runs, to the file.
int demo_record_open(const char* path);
void demo_record_frame(const uint8_t (&down)[256], int32_t in_front);
void demo_record_close();
