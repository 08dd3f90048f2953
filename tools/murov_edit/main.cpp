// murov-edit: the level editor. `murov-edit [LEVEL]` opens its window; `murov-edit --run
// SCRIPT [LEVEL]` applies a script of editing commands without one.
#include <iostream>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/tool_files.h"
#include "murov_edit/model/edit_session.h"
#include "murov_edit/ui/editor_window.h"
#include "platform/platform.h"
#include "usage/murov_edit.h"

namespace {

constexpr const char* USAGE = MUROV_EDIT_USAGE;

}  // namespace

int main(int argc, char** argv) {
  // On Windows the editor is a windowed program: this takes the console of a parent that
  // has one, so --help, --run and the errors print there.
  platform_set_args(argc, argv);
  EditorOptions options;
  options.server = default_game_path(argc > 0 ? argv[0] : "", MUROV_GAME_FILE_NAME);
  std::string script;
  bool run = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    } else if (arg == "--version") {
      std::cout << tool_version_line("murov-edit");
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
