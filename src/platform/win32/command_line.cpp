// Process services on Windows: the command line as the system holds it (GetCommandLineA),
// so the user's quoting reaches the game's parser unchanged.
#include <windows.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

const char* rebuilt_line = "";
int use_system_line = 1;

}  // namespace

// main's own arguments stand for the system's line; any other argument vector (a test's,
// or none) is rebuilt the way other hosts do it. A program's own start is also where it
// takes its parent's console, before it writes anything.
void platform_set_args(int argc, char** argv) {
  use_system_line = argc > 0 && argv == __argv;
  if (use_system_line) attach_parent_console();
  if (!use_system_line) rebuilt_line = rebuild_command_line(argc, argv);
}

const char* platform_command_line() { return use_system_line ? GetCommandLineA() : rebuilt_line; }
