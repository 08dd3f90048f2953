// What the 3D view tests share: reading pixels, slot fillers with texels that name their
// place, a fixture with the real tables and textures over an empty grid, and the
// comparison of the frame with a golden screenshot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "assets/texture_bank.h"
#include "math/angle_tables.h"
#include "render/frame_buffer.h"
#include "render/sprites.h"
#include "render/wall_caster.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"

inline uint32_t pixel(int32_t x, int32_t y) { return frame_buffer[y * FB_WIDTH + x]; }
inline uint32_t halve(uint32_t c) { return (c & 0xFEFEFE) >> 1; }

inline void fill_slot(int32_t slot, uint32_t colour) {
  for (uint32_t& t : texture_bank.slots[slot]) t = colour;
  texture_bank_changed();
}

// Every texel names its own place: red 2u, blue 2v. Halving leaves u and v readable, and
// there is no green, which ceiling, floor and the procedural walls all have.
inline uint32_t gradient_texel(int32_t u, int32_t v) {
  return (static_cast<uint32_t>(2 * u) << 16) | static_cast<uint32_t>(2 * v);
}
inline void fill_gradient(int32_t slot) {
  for (int32_t v = 0; v < TEXTURE_SIZE; ++v) {
    for (int32_t u = 0; u < TEXTURE_SIZE; ++u) {
      texture_bank.slots[slot][texel_index(u, v)] = gradient_texel(u, v);
    }
  }
  texture_bank_changed();
}

inline void place_player(int32_t x, int32_t y, int32_t angle) {
  player.x = x;
  player.y = y;
  player.angle = angle;
}

// An empty grid (only the outside reads as wall) with the real tables and textures, and
// everything the view writes cleared afterwards.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    build_angle_tables();
    build_textures();
    column_buffers = ColumnBuffers{};
  }
  void TearDown() override {
    texture_bank = TextureBank{};
    column_buffers = ColumnBuffers{};
    std::memset(frame_buffer, 0, sizeof frame_buffer);
    reset_engine_for_test();
  }
};

constexpr size_t BMP_HEADER_BYTES = 54;

// The frame against a screenshot file's pixels: the number of pixels that differ, and in
// first the index of the first of them (-1 if none). A file of the wrong size fails the
// test and counts as all pixels differing.
inline int32_t pixels_differing_from(const std::string& golden_path, int32_t* first) {
  const std::string golden = read_file(golden_path);
  *first = -1;
  EXPECT_EQ(golden.size(), BMP_HEADER_BYTES + sizeof frame_buffer) << golden_path;
  if (golden.size() != BMP_HEADER_BYTES + sizeof frame_buffer) return FB_PIXELS;
  int32_t differing = 0;
  for (int32_t i = 0; i < FB_PIXELS; ++i) {
    uint32_t expected;
    std::memcpy(&expected, golden.data() + BMP_HEADER_BYTES + 4 * i, 4);
    if (frame_buffer[i] != expected) {
      if (*first < 0) *first = i;
      ++differing;
    }
  }
  return differing;
}
