// Channel arithmetic on 0x00RRGGBB colours shared by the renderers: halving every channel
// at once, and adding to each channel with a ceiling of 255.
#pragma once

#include <cstdint>

// Every channel halved: the mask drops each channel's low bit so that none shifts into
// the channel below. Applied n times it is one mask of the n low bits and one shift.
constexpr uint32_t halve_channels(uint32_t colour) { return (colour & 0xFEFEFE) >> 1; }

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
