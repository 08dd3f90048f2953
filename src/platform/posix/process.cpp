// Process services on a POSIX host: the command line rebuilt from argv, and real time.
#include "platform/backend.h"
#include "platform/platform.h"

#include <time.h>

namespace {

const char* command_line = "";

}  // namespace

void platform_set_args(int argc, char** argv) { command_line = rebuild_command_line(argc, argv); }

const char* platform_command_line() { return command_line; }

uint64_t platform_real_time_us() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
