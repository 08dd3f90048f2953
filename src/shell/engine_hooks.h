// The hooks through which the lower layers reach the upper ones: the world's level and
// door events and the scenes' portal entry. Installed once by start-up.
#pragma once

// Points every hook at the procedure that serves it.
void install_engine_hooks();
