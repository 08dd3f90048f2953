// Where each frame's key state comes from: the platform's keyboard, or a demo file. The
// state is taken once per frame, so a frame sees one consistent set of keys and a recorded
// demo replays exactly.
#pragma once

#include <cstdint>

struct KeySnapshot {
  uint8_t down[256] = {};  // by virtual-key code
  int32_t in_front = 1;
};

extern KeySnapshot keys_now;

// Takes this frame's key state (and records it when a recording runs).
void capture_keys();

int key_down(int32_t virtual_key);
int window_in_front();
