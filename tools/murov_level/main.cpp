// murov-level: builds level files from text sources, dumps them as text and checks them
// with the engine's own loader checks.
#include <iostream>
#include <string>
#include <vector>

#include "murov_level/level_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return run_level_tool(args, std::cout, std::cerr);
}
