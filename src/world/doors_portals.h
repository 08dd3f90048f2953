// Doors and portals: the use action on the cell in front of the player, the prompt query
// behind it, the walk-in portal test, and the start of a level change (its fade is in
// world/transition.h).
#pragma once

#include <cstdint>

constexpr int32_t USE_DISTANCE = 60;        // map units ahead of the player
constexpr int32_t LOAD_ERROR_FRAMES = 180;  // frames the failed-change line shows

enum UsePrompt : int32_t {
  USE_PROMPT_NONE = 0,
  USE_PROMPT_DOOR = 1,
  USE_PROMPT_PORTAL = 2,
};

// The cell that holds the point USE_DISTANCE map units ahead along player.angle.
void cell_in_front(int32_t* column, int32_t* row);

// Opens or closes the door in front (and calls the door_toggled hook), or activates the
// portal there.
void use_action();

// What the use key would act on in front: USE_PROMPT_NONE, _DOOR or _PORTAL.
int32_t use_prompt();

// Fires the portal of the player's cell once when the player's centre enters that cell.
void check_walk_in_portal();

// Starts a level change to the named level file (a PortalRecord's 32-byte field), arriving
// at column x, row y facing angle; behind a fade when fade is not 0, else at once. Ignored
// while a level change runs.
void activate_portal(const char* name, int32_t x, int32_t y, int32_t angle, int32_t fade);

// Loads the pending destination and calls the level_loaded hook; on failure the current
// level stays and the error line shows for LOAD_ERROR_FRAMES frames.
void load_pending_level();
