// murov-edit: the level editor. `murov-edit [LEVEL]` opens its window; `murov-edit --run
// SCRIPT [LEVEL]` applies a script of editing commands without one.
#include <iostream>
#include <string>
#include <vector>

#include "murov_edit/model/edit_session.h"
#include "murov_edit/ui/editor_window.h"

namespace {

constexpr const char* USAGE =
    "usage: murov-edit [LEVEL.txt|LEVEL.dat] [--textures PACK.bin] [--server PATH]\n"
    "       murov-edit --run SCRIPT [LEVEL.txt|LEVEL.dat] [--server PATH]\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string self = argc > 0 ? argv[0] : "";
  const size_t slash = self.find_last_of('/');
  // Without a directory in its own name the program was found in the PATH; so is the game.
  EditorOptions options;
  options.server = slash == std::string::npos ? MUROV_GAME_FILE_NAME
                                              : self.substr(0, slash + 1) + MUROV_GAME_FILE_NAME;
  std::string script;
  bool run = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    } else if (arg == "--run" && has_value) {
      run = true;
      script = argv[++i];
    } else if (arg == "--server" && has_value) {
      options.server = argv[++i];
    } else if (arg == "--textures" && has_value) {
      options.textures = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.file.empty()) {
      options.file = arg;
    } else {
      std::cerr << "murov-edit: unexpected argument " << arg << "\n" << USAGE;
      return 1;
    }
  }
  if (run) return run_edit_script(script, options.file, options.server, std::cout, std::cerr);
  return run_editor_window(options);
}
