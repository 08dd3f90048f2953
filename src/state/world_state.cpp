// Storage of the world state, created with the process.
#include "state/world_state.h"

WorldState world;
Player player;
PlayerStats stats;
GameOptions options;
ViewSettings view_settings;
