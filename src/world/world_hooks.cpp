// Storage of the world's hooks; empty until start-up installs them.
#include "world/world_hooks.h"

WorldHooks world_hooks;
