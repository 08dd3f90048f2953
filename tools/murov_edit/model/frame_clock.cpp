// The frame clock: whole game frames counted from its origin.
#include "murov_edit/model/frame_clock.h"

void start_clock(FrameClock& clock, uint64_t now_us) {
  if (clock.running) return;
  clock = FrameClock{true, now_us, 0};
}

void stop_clock(FrameClock& clock) { clock.running = false; }

uint32_t frames_due(FrameClock& clock, uint64_t now_us) {
  if (!clock.running || now_us < clock.origin_us) return 0;
  const uint64_t total = (now_us - clock.origin_us) / GAME_FRAME_US;
  if (total <= clock.frames) return 0;
  uint64_t due = total - clock.frames;
  if (due > MOST_FRAMES_AT_ONCE) {
    // The frames beyond the limit are dropped: the origin moves on by their time.
    clock.origin_us += (due - MOST_FRAMES_AT_ONCE) * GAME_FRAME_US;
    due = MOST_FRAMES_AT_ONCE;
  }
  clock.frames += due;
  return static_cast<uint32_t>(due);
}

uint64_t until_next_frame(const FrameClock& clock, uint64_t now_us) {
  const uint64_t next = clock.origin_us + (clock.frames + 1) * GAME_FRAME_US;
  return next > now_us ? next - now_us : 0;
}
