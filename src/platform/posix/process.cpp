// Process services on a POSIX host: the command line rebuilt from argv, and real time.
#include "platform/backend.h"
#include "platform/platform.h"

#include <time.h>

namespace {

constexpr uint32_t COMMAND_LINE_CAPACITY = 32768;
char command_line[COMMAND_LINE_CAPACITY];

}  // namespace

void platform_set_args(int argc, char** argv) {
  build_command_line(argc, argv, command_line, COMMAND_LINE_CAPACITY);
}

const char* platform_command_line() { return command_line; }

uint64_t platform_real_time_us() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
