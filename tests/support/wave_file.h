// Wave files as bytes, written field by field without any wave reader: PCM of any width,
// channel count and rate around the given sample bytes.
#pragma once

#include <cstdint>
#include <string>

inline std::string wave_file(uint16_t bits, uint16_t channels, uint32_t rate,
                             const std::string& data) {
  auto u32 = [](uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
  };
  auto u16 = [](uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  const uint16_t frame_bytes = static_cast<uint16_t>(bits / 8 * channels);
  const uint32_t size = static_cast<uint32_t>(data.size());
  return "RIFF" + u32(36 + size) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(channels) +
         u32(rate) + u32(rate * frame_bytes) + u16(frame_bytes) + u16(bits) + "data" + u32(size) +
         data;
}

// n sample bytes of a ramp that never repeats within 251 bytes, so any slice of it can be
// found again in an output stream.
inline std::string sample_bytes(uint32_t n) {
  std::string s;
  for (uint32_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 37 + i / 251) & 0xFF));
  return s;
}
