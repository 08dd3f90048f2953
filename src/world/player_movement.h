// The player's step of one frame: the scene keys, turning, the use action, movement with
// one collision probe per axis against the TileMap, and the walk-in portal test.
#pragma once

// Called once per frame after input sampling while the pause menu is closed. Sets
// movement_blocked to 1 unless the step reaches its movement phase.
void update_player();
