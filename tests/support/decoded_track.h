// A music track decoded whole, every sample frame as the decoder gives them, once through:
// what the tests of the mix expect to hear of a track.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vorbis_decoder.h"

inline std::vector<int16_t> decode_track(const std::string& bytes) {
  std::vector<int16_t> all;
  EXPECT_EQ(vorbis_open_bytes(0, reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size())),
            VORBIS_OPENED);
  int16_t block[2048];
  for (uint32_t n; (n = vorbis_read(0, block, 1024)) > 0;)
    all.insert(all.end(), block, block + 2 * n);
  vorbis_close(0);
  return all;
}
