// One command line from arguments, quoted the way the game's own parser reads it: every
// argument that holds a space or a tab in double quotes, one space apart.
#include <cstring>

#include "platform/platform.h"

namespace {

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

const char* rebuild_command_line(int argc, char** argv) {
  static char line[32768];
  uint32_t at = 0;
  line[0] = 0;
  for (int i = 0; i < argc; ++i) platform_append_arg(line, sizeof line, &at, argv[i], i == 0);
  return line;
}
