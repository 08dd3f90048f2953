// Real time as game frames: what moves in the editor (the camera's flight, the light
// animation, a scene's Play) steps one game frame per 1/60 s of real time, whatever the
// speed of the window's loop, so that it moves as fast as in the game.
#pragma once

#include <cstdint>

// A game frame of real time. The game runs a frame once 16 ms have passed since the last
// one began, waiting in sleeps of 1 ms, which comes to 60 frames a second.
constexpr uint64_t GAME_FRAME_US = 1000000 / 60;
// The most frames a clock gives at once: after a longer stall (a dialog, a slow frame) the
// lost time is dropped rather than run through in a jump.
constexpr uint32_t MOST_FRAMES_AT_ONCE = 8;

struct FrameClock {
  bool running = false;
  uint64_t origin_us = 0;  // when frame 0 began
  uint64_t frames = 0;     // frames given since the origin
};

// Starts the clock at now (a running clock goes on as it is): its first frame is due one
// frame's time later.
void start_clock(FrameClock& clock, uint64_t now_us);
void stop_clock(FrameClock& clock);

// The frames due since the last call, at most MOST_FRAMES_AT_ONCE; 0 when stopped.
uint32_t frames_due(FrameClock& clock, uint64_t now_us);

// Microseconds until the next frame is due (0 when one is due now).
uint64_t until_next_frame(const FrameClock& clock, uint64_t now_us);
