// Process services on a POSIX host: the rebuilt command line, console lines, real time.
#include "platform/platform.h"

#include <time.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t COMMAND_LINE_CAPACITY = 32768;
char command_line[COMMAND_LINE_CAPACITY];

void append(char* out, uint32_t size, uint32_t* at, const char* text, uint32_t n) {
  if (*at + n >= size) n = size - 1 - *at;
  std::memcpy(out + *at, text, n);
  *at += n;
  out[*at] = 0;
}

}  // namespace

void platform_append_arg(char* out, uint32_t size, uint32_t* at, const char* arg, int first) {
  if (size == 0) return;
  if (!first) append(out, size, at, " ", 1);
  const bool quote = std::strpbrk(arg, " \t") != nullptr;
  if (quote) append(out, size, at, "\"", 1);
  append(out, size, at, arg, static_cast<uint32_t>(std::strlen(arg)));
  if (quote) append(out, size, at, "\"", 1);
}

void platform_set_args(int argc, char** argv) {
  uint32_t at = 0;
  command_line[0] = 0;
  for (int i = 0; i < argc; ++i) {
    platform_append_arg(command_line, COMMAND_LINE_CAPACITY, &at, argv[i], i == 0);
  }
}

const char* platform_command_line() { return command_line; }

void platform_print(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void platform_print_error(const char* text) {
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
}

uint64_t platform_real_time_us() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
