// The text hooks, empty until the game from the title installs its own.
#include "render/text_hooks.h"

TextHooks text_hooks;
