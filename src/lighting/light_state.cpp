// Storage of the lighting state and its reset.
#include "lighting/light_state.h"

LightState lights;

void reset_lights() {
  lights = LightState{};
  for (uint32_t& cell : lights.lightmap) cell = LIGHTMAP_DEFAULT;
}
