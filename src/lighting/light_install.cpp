// set_lights: the one way validated light data reaches the live light state.
#include "lighting/light_install.h"

// Clears the live light state and then copies the caller's data into it element by element, so the
// source arrays need not outlive the call.
void set_lights(const LightConfig* config, const LightSource* sources, int32_t count,
                const uint32_t* lightmap) {
  reset_lights();
  lights.light_mode = static_cast<int32_t>(config->light_mode);
  lights.ambient_level = static_cast<int32_t>(config->ambient_level);
  lights.flashlight_on = static_cast<int32_t>(config->flashlight_on);
  lights.flashlight_range = static_cast<int32_t>(config->flashlight_range);
  lights.flashlight_intensity = static_cast<int32_t>(config->flashlight_intensity);
  lights.flashlight_cone = static_cast<int32_t>(config->flashlight_cone);
  // Slot 0 is skipped: 13 sources fill slots 1 to 13, and one more would overwrite a flash slot.
  for (int32_t i = 0; i < count; ++i) lights.light_slots[1 + i] = sources[i];
  for (int32_t cell = 0; cell < 1024; ++cell) lights.lightmap[cell] = lightmap[cell];
}
