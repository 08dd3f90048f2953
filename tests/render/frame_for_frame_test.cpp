// Frame for frame against the renderer before its fast paths: the digest of every frame of
// the benchmark turns (the hall and the crowd of sprites, all three light modes) and of the
// first frames of the shipped playthrough (in the levels' own light modes and forced to each
// mode), compared with the digests the plain renderer wrote (frame_digests.inc). A fast path
// that changes one pixel of one frame fails here, and the message names the first frame
// that differs.
//
// MUROV_WRITE_FRAME_DIGESTS=FILE writes the table instead of comparing (run on the renderer
// the digests are to come from); MUROV_FRAME_DIGEST_FRAMES=N plays N frames of the
// playthrough instead of the stretch the table holds, for a whole run compared by hand
// between two builds' tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "light_bench_level.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "play/playthrough_start.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"
#include "render/wall_caster.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"

namespace {


// The frames of the playthrough the table holds for each light setting, and the frames one
// digest of the table covers.
constexpr int32_t PLAYTHROUGH_FRAMES = 3200;
constexpr int32_t FRAMES_PER_DIGEST = 16;
constexpr int32_t SHIPPED_LIGHT = -1;  // each level in its own light mode

struct FrameDigests {
  std::vector<uint64_t> turns;           // one per view
  std::vector<uint64_t> playthrough[4];  // shipped, then forced 0, 1, 2
};

#include "render/golden/frame_digests.inc"

// FNV-1a over the pixels, 64 bits; a frame's digest is folded into its block's.
uint64_t fold(uint64_t digest, const uint32_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    digest ^= words[i];
    digest *= 0x100000001B3ull;
  }
  return digest;
}

constexpr uint64_t FNV_START = 0xCBF29CE484222325ull;

uint64_t frame_digest() { return fold(FNV_START, frame_buffer, FB_PIXELS); }

std::vector<uint64_t> turn_digests() {
  std::vector<uint64_t> digests;
  for (int32_t level = 0; level < BENCH_LEVEL_COUNT; ++level) {
    for (int32_t mode = 0; mode < LIGHT_MODE_COUNT; ++mode) {
      reset_engine_for_test();
      build_bench_level(static_cast<BenchLevel>(level), mode);
      for (int32_t view = 0; view < BENCH_TURN_VIEWS; ++view) {
        player.angle = view * BENCH_TURN_STEP;
        animate_lights();
        render_view();
        digests.push_back(frame_digest());
      }
    }
  }
  reset_engine_for_test();
  return digests;
}

// The playthrough in the game's own frame loop from a copy of the build's assets, the light
// mode forced before every frame when asked (the light mode changes no play).
std::vector<uint64_t> playthrough_digests(int32_t forced_light, int32_t frames) {
  TempDir dir;
  std::vector<uint64_t> digests;
  if (play::start_playthrough() != 1) return digests;
  uint64_t block = FNV_START;
  for (int32_t frame = 0; frame < frames && !demo_finished(); ++frame) {
    if (forced_light != SHIPPED_LIGHT) lights.light_mode = forced_light;
    platform_sleep(16);
    run_frame();
    shell.frames_run += 1;
    const uint64_t digest = frame_digest();
    block = fold(block, reinterpret_cast<const uint32_t*>(&digest), 2);
    if ((frame + 1) % FRAMES_PER_DIGEST == 0) {
      digests.push_back(block);
      block = FNV_START;
    }
  }
  reset_engine_for_test();
  return digests;
}

void write_table(const char* path, const FrameDigests& d) {
  std::FILE* file = std::fopen(path, "w");
  ASSERT_NE(file, nullptr) << path;
  const auto list = [file](const char* name, const std::vector<uint64_t>& v) {
    std::fprintf(file, "    // %s\n    {", name);
    for (size_t i = 0; i < v.size(); ++i) {
      std::fprintf(file, "%s0x%016llXull,", i % 3 == 0 ? "\n        " : " ",
                   static_cast<unsigned long long>(v[i]));
    }
    std::fprintf(file, "\n    },\n");
  };
  std::fprintf(file,
               "// Written by frame_for_frame_test with MUROV_WRITE_FRAME_DIGESTS from the plain "
               "renderer.\n// clang-format off\nconst FrameDigests EXPECTED_DIGESTS = {\n");
  list("the bench turns: hall then crowd, light modes 0, 1, 2, 128 views each", d.turns);
  std::fprintf(file, "    {\n");
  const char* names[4] = {"the playthrough, shipped light", "forced light mode 0",
                          "forced light mode 1", "forced light mode 2"};
  for (int32_t n = 0; n < 4; ++n) list(names[n], d.playthrough[n]);
  std::fprintf(file, "    },\n};\n// clang-format on\n");
  std::fclose(file);
}

// The index of the first entry where two digest lists differ, or -1.
int64_t first_difference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<int64_t>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<int64_t>(n);
}

TEST(FrameForFrame, TheBenchTurnsAndThePlaythroughDrawWhatThePlainRendererDrew) {
  const char* write = std::getenv("MUROV_WRITE_FRAME_DIGESTS");
  const char* frames_text = std::getenv("MUROV_FRAME_DIGEST_FRAMES");
  const int32_t frames = frames_text != nullptr ? std::atoi(frames_text) : PLAYTHROUGH_FRAMES;

  FrameDigests got;
  got.turns = turn_digests();
  for (int32_t n = 0; n < 4; ++n) {
    got.playthrough[n] = playthrough_digests(n == 0 ? SHIPPED_LIGHT : n - 1, frames);
    ASSERT_EQ(got.playthrough[n].size(), static_cast<size_t>(frames / FRAMES_PER_DIGEST))
        << "the playthrough did not start or ended early";
  }
  if (write != nullptr) {
    write_table(write, got);
    GTEST_SKIP() << "wrote the digests to " << write;
  }

  const int64_t turn = first_difference(got.turns, EXPECTED_DIGESTS.turns);
  EXPECT_EQ(turn, -1) << "bench turn frames differ from view " << turn % BENCH_TURN_VIEWS << " of "
                      << (turn / BENCH_TURN_VIEWS / LIGHT_MODE_COUNT == 0 ? "the hall"
                                                                          : "the crowd")
                      << " in light mode " << turn / BENCH_TURN_VIEWS % LIGHT_MODE_COUNT;
  if (frames != PLAYTHROUGH_FRAMES) return;  // a longer run is compared by hand
  const char* names[4] = {"shipped light", "light mode 0", "light mode 1", "light mode 2"};
  for (int32_t n = 0; n < 4; ++n) {
    const int64_t block = first_difference(got.playthrough[n], EXPECTED_DIGESTS.playthrough[n]);
    EXPECT_EQ(block, -1) << "the playthrough in " << names[n] << " differs in frames "
                         << block * FRAMES_PER_DIGEST + 1 << " to "
                         << (block + 1) * FRAMES_PER_DIGEST;
  }
}

}  // namespace
