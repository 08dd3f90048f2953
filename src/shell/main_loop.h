// The shell: start-up, the paced main loop, the order of one frame and the exit sequence.
#pragma once

#include <cstdint>

struct ShellState {
  int32_t running = 1;
  int32_t frame_interval_ms = 16;
  uint32_t last_frame_tick = 0;
  int32_t fps_frames = 0;
  uint32_t fps_window_start = 0;
  int32_t fps_value = 60;
  uint32_t frames_run = 0;     // frames of the game completed (a loaded save sets it)
  uint32_t frames_played = 0;  // frames this process ran, for --frames and the timedemo
  uint64_t loop_start_us = 0;  // real time at the start of the loop, for the timedemo
};

enum StartUpResult : int32_t {
  START_UP_NO_WINDOW = 0,  // a windowed run found no display
  START_UP_OK = 1,
  START_UP_REFUSED = 2,  // the episode to play cannot be used (said on standard error)
};

extern ShellState shell;

// Process entry: run options, start-up, main loop, exit. Returns the exit code.
int process_entry(int argc, char** argv);

// Start-up from the launch options to the first tick; see StartUpResult. With
// "--preview:NAME" as the level path the preview server takes over and it never returns.
int32_t start_up();

// Runs the loop until the exit sequence; returns its exit code.
int run_main_loop();

// One frame in the fixed order.
void run_frame();

// The window's destroy message: stop the loop and post the quit message.
void window_destroyed();

// The exit sequence shared by every way out of the game. Returns the exit code: 0, or 1
// when the state dump or the recording could not be written whole.
int exit_sequence();
