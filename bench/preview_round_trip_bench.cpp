// Round trips a host gets through the preview protocol: write the request, raise the
// status, wait for the frame, against a real server process (the game binary). The
// server's 1 ms idle poll is part of every trip. Once with the textures unchanged, once
// with all sixteen slots rewritten (and so copied by the server) for every frame; each in
// the flat light mode (argument 0) and the dynamic one with four shadowed lights (2).
// Run it pinned to one core to see both processes share it: taskset -c 0 <this program>.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "preview_host/preview_host.h"

namespace {

constexpr uint32_t WAIT_MS = 5000;

// A walled room with a few pillars and four lights, seen from its middle.
PreviewScene room(uint32_t light_mode) {
  PreviewScene s;
  for (int i = 0; i < 32; ++i) {
    s.tiles[i] = 1;
    s.tiles[31 * 32 + i] = 2;
    s.tiles[i * 32] = 3;
    s.tiles[i * 32 + 31] = 4;
  }
  for (int row = 6; row < 26; row += 5) {
    for (int column = 6; column < 26; column += 5) s.tiles[row * 32 + column] = 7;
  }
  s.camera_x = 1000;
  s.camera_y = 1000;
  s.light_mode = light_mode;
  s.light_count = 4;
  for (int32_t i = 0; i < 4; ++i) {
    s.lights[i] = {600 + 300 * i, 700 + 150 * i, 500, 220, 220, 1 + 3 * (i & 1), 7, 0xFFE0C0, 0, 0};
  }
  return s;
}

void round_trips(benchmark::State& state, bool change_textures) {
  PreviewHost host;
  if (!preview_host_create(host, nullptr) || !preview_host_start(host, MUROV_BINARY)) {
    state.SkipWithError("cannot start the preview server");
    return;
  }
  PreviewScene scene = room(static_cast<uint32_t>(state.range(0)));
  std::vector<uint32_t> texels(PREVIEW_TEXTURE_SLOTS * PREVIEW_SLOT_TEXELS, 0x406080);
  uint32_t trips = 0;
  for (auto _ : state) {
    scene.camera_angle = (trips * 7) & 511;
    if (change_textures) {
      texels[0] = trips;
      preview_host_write_textures(host, texels.data());
    }
    preview_host_write_scene(host, scene);
    if (!preview_host_render(host, WAIT_MS)) {
      state.SkipWithError("the preview server gave no frame");
      break;
    }
    benchmark::DoNotOptimize(preview_host_frame(host)[160 * 320 + 160]);
    ++trips;
  }
  state.SetItemsProcessed(trips);
  preview_host_close(host);
}

void BM_PreviewRoundTrip(benchmark::State& state) { round_trips(state, false); }
void BM_PreviewRoundTripWithTextures(benchmark::State& state) { round_trips(state, true); }

BENCHMARK(BM_PreviewRoundTrip)
    ->Arg(0)
    ->Arg(2)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewRoundTripWithTextures)
    ->Arg(0)
    ->Arg(2)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
