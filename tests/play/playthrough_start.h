// The shipped playthrough started in the game's own frame loop, for the tests that replay
// it in-process: the build's assets copied into the current directory (a test's TempDir),
// the engine reset, started as the bare game, and the committed demo loaded.
#pragma once

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "support/engine_reset.h"
#include "support/run_binary.h"

namespace play {

// 1 when the game started and the demo loaded; then run_frame plays it frame by frame.
inline int start_playthrough() {
  namespace fs = std::filesystem;
  fs::copy(fs::path(MUROV_BINARY).parent_path() / "assets", "assets", fs::copy_options::recursive);
  const std::string demo_text =
      read_file(fs::path(MUROV_SOURCE_DIR) / "content" / "demos" / "playthrough.demo");
  reset_engine_for_test();
  static char program[] = "murov";
  static char* args[] = {program};
  platform_set_args(1, args);
  if (start_up() != START_UP_OK) return 0;
  return demo_load_text(demo_text.data(), static_cast<uint32_t>(demo_text.size()));
}

}  // namespace play
