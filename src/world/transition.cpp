// The level-change fade: sixteen steps out to black, the load behind the black frame, and
// sixteen steps back in. It darkens the finished frame, after the screenshot was taken.
#include "world/transition.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
  // Four pixels at a time, each two of them as eight 16-bit channels times k (at most
  // 255 * 15, no lane overflows), shifted and narrowed back; the top bytes meet 0.
  static_assert(FB_PIXELS % 4 == 0);
  const __m128i factors =
      _mm_setr_epi16(static_cast<int16_t>(k), static_cast<int16_t>(k), static_cast<int16_t>(k), 0,
                     static_cast<int16_t>(k), static_cast<int16_t>(k), static_cast<int16_t>(k), 0);
  const __m128i zero = _mm_setzero_si128();
  for (int32_t i = 0; i < FB_PIXELS; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(frame_buffer + i);
    const __m128i four = _mm_loadu_si128(at);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(four, zero), factors), 4);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(four, zero), factors), 4);
    _mm_storeu_si128(at, _mm_packus_epi16(low, high));
  }
#else
  for (uint32_t& pixel : frame_buffer) {
    const uint32_t b = ((pixel & 0xFF) * k) >> 4;
    const uint32_t g = (((pixel >> 8) & 0xFF) * k) >> 4;
    const uint32_t r = (((pixel >> 16) & 0xFF) * k) >> 4;
    pixel = (r << 16) | (g << 8) | b;
  }
#endif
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
