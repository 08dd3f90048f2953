// Saving and loading the game: the whole save (compose, write to a temporary file, rename)
// and the whole load (read, check, install) of the shipped start level's state, in a
// scratch directory. Run from the build directory, where assets/ holds the shipped levels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/platform.h"
#include "shell/main_loop.h"
#include "shell/save_game.h"

namespace {

constexpr const char* SAVE_FILE = "saves\\bench.sav";

// The shipped start level in a scratch directory that holds the saves.
void start_in_scratch() {
  static bool started = false;
  if (started) return;
  started = true;
  const std::filesystem::path assets = std::filesystem::absolute("assets");
  char pattern[] = "/tmp/murov-save-bench-XXXXXX";
  std::filesystem::current_path(mkdtemp(pattern));
  std::filesystem::create_directory_symlink(assets, "assets");
  platform_use_headless(1);
  platform_set_args(0, nullptr);
  start_up();
  for (int i = 0; i < 30; ++i) run_frame();
}

void BM_SaveGame(benchmark::State& state) {
  start_in_scratch();
  for (auto _ : state) {
    if (!write_save_file(SAVE_FILE, 1)) state.SkipWithError("the save was not written");
  }
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
  start_in_scratch();
  write_save_file(SAVE_FILE, 1);
  for (auto _ : state) {
    if (load_save_file(SAVE_FILE) != SAVE_LOADED) state.SkipWithError("the save was refused");
  }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

}  // namespace
