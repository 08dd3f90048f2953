// Where a sound is heard from: its loudness falls off with distance and its pan follows
// its bearing from the view direction, both in whole numbers and fixed when it starts.
#pragma once

#include <cstdint>

constexpr uint32_t SOUND_FULL_WITHIN = 64;    // map units: full volume up to here
constexpr uint32_t SOUND_SILENT_FROM = 1536;  // map units (24 cells): nothing from here on

// The distance from (0, 0) to (dx, dy), rounded down.
uint32_t sound_distance(int32_t dx, int32_t dy);

// 100 within SOUND_FULL_WITHIN, 0 from SOUND_SILENT_FROM on, linear between (rounded down).
int32_t sound_distance_volume(uint32_t distance);

// The pan of a source at (dx, dy) from a listener facing angle (angle steps): -100 at 90
// degrees to the left, 100 at 90 degrees to the right, the sine of the bearing between
// (so a source behind comes back towards the middle), rounded towards 0; 0 at distance 0.
// Needs the angle tables.
int32_t sound_pan(int32_t dx, int32_t dy, int32_t angle);
