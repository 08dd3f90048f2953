// The built-in level that stands in when the start level cannot be loaded: a bordered
// 32x32 room split by two walls, with two closed doors and a few pillars.
#pragma once

// Builds the default level into the world, scene and light state. The caller then
// initialises the entity states, as after any level load.
void build_default_level();
