// The level editor's model: one edit with the checks the window runs after it (the
// loader's and the map checker's) on a full level, every table at the loader's capacity,
// for the kinds of command the window issues most; and opening a level, source and file.
#include <benchmark/benchmark.h>

#include <string>

#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/map_checker.h"

namespace {

const std::string LEVEL2 = std::string(MUROV_SOURCE_DIR) + "/content/levels/level2.txt";

// The second level with 32 entities, 16 portals, 32 texts, 128 events and 13 lights.
EditSession& full_level() {
  static EditSession session;
  static bool made = false;
  if (made) return session;
  made = true;
  std::string out, error;
  session.open(LEVEL2, error);
  auto run = [&](const std::string& line) { session.run(line, out, error); };
  // Each table filled from what the level holds up to the loader's capacity.
  const auto count = [&](auto member) { return (session.level().level.*member).size(); };
  for (size_t i = count(&LevelData::entities); i < 32; ++i)
    run("entity cell " + std::to_string(2 + i % 12) + " " + std::to_string(2 + i / 12) +
        " texture 14");
  for (size_t i = count(&LevelData::portals); i < 16; ++i) {
    run("portal cell " + std::to_string(15 + i % 12) + " " + std::to_string(10 + i / 12) +
        " level_name \"map.dat\" dest 28 15");
  }
  for (size_t i = count(&LevelData::texts); i < 32; ++i)
    run("text " + std::to_string(i) + " \"line " + std::to_string(i) + "\"");
  // The end_scene goes last again after the subtitles.
  run("delete event " + std::to_string(count(&LevelData::events) - 1));
  for (size_t i = count(&LevelData::events); i < 127; ++i)
    run("event " + std::to_string(500 + i) + " show_subtitle text " + std::to_string(i % 32) +
        " frames 1");
  run("event 700 end_scene");
  for (size_t i = count(&LevelData::lights); i < 13; ++i)
    run("light cell " + std::to_string(17 + i) + " 5 radius 128 intensity 100");
  return session;
}

// The two commands set the same thing to different values and take turns, b first, so that within
// a run each edit changes what the one before it left and the level does not grow.
void edit_and_check(benchmark::State& state, const std::string& a, const std::string& b) {
  EditSession& session = full_level();
  std::string out, error;
  bool flip = false;
  for (auto _ : state) {
    session.run(flip ? a : b, out, error);
    flip = !flip;
    benchmark::DoNotOptimize(check_loader(session.level()));
    benchmark::DoNotOptimize(check_map(session.level(), session.folder()));
  }
  // Looked at once, after the timed loop. The set-up ignores what its commands report, so a level
  // short of events shows up here as an error and not as a faster time.
  if (session.level().level.events.size() != 128 || !check_loader(session.level()).empty()) {
    state.SkipWithError("the level is not full and valid");
  }
}

void BM_PaintATile(benchmark::State& state) { edit_and_check(state, "tile 5 5 1", "tile 5 5 0"); }
void BM_MoveAnEntity(benchmark::State& state) {
  edit_and_check(state, "move entity 3 300 400", "move entity 3 320 420");
}
void BM_SetAnEntityField(benchmark::State& state) {
  edit_and_check(state, "set entity 5 kind barrel", "set entity 5 kind enemy");
}
void BM_MoveTheSpawn(benchmark::State& state) {
  edit_and_check(state, "spawn 3 15 0", "spawn 3 16 0");
}
void BM_PaintTheLightmap(benchmark::State& state) {
  edit_and_check(state, "lightmap_cell 4 4 0x102030", "lightmap_cell 4 4 0x303020");
}
BENCHMARK(BM_PaintATile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveAnEntity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetAnEntityField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveTheSpawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintTheLightmap)->Unit(benchmark::kMicrosecond);

void BM_OpenASource(benchmark::State& state) {
  for (auto _ : state) {
    EditLevel level;
    std::string error;
    benchmark::DoNotOptimize(open_level(LEVEL2, level, error));
  }
}
void BM_OpenAFullSource(benchmark::State& state) {
  std::string error;
  const std::string path = "/tmp/murov-edit-bench-full.txt";
  // Written once before timing starts, so the loop measures reading alone.
  save_level(path, full_level().level(), false, error);
  for (auto _ : state) {
    // A new session each time, so its construction and destruction are part of the measured time.
    EditSession session;
    benchmark::DoNotOptimize(session.open(path, error));
  }
}
BENCHMARK(BM_OpenASource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAFullSource)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
