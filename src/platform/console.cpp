// Lines for the tools and the diagnostics on standard output and standard error.
#include <cstdio>

#include "platform/platform.h"

void platform_print(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void platform_print_error(const char* text) {
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
}
