// Reading and checking a level's texts file and secrets file.
#include "frontend/level_texts.h"

#include <cstdio>
#include <cstring>

#include "level/level_file.h"
#include "math/cp1251.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "state/world_state.h"

namespace {

// Loads the optional texts and secrets that sit beside a level. read_level_side_files resolves the
// level's path, then for each file fills the one shared buffer side_file and hands its bytes to
// that file's parser. Both parsers go through each_line with a callback that stores one line or
// writes a reason into why and stops the walk. A failed parse empties its result, and say_damaged
// prints the reason.
constexpr const char* LANGUAGE_CODES[LANGUAGE_COUNT] = {"ru", "en"};

// The file being read, whole.
char side_file[LEVEL_SIDE_FILE_MAX_BYTES + 1];
// The last file whose fault was said, so a level loaded again does not say it again.
char said[LEVEL_PATH_SIZE + 16];

// The carriage return counts as a blank, so files with CR LF line ends parse the same as those
// with LF alone.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Calls each(line, n, number) for every line that is not blank or a comment, its blanks
// at both ends dropped; stops and returns 0 when each does.
template <typename Each>
int each_line(const char* text, uint32_t length, Each each) {
  uint32_t at = 0;
  // The step runs on continue too, so blank and comment lines are counted and a reported number is
  // the line's place in the file.
  for (uint32_t number = 1; at < length; ++number) {
    uint32_t end = at;
    while (end < length && text[end] != '\n') ++end;
    const char* line = text + at;
    uint32_t n = end - at;
    // Set before n is trimmed, so trimming cannot move the start of the next line. On a last line
    // without a line feed it becomes length + 1, which also ends the loop.
    at = end + 1;
    while (n > 0 && is_blank(line[n - 1])) --n;
    uint32_t first = 0;
    while (first < n && is_blank(line[first])) ++first;
    // Only a '#' at the start makes a comment; one later in the line stays part of the value.
    if (first == n || line[first] == '#') continue;
    if (!each(line + first, n - first, number)) return 0;
  }
  return 1;
}

// A decimal number of n bytes within 0..high.
bool parse_count(const char* text, uint32_t n, int32_t high, int32_t* out) {
  // Six digits keep value at 999999 or less, so the sum below cannot overflow. An empty number
  // fails here, and a sign fails the digit test.
  if (n == 0 || n > 6) return false;
  int32_t value = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  // On any failure out keeps what the caller put there.
  if (value > high) return false;
  *out = value;
  return true;
}

// The value's "\n" pairs as line feeds, then Windows-1251 into out; -1 when it does not
// turn into the font's characters within size bytes.
int32_t decode_value(const char* value, uint32_t n, char* out, uint32_t size) {
  char utf8[512];
  uint32_t u = 0;
  for (uint32_t i = 0; i < n; ++i) {
    // Keeps u below the buffer's size: a value of more than 511 bytes, each "\n" pair counted as
    // one, is refused.
    if (u + 1 >= sizeof utf8) return -1;
    if (value[i] == '\\' && i + 1 < n && value[i + 1] == 'n') {
      utf8[u++] = 1;  // a stand-in the conversion keeps, as a control character it refuses
      ++i;
    } else {
      utf8[u++] = value[i];
    }
  }
  // Convert the parts between line breaks, joined with line feeds.
  uint32_t o = 0;
  uint32_t start = 0;
  // Runs one step past the last byte so the part after the last break is converted too. For AB\nC
  // the buffer holds A, B, 1, C: two characters go out at i = 2, then a line feed, then C at i =
  // 4, and the result is 4.
  for (uint32_t i = 0; i <= u; ++i) {
    if (i < u && utf8[i] != 1) continue;
    if (o >= size) return -1;
    const int32_t got = utf8_to_cp1251(utf8 + start, i - start, out + o, size - o);
    if (got < 0) return -1;
    o += static_cast<uint32_t>(got);
    if (i < u) {
      // Needs room for the line feed and the zero after it.
      if (o + 1 >= size) return -1;
      out[o++] = '\n';
      out[o] = 0;
    }
    start = i + 1;
  }
  return static_cast<int32_t>(o);
}

void say_damaged(const char* path, const char* why) {
  // said is as large as the path buffer in read_level_side_files, so the copy is not cut and this
  // comparison holds.
  if (std::strcmp(said, path) == 0) return;
  std::snprintf(said, sizeof said, "%s", path);
  char host[LEVEL_PATH_SIZE + 40];
  if (!host_path(path, host, sizeof host)) std::snprintf(host, sizeof host, "%s", path);
  char line[800];
  std::snprintf(line, sizeof line, "murov: %s is damaged (%s); the level plays without it", host,
                why);
  platform_print_error(line);
}

// Reads the file at path whole into side_file; 0 when there is none. A file that is there
// but longer than the limit or unreadable is said and counts as none.
int read_side_file(const char* path, uint32_t* length) {
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return 0;
  const uint32_t size = platform_file_size(file);
  uint32_t got = 0;
  // The size is tested first, so an oversized file is not read at all. A short read fails on got
  // == size, and the file is closed below in either case.
  const int read = size <= LEVEL_SIDE_FILE_MAX_BYTES &&
                   platform_file_read(file, side_file, LEVEL_SIDE_FILE_MAX_BYTES, &got) &&
                   got == size;
  platform_file_close(file);
  if (!read) {
    say_damaged(path, "more than 16384 bytes, or unreadable");
    return 0;
  }
  *length = got;
  return 1;
}

}  // namespace

// Each accepted line is stored at once, so a repeated key takes its last value, and a fault on a
// late line needs the reset at the end to drop the earlier ones.
int parse_level_texts(const char* text, uint32_t length, LevelTexts* out, char* why,
                      uint32_t why_size) {
  *out = LevelTexts{};
  const int ok = each_line(text, length, [&](const char* line, uint32_t n, uint32_t number) {
    // Splits at the first '=', so a value may hold more of them. The search is bounded by n
    // because the line has no zero at its end.
    const char* equals = static_cast<const char*>(std::memchr(line, '=', n));
    if (equals == nullptr) {
      std::snprintf(why, why_size, "line %u: not key=value", number);
      return false;
    }
    uint32_t key_n = static_cast<uint32_t>(equals - line);
    while (key_n > 0 && is_blank(line[key_n - 1])) --key_n;
    const char* value = equals + 1;
    uint32_t value_n = n - static_cast<uint32_t>(value - line);
    while (value_n > 0 && is_blank(*value)) ++value, --value_n;
    int32_t language = -1;
    for (int32_t l = 0; l < LANGUAGE_COUNT; ++l) {
      // The length test comes first, so the three bytes read lie inside the key and at least one
      // follows the dot. For en.3 key_n is 4, language becomes 1 and what is left is "3".
      if (key_n > 3 && std::memcmp(line, LANGUAGE_CODES[l], 2) == 0 && line[2] == '.') language = l;
    }
    if (language < 0) {
      std::snprintf(why, why_size,
                    "line %u: a key is LANGUAGE.title or LANGUAGE.INDEX, "
                    "LANGUAGE ru or en",
                    number);
      return false;
    }
    const char* what = line + 3;
    const uint32_t what_n = key_n - 3;
    if (what_n == 5 && std::memcmp(what, "title", 5) == 0) {
      if (decode_value(value, value_n, out->title[language], LEVEL_TITLE_SIZE) < 0) {
        std::snprintf(why, why_size,
                      "line %u: a title is at most 47 characters of the font (Latin, Cyrillic, "
                      "digits, signs)",
                      number);
        return false;
      }
      return true;
    }
    int32_t index = 0;
    if (!parse_count(what, what_n, MAX_SCENE_TEXTS - 1, &index)) {
      std::snprintf(why, why_size, "line %u: a text's index is 0..%d", number, MAX_SCENE_TEXTS - 1);
      return false;
    }
    if (decode_value(value, value_n, out->subtitle[language][index], SCENE_TEXT_SIZE) < 0) {
      std::snprintf(why, why_size,
                    "line %u: a text is at most 95 characters of the font (Latin, Cyrillic, "
                    "digits, signs)",
                    number);
      return false;
    }
    out->has[language][index] = 1;
    return true;
  });
  if (!ok) *out = LevelTexts{};
  return ok;
}

int parse_level_secrets(const char* text, uint32_t length, LevelSecrets* out, char* why,
                        uint32_t why_size) {
  *out = LevelSecrets{};
  const int ok = each_line(text, length, [&](const char* line, uint32_t n, uint32_t number) {
    constexpr char KEY[] = "secret=";
    constexpr uint32_t KEY_N = sizeof KEY - 1;
    // Width and height start at 1, so a line with only X,Y marks a single cell.
    int32_t v[4] = {0, 0, 1, 1};
    uint32_t count = 0;
    bool good = n > KEY_N && std::memcmp(line, KEY, KEY_N) == 0;
    // The <= makes a trailing comma count as one more, empty number, which parse_count refuses. In
    // secret=3,4 n is 10: at goes 7, 9, 11 and count ends at 2.
    for (uint32_t at = KEY_N; good && at <= n; ++count) {
      uint32_t end = at;
      while (end < n && line[end] != ',') ++end;
      // count < 4 is tested before v[count] is touched, so a fifth number fails without writing
      // past the array.
      good = count < 4 && parse_count(line + at, end - at, MAP_SIZE, &v[count]);
      at = end + 1;
    }
    // parse_count allowed MAP_SIZE itself so that a width or height can span the map; the corner
    // is held below it here, and the rectangle must end inside the map.
    good = good && (count == 2 || count == 4) && v[0] < MAP_SIZE && v[1] < MAP_SIZE && v[2] >= 1 &&
           v[3] >= 1 && v[0] + v[2] <= MAP_SIZE && v[1] + v[3] <= MAP_SIZE;
    if (!good) {
      std::snprintf(why, why_size,
                    "line %u: a secret is secret=X,Y or secret=X,Y,W,H, cells of the map", number);
      return false;
    }
    if (out->count >= MAX_SECRETS) {
      std::snprintf(why, why_size, "line %u: more than %d secrets", number, MAX_SECRETS);
      return false;
    }
    out->place[out->count++] = SecretPlace{v[0], v[1], v[2], v[3]};
    return true;
  });
  if (!ok) *out = LevelSecrets{};
  return ok;
}

void read_level_side_files(const char* level_name, LevelTexts* texts, LevelSecrets* secrets) {
  *texts = LevelTexts{};
  *secrets = LevelSecrets{};
  if (level_name == nullptr || level_name[0] == 0) return;  // the built-in level
  char level[LEVEL_PATH_SIZE];
  if (resolve_level_path(level_name, level) == 0) return;
  char path[LEVEL_PATH_SIZE + 16];
  char why[200];
  uint32_t length = 0;
  // Each step runs only if the one before succeeded. read_side_file reports its own faults, so
  // say_damaged here is for parse faults only. The texts are parsed before the secrets file
  // overwrites side_file.
  if (level_side_file_name(level, LEVEL_TEXTS_EXTENSION, path, sizeof path) &&
      read_side_file(path, &length) &&
      !parse_level_texts(side_file, length, texts, why, sizeof why)) {
    say_damaged(path, why);
  }
  if (level_side_file_name(level, LEVEL_SECRETS_EXTENSION, path, sizeof path) &&
      read_side_file(path, &length) &&
      !parse_level_secrets(side_file, length, secrets, why, sizeof why)) {
    say_damaged(path, why);
  }
}
