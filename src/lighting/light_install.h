// Installing a level's light data: configuration, light sources and Lightmap at once.
#pragma once

#include <cstdint>

#include "lighting/light_state.h"

// Resets the light state, then takes the first six words of config, count sources into
// slots 1..count and the 1024 Lightmap cells. Checks nothing: callers validate first
// (count at most 13). The flash slots 14 and 15 end up cleared.
void set_lights(const LightConfig* config, const LightSource* sources, int32_t count,
                const uint32_t* lightmap);
