// Storage of the world's hooks; empty until start-up installs them.
#include "level/world_hooks.h"

WorldHooks world_hooks;
