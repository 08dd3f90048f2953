// The level-change fade: sixteen steps out to black, the load behind the black frame, and
// sixteen steps back in.
#pragma once

#include <cstdint>

constexpr int32_t TRANSITION_FADE_STEPS = 16;  // transition_fade 16 is a black frame

// One frame of the level change: fade out, load behind the black frame, fade in; darkens
// the finished frame by transition_fade.
void step_transition();
