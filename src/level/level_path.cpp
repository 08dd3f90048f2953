// Where a level name is looked for: bare and relative names live in the "assets\" folder.
#include "level/level_file.h"

#include <cstdio>
#include <cstring>

namespace {

int is_separator(char c) { return c == '\\' || c == '/'; }

// "assets" in any letter case, then a separator: a name already inside the folder.
int starts_in_assets(const char* name) {
  constexpr char folder[] = "assets";
  for (uint32_t i = 0; i < 6; ++i) {
    if ((static_cast<uint8_t>(name[i]) | 0x20) != static_cast<uint8_t>(folder[i])) return 0;
  }
  return is_separator(name[6]);
}

}  // namespace

int level_side_file_name(const char* level_name, const char* extension, char* out, uint32_t size) {
  size_t n = std::strlen(level_name);
  if (n >= 4 && level_name[n - 4] == '.' && (level_name[n - 3] | 0x20) == 'd' &&
      (level_name[n - 2] | 0x20) == 'a' && (level_name[n - 1] | 0x20) == 't') {
    n -= 4;
  }
  const int written =
      std::snprintf(out, size, "%.*s%s", static_cast<int>(n), level_name, extension);
  return written > 0 && static_cast<uint32_t>(written) < size;
}

uint32_t resolve_level_path(const char* name, char* out) {
  if (name == nullptr || name[0] == 0) name = DEFAULT_LEVEL_FILE;
  const int keep = name[1] == ':' || is_separator(name[0]) || starts_in_assets(name);
  const char* prefix = keep ? "" : LEVEL_FOLDER_PREFIX;

  uint32_t length = 0;
  const char* parts[2] = {prefix, name};
  for (const char* part : parts) {
    for (const char* p = part; *p != 0; ++p) {
      if (length == LEVEL_PATH_MAX_CHARS) {
        out[0] = 0;
        return 0;
      }
      out[length++] = *p;
    }
  }
  out[length] = 0;
  return length;
}
