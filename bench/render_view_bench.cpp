// render_view alone on the default level, from a few fixed cameras: the start view with
// its far walls, a wall filling the screen, and views across the rooms and doors.
#include <benchmark/benchmark.h>

#include <cstdint>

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

}  // namespace
