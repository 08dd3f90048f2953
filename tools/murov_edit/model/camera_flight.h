// The 3D view's camera flown with the keys: one game frame of it turns and walks as the
// player does in one frame of the game (the player's turn, walk and run speeds and the
// game's direction tables), through walls, kept on the map.
#pragma once

#include "murov_preview/preview_scene.h"

struct FlightKeys {
  bool forward = false, back = false, left = false, right = false;  // walk and strafe
  bool turn_left = false, turn_right = false;
  bool run = false;

  bool any() const { return forward || back || left || right || turn_left || turn_right; }
};

// One game frame of flight.
void fly_one_frame(PreviewView& view, const FlightKeys& keys);
