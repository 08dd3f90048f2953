// The world-frozen test that movement, entities and weapons ask before they act.
#pragma once

// Non-zero while the player step stopped early this frame (movement_blocked), the player
// is dead, a scene plays or is about to start, a level change runs, or the pause menu is
// open: entities and weapons skip their step, and the player step skips the walk-in
// portal test.
int is_world_frozen();
