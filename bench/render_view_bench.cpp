// render_view alone. On the default level, from a few fixed cameras: the start view with
// its far walls, a wall filling the screen, and views across the rooms and doors. On the
// lit benchmark level (13 shadowed lights, glass, 32 sprites), in each light mode, from a
// camera turning a full circle.
//
//   render_view_bench [Google Benchmark options]   timed runs of both
//   render_view_bench --turn MODE                  one untimed turn in light mode MODE, the
//                                                   run bench/callgrind_render_view.sh counts
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "light_bench_level.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "render/frame_buffer.h"
#include "render/texture_bank.h"
#include "render/wall_caster.h"
#include "world/default_level.h"
#include "world/world_state.h"

namespace {

struct Camera {
  int32_t x, y, angle;
};

// Indexed by the benchmark argument.
constexpr Camera CAMERAS[] = {
    {160, 160, 0},      // the start view: long rays, small walls at the far end
    {96, 160, 256},     // a pace from the left border: one wall fills the whole view
    {1000, 1500, 320},  // from the lower room towards the pillars and the door row
    {672, 620, 384},    // just below the door in row 8, facing it: a y-side wall fills the view
    {1900, 200, 200},   // the right-hand room, looking across at the long wall of column 20
};

void prepare_level() {
  build_angle_tables();
  build_textures();
  build_default_level();
}

void BM_RenderView(benchmark::State& state) {
  prepare_level();
  const Camera& camera = CAMERAS[state.range(0)];
  player.x = camera.x;
  player.y = camera.y;
  player.angle = camera.angle;
  lights.light_mode = 0;
  for (auto _ : state) {
    render_view();
    benchmark::DoNotOptimize(frame_buffer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * FB_PIXELS);
}

BENCHMARK(BM_RenderView)->DenseRange(0, sizeof CAMERAS / sizeof CAMERAS[0] - 1);

// One view of the turn: the lights move on a frame, as in the game, then the view is drawn.
void render_turn_view(int32_t view) {
  player.angle = (view % BENCH_TURN_VIEWS) * BENCH_TURN_STEP;
  animate_lights();
  render_view();
}

// Each iteration draws the next view of the turn; the argument is the light mode.
void BM_RenderViewTurn(benchmark::State& state) {
  build_light_bench_level(static_cast<int32_t>(state.range(0)));
  int32_t view = 0;
  for (auto _ : state) {
    render_turn_view(view++);
    benchmark::DoNotOptimize(frame_buffer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * FB_PIXELS);
}

BENCHMARK(BM_RenderViewTurn)->DenseRange(0, 2);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--turn") == 0) {
    if (argc != 3 || std::strlen(argv[2]) != 1 || argv[2][0] < '0' || argv[2][0] > '2') {
      std::fprintf(stderr, "usage: %s --turn 0|1|2\n", argv[0]);
      return 2;
    }
    build_light_bench_level(argv[2][0] - '0');
    for (int32_t view = 0; view < BENCH_TURN_VIEWS; ++view) render_turn_view(view);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
