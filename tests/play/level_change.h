// Whether a frame loaded a level through a portal, from the world before and after it:
// the load behind a fade happens in the frame the fade turns to fading in; a portal
// without a fade loads within the player's step and names a new destination while no fade
// runs (every shipped way into such a portal passes another portal first, so its
// destination is never the one named already). A load that failed sets the load error
// timer in the same frame.
#pragma once

#include <cstring>

#include "state/world_state.h"
#include "world/doors_portals.h"

namespace play {

inline bool portal_load_ran(const WorldState& before, const WorldState& after) {
  const bool faded_in = before.transition_state != TRANSITION_FADING_IN &&
                        after.transition_state == TRANSITION_FADING_IN;
  const bool instant =
      before.transition_state == TRANSITION_IDLE && after.transition_state == TRANSITION_IDLE &&
      (std::strcmp(before.pending_level_name, after.pending_level_name) != 0 ||
       before.pending_x != after.pending_x || before.pending_y != after.pending_y ||
       before.pending_angle != after.pending_angle);
  return faded_in || instant;
}

}  // namespace play
