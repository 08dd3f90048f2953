// The level-change fade: sixteen steps out to black, the load behind the black frame, and
// sixteen steps back in. It darkens the finished frame, after the screenshot was taken.
#include "world/transition.h"

#include "level/world_hooks.h"
#include "render/frame_buffer.h"
#include "state/world_state.h"
#include "world/doors_portals.h"

namespace {

// Each channel times k/16, k = 16 - fade; the top byte becomes 0.
void darken_frame(int32_t fade) {
  if (fade <= 0) return;
  if (fade >= TRANSITION_FADE_STEPS) {
    for (uint32_t& pixel : frame_buffer) pixel = 0;
    return;
  }
  const uint32_t k = static_cast<uint32_t>(TRANSITION_FADE_STEPS - fade);
  for (uint32_t& pixel : frame_buffer) {
    const uint32_t b = ((pixel & 0xFF) * k) >> 4;
    const uint32_t g = (((pixel >> 8) & 0xFF) * k) >> 4;
    const uint32_t r = (((pixel >> 16) & 0xFF) * k) >> 4;
    pixel = (r << 16) | (g << 8) | b;
  }
}

}  // namespace

void step_transition() {
  switch (world.transition_state) {
    case TRANSITION_FADING_OUT:
      world.transition_fade += 1;
      if (world.transition_fade >= TRANSITION_FADE_STEPS) {
        world.transition_fade = TRANSITION_FADE_STEPS;
        world.transition_state = TRANSITION_LOADING;
        if (world_hold_level_change()) break;
        load_pending_level();
        world.transition_state = TRANSITION_FADING_IN;
      }
      break;
    case TRANSITION_LOADING:
      if (world_hold_level_change()) break;
      load_pending_level();
      world.transition_state = TRANSITION_FADING_IN;
      break;
    case TRANSITION_FADING_IN:
      world.transition_fade -= 1;
      if (world.transition_fade <= 0) {
        world.transition_fade = 0;
        world.transition_state = TRANSITION_IDLE;
        // The load behind the black frame succeeded when it left no error line.
        if (world.load_error_timer == 0) world_level_changed();
        return;  // the last step leaves the frame as drawn
      }
      break;
    default:
      return;
  }
  darken_frame(world.transition_fade);
}
