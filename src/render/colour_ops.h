// Channel arithmetic on 0x00RRGGBB colours shared by the renderers: halving every channel
// at once, adding to each channel with a ceiling of 255, and the flat light mode's fixed
// darkening by depth that walls, sprites and glass share.
#pragma once

#include <cstdint>

// Every channel halved: the mask drops each channel's low bit so that none shifts into
// the channel below.
constexpr uint32_t halve_channels(uint32_t colour) { return (colour & 0xFEFEFE) >> 1; }

// The mask that clears the N low bits (0..3) of every channel.
template <int32_t N>
constexpr uint32_t halving_mask() {
  static_assert(N >= 0 && N <= 3);
  return N == 0 ? 0xFFFFFFFFu : N == 1 ? 0xFEFEFEu : N == 2 ? 0xFCFCFCu : 0xF8F8F8u;
}

// Halved N times in one step: one mask that clears the N low bits of every channel and one
// shift, so (t AND 0xFEFEFE) >> 1 twice is (t AND 0xFCFCFC) >> 2.
template <int32_t N>
constexpr uint32_t halve_channels_times(uint32_t colour) {
  return (colour & halving_mask<N>()) >> N;
}

// Flat light (light mode 0) darkens by depth in map units: halved from FLAT_FADE_DEPTH on,
// one dark grey from FLAT_DARK_DEPTH on, whatever the texel.
constexpr int32_t FLAT_FADE_DEPTH = 350;
constexpr int32_t FLAT_DARK_DEPTH = 700;
constexpr uint32_t FLAT_DARK_COLOUR = 0x111111;

// Adds the three channels of boost to those of colour; a channel that would pass 255
// stays at 255, so a bright colour whitens instead of carrying into the channel above.
// The top byte of colour is kept.
constexpr uint32_t add_channels_saturated(uint32_t colour, uint32_t boost) {
  uint32_t result = colour & 0xFF000000u;
  for (int32_t shift = 0; shift <= 16; shift += 8) {
    uint32_t channel = ((colour >> shift) & 0xFF) + ((boost >> shift) & 0xFF);
    if (channel > 0xFF) channel = 0xFF;
    result |= channel << shift;
  }
  return result;
}
