// Wave files as bytes, written field by field without any wave reader: PCM of any width,
// channel count and rate around the given sample bytes, and the pieces (RIFF header, fmt
// and other chunks) to build odd and broken files from.
#pragma once

#include <cstdint>
#include <string>

inline std::string le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

inline std::string le16(uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A chunk: its id, its size and its bytes, with the pad byte that keeps the next chunk on
// an even offset.
inline std::string riff_chunk(const std::string& id, const std::string& bytes) {
  std::string s = id + le32(static_cast<uint32_t>(bytes.size())) + bytes;
  if (bytes.size() % 2 != 0) s.push_back('\0');
  return s;
}

// A "fmt " chunk with these fields (the byte rate is rate * block_bytes) and extra bytes
// after the basic sixteen.
inline std::string fmt_chunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t block_bytes,
                             uint16_t bits, const std::string& extra = "") {
  return riff_chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * block_bytes) +
                                le16(block_bytes) + le16(bits) + extra);
}

// The extra bytes of an extensible fmt chunk (tag 0xFFFE) whose sub-format GUID names tag.
inline std::string extensible_tail(uint16_t valid_bits, uint32_t channel_mask, uint16_t tag) {
  return le16(22) + le16(valid_bits) + le32(channel_mask) + le16(tag) +
         std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

// "RIFF", the RIFF size (the true one unless given), "WAVE", then the chunks.
inline std::string riff_wave(const std::string& chunks, int64_t riff_size = -1) {
  const uint32_t size =
      riff_size < 0 ? static_cast<uint32_t>(4 + chunks.size()) : static_cast<uint32_t>(riff_size);
  return "RIFF" + le32(size) + "WAVE" + chunks;
}

inline std::string wave_file(uint16_t bits, uint16_t channels, uint32_t rate,
                             const std::string& data) {
  const uint16_t frame_bytes = static_cast<uint16_t>(bits / 8 * channels);
  return riff_wave(fmt_chunk(1, channels, rate, frame_bytes, bits) + riff_chunk("data", data));
}

// n sample bytes of a ramp that never repeats within 251 bytes, so any slice of it can be
// found again in an output stream.
inline std::string sample_bytes(uint32_t n) {
  std::string s;
  for (uint32_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 37 + i / 251) & 0xFF));
  return s;
}
