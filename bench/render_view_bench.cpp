// render_view alone. On the default level, from a few fixed cameras: the start view with
// its far walls, a wall filling the screen, and views across the rooms and doors. On the
// two lit benchmark levels (the hall, and the crowd of sprites round the camera), in each
// light mode, from a camera turning a full circle.
//
//   render_view_bench [Google Benchmark options]   timed runs of all of them
//   render_view_bench --turn MODE                  one untimed turn of the hall in light
//                                                   mode MODE, the run that
//                                                   bench/callgrind_render_view.sh counts
//   render_view_bench --crowd-turn MODE            the same on the crowd
//   render_view_bench --write-turns FILE           every frame of both turns in all three
//                                                   modes, raw 32-bit pixels, hall first
//                                                   and mode by mode: compare two builds'
//                                                   files to see a change drew the same
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/texture_bank.h"
#include "level/default_level.h"
#include "light_bench_level.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "render/frame_buffer.h"
#include "render/sprite_runs.h"
#include "render/wall_caster.h"
#include "state/world_state.h"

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
  make_sprite_runs();
  make_wall_textures();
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

// Each iteration draws the next view of the turn; the arguments are the level and the light
// mode.
void BM_RenderViewTurn(benchmark::State& state) {
  build_bench_level(static_cast<BenchLevel>(state.range(0)), static_cast<int32_t>(state.range(1)));
  int32_t view = 0;
  for (auto _ : state) {
    render_turn_view(view++);
    benchmark::DoNotOptimize(frame_buffer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * FB_PIXELS);
}

BENCHMARK(BM_RenderViewTurn)->ArgsProduct({{BENCH_LEVEL_HALL, BENCH_LEVEL_CROWD}, {0, 1, 2}});

int run_turn(BenchLevel level, int32_t light_mode) {
  build_bench_level(level, light_mode);
  for (int32_t view = 0; view < BENCH_TURN_VIEWS; ++view) render_turn_view(view);
  return 0;
}

int write_turns(const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return 1;
  }
  for (int32_t level = 0; level < BENCH_LEVEL_COUNT; ++level) {
    for (int32_t mode = 0; mode < LIGHT_MODE_COUNT; ++mode) {
      build_bench_level(static_cast<BenchLevel>(level), mode);
      for (int32_t view = 0; view < BENCH_TURN_VIEWS; ++view) {
        render_turn_view(view);
        if (std::fwrite(frame_buffer, sizeof frame_buffer, 1, file) != 1) {
          std::perror(path);
          std::fclose(file);
          return 1;
        }
      }
    }
  }
  return std::fclose(file) == 0 ? 0 : 1;
}

bool is_light_mode(const char* arg) {
  return std::strlen(arg) == 1 && arg[0] >= '0' && arg[0] < '0' + LIGHT_MODE_COUNT;
}

}  // namespace

int main(int argc, char** argv) {
  const char* option = argc >= 2 ? argv[1] : "";
  const bool turn = std::strcmp(option, "--turn") == 0;
  const bool crowd = std::strcmp(option, "--crowd-turn") == 0;
  const bool write = std::strcmp(option, "--write-turns") == 0;
  if (turn || crowd || write) {
    if (argc == 3 && write) return write_turns(argv[2]);
    if (argc == 3 && is_light_mode(argv[2])) {
      return run_turn(turn ? BENCH_LEVEL_HALL : BENCH_LEVEL_CROWD, argv[2][0] - '0');
    }
    std::fprintf(stderr, "usage: %s --turn|--crowd-turn 0|1|2\n       %s --write-turns FILE\n",
                 argv[0], argv[0]);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
