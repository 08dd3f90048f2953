// The file names a level may carry: portal destinations (".dat"), scene sounds (".wav")
// and, in its music file, its track (".ogg"). Both are bare names, so they can only reach files in
// their own folders.
#include "level/level_file.h"

namespace {

int is_name_byte(uint8_t c) {
  if (c < 0x20 || c > 0x7E) return 0;
  constexpr char forbidden[] = "\\/:*?\"<>|";
  for (const char* bad = forbidden; *bad != 0; ++bad) {
    if (c == static_cast<uint8_t>(*bad)) return 0;
  }
  return 1;
}

// A name of at least five characters ending in '.' and the three letters of extension
// (lower case given), its NUL within the first `field` bytes.
int is_file_name(const char* name, uint32_t field, const char* extension) {
  uint32_t length = 0;
  while (length < field && name[length] != 0) {
    if (!is_name_byte(static_cast<uint8_t>(name[length]))) return 0;
    ++length;
  }
  if (length == field || length < 5) return 0;
  const char* tail = name + length - 4;
  if (tail[0] != '.') return 0;
  for (uint32_t i = 0; i < 3; ++i) {
    if ((static_cast<uint8_t>(tail[1 + i]) | 0x20) != static_cast<uint8_t>(extension[i])) {
      return 0;
    }
  }
  return 1;
}

}  // namespace

int is_portal_file_name(const char* level_name) {
  return is_file_name(level_name, PORTAL_NAME_SIZE, "dat");
}

int is_sound_file_name(const char* text) { return is_file_name(text, 64, "wav"); }

int is_music_file_name(const char* text) { return is_file_name(text, 64, "ogg"); }
