// One whole headless frame: input sampling, the 3D view, overlays and presentation, as
// the game loop runs it after a headless start-up (default level unless the current
// directory holds assets/map.dat).
#include <benchmark/benchmark.h>

#include "platform/platform.h"
#include "shell/main_loop.h"

namespace {

void BM_RunFrame(benchmark::State& state) {
  platform_use_headless(1);
  platform_set_args(0, nullptr);
  start_up();
  for (auto _ : state) {
    run_frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunFrame);

}  // namespace
