// The light sources at run time: their animation step, the two weapon flashes, and the
// two queries shading builds on: how much of one light reaches a point, and whether a
// straight line between two points is clear for light.
#pragma once

#include <cstdint>

#include "lighting/light_state.h"
#include "math/fixed_point.h"

// One animation step: light_clock + 1, then every live light of slots 1..15 gets its
// current_intensity for this frame (steady, pulsing, flickering), and fading lights lose
// their decay, freeing the slot (flags 0) when they reach 0. Called once a game frame
// while the game is not paused, after the weapons; the preview server sets light_clock
// to the frame it wants minus 1 and calls it once.
void animate_lights();

// Fill the muzzle-flash slot (14) or the explosion slot (15) with a fading light at
// (x, y), map units, overwriting a flash still in progress. The weapons call these when
// the pistol or shotgun fires (at the player) and when a barrel explodes (at the barrel).
// Since the weapons run before animate_lights, a muzzle flash is lit at 180, 120 and 60 in
// three frames and is gone in the fourth; an explosion at 243, 231 .. 3 over 21 frames.
void light_muzzle_flash(int32_t x, int32_t y);
void light_explosion(int32_t x, int32_t y);

// 1 when light from (x0, y0) reaches (x1, y1): every cell the segment enters, the target
// cell included (the start cell is not tested), lets light through. A segment through a
// grid corner also needs both cells beside the corner open. Positions of 2048 or more
// (negative ones too) are never reached. At most 65 cell steps.
int32_t light_visible(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Between these two calls the tile map must not change: light_visible may then answer a
// clear line from a table of the cells that block light, made by begin_light_frame when the
// tile map changed since the last frame, instead of walking it. render_view brackets its
// drawing with them (through the shading frame); outside a bracket every line is walked.
void begin_light_frame();
void end_light_frame();

// Within a light frame: 1 when light_visible from (x0, y0) is 1 for every point of cell
// (cell_x, cell_y) that lies on no grid line, as no cell between the two blocks light (both
// inside the grid); 0 when that is not known. Outside a light frame always 0.
int32_t light_reaches_cell(int32_t x0, int32_t y0, int32_t cell_x, int32_t cell_y);

// Within a light frame: light_visible from the light of slot (1..15) standing at (x0, y0)
// to (x1, y1). The answer for a point on a wall's sample line (one map unit in front of a
// face) is kept, and given again while the light stands where it stood and the tile map is
// the same, across columns and frames; a door, any tile written or a level loaded drops
// every answer kept, and a light that moved drops its own.
// point is light_sample_point(x1, y1), which the caller may have found once for all the
// lights of a sample.
int32_t light_line_seen(int32_t slot, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t point);

// Within a light frame, for reading light_line_seen's kept answers without asking: the
// epoch of the answers kept for the light of slot standing at (x0, y0), as light_line_seen
// notes it first (a light that moved drops its answers). It holds for the rest of the
// frame, as nothing moves within it.
uint32_t light_line_epoch(int32_t slot, int32_t x0, int32_t y0);

// The index of (x, y) among the SAMPLE_LINE_POINTS points whose lines light_line_seen keeps,
// or -1 for a point on no sample line.
int32_t light_sample_point(int32_t x, int32_t y);

// The answers light_line_seen keeps: for each slot the light's position, and for each
// point of the sample lines whether the answer is known and what it is, in words of 32
// points stamped with the slot's epoch (a word of an older epoch knows nothing, so dropping
// a slot's answers is one step). Derived from the tile map and the light positions and
// checked against them, so it is not engine state.
constexpr int32_t SAMPLE_LINE_POINTS = 2 * 2 * MAP_SIZE * MAP_SIZE * CELL_SIZE;  // 262144
struct LightLineCache {
  uint8_t tiles[MAP_CELLS] = {};  // the tile map the answers and the table hold for
  uint8_t tiles_known = 0;
  uint16_t blocked_before[MAP_SIZE + 1][MAP_SIZE + 1] = {};
  struct Source {
    int32_t x = 0, y = 0;
    uint32_t epoch = 0;  // 0: nothing kept for this slot yet
  } sources[LIGHT_SLOTS];
  struct Answers {
    uint32_t known;
    uint32_t seen;
    uint32_t epoch;
  } answers[LIGHT_SLOTS][SAMPLE_LINE_POINTS / 32] = {};
};
extern LightLineCache light_line_cache;

// What a light of current_intensity gives at distance d below its radius: falling off
// linearly from current_intensity at the light to 0 at its radius.
inline int32_t light_falloff(const LightSource& light, uint32_t d) {
  const uint32_t radius = static_cast<uint32_t>(light.radius);
  return static_cast<int32_t>((radius - d) * static_cast<uint32_t>(light.current_intensity) /
                              radius);
}

// What reaches (x, y) of the light once its distance d to the point (approx_distance) is
// known to be below its radius: 0 when a shadowed light's line to the point is blocked,
// else falling off linearly from current_intensity at the light to 0 at its radius.
inline int32_t light_within_reach(const LightSource& light, int32_t x, int32_t y, uint32_t d) {
  if ((light.flags & LIGHT_SHADOWS) != 0 && !light_visible(light.x, light.y, x, y)) return 0;
  return light_falloff(light, d);
}

// 0..255: what reaches (x, y) of the light, 0 beyond its radius. Inline, as shading asks
// it of every light for every wall column; a point out of reach costs no walk, since the
// distance test comes first.
inline int32_t light_at(const LightSource& light, int32_t x, int32_t y) {
  const uint32_t d = approx_distance(wrap_sub(x, light.x), wrap_sub(y, light.y));
  if (d >= static_cast<uint32_t>(light.radius)) return 0;
  return light_within_reach(light, x, y, d);
}

// The answer light_line_seen keeps for slot at its epoch (light_line_epoch) and point
// (0 or more): 1 seen, 0 not seen, -1 none kept (then ask light_line_seen).
inline int32_t kept_line_answer(int32_t slot, uint32_t epoch, int32_t point) {
  const LightLineCache::Answers& answers = light_line_cache.answers[slot][point >> 5];
  const uint32_t bit = 1u << (point & 31);
  if (answers.epoch != epoch || (answers.known & bit) == 0) return -1;
  return (answers.seen & bit) != 0 ? 1 : 0;
}
