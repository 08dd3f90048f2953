// One command line from an argument vector, quoted the way the game's own parser reads it.
#include <cstring>

#include "platform/backend.h"

namespace {

void append(char* out, uint32_t capacity, uint32_t& at, const char* text, uint32_t n) {
  if (at + n >= capacity) n = capacity - 1 - at;
  std::memcpy(out + at, text, n);
  at += n;
  out[at] = 0;
}

}  // namespace

void build_command_line(int argc, char** argv, char* out, uint32_t capacity) {
  uint32_t at = 0;
  out[0] = 0;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (i > 0) append(out, capacity, at, " ", 1);
    bool quote = std::strpbrk(arg, " \t") != nullptr;
    if (quote) append(out, capacity, at, "\"", 1);
    append(out, capacity, at, arg, static_cast<uint32_t>(std::strlen(arg)));
    if (quote) append(out, capacity, at, "\"", 1);
  }
}
