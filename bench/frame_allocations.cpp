// Heap allocations of a headless run, counted by taking the C library's allocator over: a
// busy demo on the shipped levels (walking, turning with the mouse, shooting, the toggles,
// the volume, a screenshot, quicksaves and loads, a level change and its autosave) played
// for 60 frames and for 600. The same count for both means that no frame allocates.
// Run from the build directory, where assets/ holds the shipped levels.
//   frame_allocations            headless
//   frame_allocations --window   with an SDL window on the dummy video driver (SDL's own
//                                allocations count too; 600 frames take ten seconds)
//   ... --game                   with the game's effects and music (--game), mixed into a
//                                wave output headless, through SDL's dummy sound driver
//                                in the window
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/demo.h"
#include "shell/engine_state.h"
#include "shell/main_loop.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
unsigned long long allocations = 0;
}

extern "C" void* malloc(size_t n) {
  ++allocations;
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t count, size_t n) {
  ++allocations;
  return __libc_calloc(count, n);
}
extern "C" void* realloc(void* p, size_t n) {
  ++allocations;
  return __libc_realloc(p, n);
}

namespace {

// One line of a busy demo, by frame number: the keys cycle through the game's actions.
const char* keys_of_frame(int frame) {
  static const char* const CYCLE[] = {
      "W TURN=3", "W",  "W SHIFT", "CTRL", "-",     "D TURN=-2", "A",      "E",   "L",   "-",
      "F",        "-",  "M",       "-",    "MINUS", "-",         "EQUALS", "F12", "F5",  "S",
      "S RIGHT",  "F9", "SPACE",   "3",    "2",     "1",         "F1",     "-",   "ESC", "ESC"};
  return CYCLE[frame % (sizeof CYCLE / sizeof CYCLE[0])];
}

bool windowed = false;  // the SDL window on the dummy video driver instead of headless
bool game = false;      // the game's sound on

unsigned long long count_run(int frames) {
  std::string demo;
  for (int f = 0; f < frames; ++f) demo += std::string(keys_of_frame(f)) + "\n";
  FILE* out = std::fopen("busy.demo", "w");
  std::fputs(demo.c_str(), out);
  std::fclose(out);
  const char* plain[] = {"murov", "--playdemo", "busy.demo", "--headless"};
  const char* sounding[] = {"murov",      "--playdemo",  "busy.demo", "--game",
                            "--headless", "--sound-out", "busy.wav"};
  const char** args = game ? sounding : plain;
  const int count = game ? (windowed ? 4 : 7) : (windowed ? 3 : 4);
  reset_engine_state();
  const unsigned long long before = allocations;
  process_entry(count, const_cast<char**>(args));
  return allocations - before;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    windowed = windowed || std::string(argv[i]) == "--window";
    game = game || std::string(argv[i]) == "--game";
  }
  if (windowed) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  const std::filesystem::path assets = std::filesystem::absolute("assets");
  char pattern[] = "/tmp/murov-allocations-XXXXXX";
  std::filesystem::current_path(mkdtemp(pattern));
  std::filesystem::create_directory_symlink(assets, "assets");
  // A windowed run's settings file goes to the scratch directory too.
  setenv("XDG_DATA_HOME", std::filesystem::current_path().c_str(), 1);
  // The count sees what the program allocates, the standard library's included.
  const unsigned long long probe = allocations;
  const std::string* probe_text = new std::string(100, 'x');
  delete probe_text;
  if (allocations == probe) {
    std::puts("frame_allocations: the allocator was not taken over");
    return 2;
  }
  const unsigned long long first = count_run(10);  // first-use allocations of the library
  std::printf("heap allocations of a first run of 10 frames: %llu\n", first);
  const unsigned long long at_60 = count_run(60);
  const unsigned long long at_600 = count_run(600);
  std::printf("heap allocations of a %s run%s: %llu at 60 frames, %llu at 600 frames\n",
              windowed ? "windowed (SDL, dummy video driver)" : "headless",
              game ? " with the game's sound" : "", at_60, at_600);
  return at_60 == at_600 ? 0 : 1;
}
