// murov-texpack: builds texture packs from PNG images, unpacks them into PNG images and
// checks them with the engine's own pack checks.
#include <iostream>
#include <string>
#include <vector>

#include "murov_texpack/texpack_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return run_texpack_tool(args, std::cout, std::cerr);
}
