// murov-preview: one frame of a level file from a real preview server, as PNG or BMP. The
// server is the game binary beside this program unless --server names another.
#include <iostream>
#include <string>
#include <vector>

#include "murov_preview/preview_tool.h"

// The characters that end a directory in a program's own name: Windows takes both slashes.
#if defined(_WIN32)
constexpr const char* DIRECTORY_ENDS = "/\\";
#else
constexpr const char* DIRECTORY_ENDS = "/";
#endif

int main(int argc, char** argv) {
  const std::string self = argc > 0 ? argv[0] : "";
  const size_t slash = self.find_last_of(DIRECTORY_ENDS);
  // Without a directory in its own name the program was found in the PATH; so is the game.
  const std::string server = slash == std::string::npos
                                 ? MUROV_GAME_FILE_NAME
                                 : self.substr(0, slash + 1) + MUROV_GAME_FILE_NAME;
  std::vector<std::string> args(argv + 1, argv + argc);
  return run_preview_tool(args, server, std::cout, std::cerr);
}
