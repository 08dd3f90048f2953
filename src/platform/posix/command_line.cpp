// The command line on a POSIX host: rebuilt from argv with the quoting the game reads.
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

const char* command_line = "";

}  // namespace

void platform_set_args(int argc, char** argv) { command_line = rebuild_command_line(argc, argv); }

const char* platform_command_line() { return command_line; }
