// The music file's name beside a level and the reading of its text.
#include "level/level_music_file.h"

#include <cstdio>
#include <cstring>

#include "level/level_file.h"

// Derives a music file's name from a level's name, and separately parses such a file's text into a
// track name. Neither function opens a file: the parser works on bytes already in memory, bounded
// by length rather than a NUL. It goes line by line and stops at the first damaged one.
int music_file_name(const char* level_name, char* out, uint32_t size) {
  size_t n = std::strlen(level_name);
  if (n >= 4 && level_name[n - 4] == '.' && (level_name[n - 3] | 0x20) == 'd' &&
      (level_name[n - 2] | 0x20) == 'a' && (level_name[n - 1] | 0x20) == 't') {
    n -= 4;
  }
  const int written =
      std::snprintf(out, size, "%.*s%s", static_cast<int>(n), level_name, MUSIC_FILE_EXTENSION);
  // snprintf returns the full length without the NUL, so "map.music" (9) needs a size of at least
  // 10.
  return written > 0 && static_cast<uint32_t>(written) < size;
}

int parse_music_file(const char* text, uint32_t length, char (&track)[MUSIC_TRACK_NAME_SIZE],
                     char* fault, uint32_t fault_size) {
  track[0] = 0;
  if (length > MUSIC_FILE_MAX_BYTES) {
    std::snprintf(fault, fault_size, "more than %u bytes", MUSIC_FILE_MAX_BYTES);
    return 0;
  }
  uint32_t at = 0;
  int line_number = 0;
  while (at < length) {
    ++line_number;
    uint32_t end = at;
    while (end < length && text[end] != '\n') ++end;
    // The end > at test keeps an empty line from looking at the byte before it.
    const uint32_t stop = end > at && text[end - 1] == '\r' ? end - 1 : end;
    const char* line = text + at;
    const uint32_t n = stop - at;
    at = end + 1;
    uint32_t equals = n;
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t c = static_cast<uint8_t>(line[i]);
      if (c < 0x20 || c == 0x7F) {
        std::snprintf(fault, fault_size, "line %d: a byte that is not text", line_number);
        return 0;
      }
      // Only the first '=' splits the line; n means none was found.
      if (c == '=' && equals == n) equals = i;
    }
    if (n == 0 || line[0] == '#') continue;
    if (equals == n) {
      std::snprintf(fault, fault_size, "line %d is not name=value", line_number);
      return 0;
    }
    if (equals != 5 || std::strncmp(line, "music", 5) != 0) continue;  // names it does not know
    char value[MUSIC_TRACK_NAME_SIZE] = {};
    const uint32_t value_length = n - equals - 1;
    // At most 63 bytes are copied, so the zero fill leaves a NUL.
    if (value_length < sizeof value) std::memcpy(value, line + equals + 1, value_length);
    if (value_length >= sizeof value || !is_music_file_name(value)) {
      std::snprintf(fault, fault_size, "line %d: music names no .ogg file of the music folder",
                    line_number);
      track[0] = 0;
      return 0;
    }
    // A later music line replaces an earlier one.
    std::memcpy(track, value, sizeof value);
  }
  return 1;
}
