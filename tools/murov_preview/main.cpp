// murov-preview: one frame of a level file from a real preview server, as PNG or BMP. The
// server is the game binary beside this program (or the installed game) unless --server
// names another.
#include <iostream>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "murov_preview/preview_tool.h"

int main(int argc, char** argv) {
  const std::string server = default_game_path(argc > 0 ? argv[0] : "", MUROV_GAME_FILE_NAME);
  std::vector<std::string> args(argv + 1, argv + argc);
  return run_preview_tool(args, server, std::cout, std::cerr);
}
