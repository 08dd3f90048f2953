// Round trips a host gets through the preview protocol: write the request, raise the
// status, wait for the frame, against a real server process (the game binary). The
// server's 1 ms idle poll is part of every trip. Once with the textures unchanged, once
// with all sixteen slots rewritten (and so copied by the server) for every frame.
// Run it pinned to one core to see both processes share it: taskset -c 0 <this program>.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "preview/host/preview_host.h"

namespace {

constexpr uint32_t WAIT_MS = 5000;

// A walled room with a few pillars, seen from its middle.
PreviewScene room() {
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
  return s;
}

void round_trips(benchmark::State& state, bool change_textures) {
  PreviewHost host;
  if (!preview_host_create(host, nullptr) || !preview_host_start(host, MUROV_BINARY)) {
    state.SkipWithError("cannot start the preview server");
    return;
  }
  PreviewScene scene = room();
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

BENCHMARK(BM_PreviewRoundTrip)->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewRoundTripWithTextures)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
