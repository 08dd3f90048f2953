// Demo playback and recording: parsing the text form into runs of identical frames,
// handing one frame per call to the key source, and writing captured frames as runs.
#include "shell/demo.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

// A demo's text stays whole in demo_text and is parsed twice: demo_load_text checks every line and
// adds up the frames, then demo_next_frame parses the lines again one at a time, so playback holds
// a single run. Recording goes the other way: equal frames are folded into demo.record_run, and a
// run that ends becomes a line of text in a buffer that reaches the file when it fills or at the
// close. Both directions share this state and the key table, so a recording reads back by the same
// names. The recording calls go in the order open, settings, frames, close.
DemoState demo;

namespace {

// A key's position in DEMO_KEYS is its bit in DemoRun::keys. The text holds names, not bits, so
// reordering the table changes only the order in which names are written.
struct DemoKey {
  // Upper case and at most 7 characters, because key_bit compares an upper-cased copy held in 8
  // bytes.
  const char* name;
  // Indexes the 256-entry down arrays of demo_next_frame and demo_record_frame, so it must stay
  // within 0..255.
  int32_t vk;
};

// The keys a demo can hold, in bit order. NOFOCUS is the bit after the last key.
// clang-format off
constexpr DemoKey DEMO_KEYS[] = {
    {"A", 'A'}, {"B", 'B'}, {"C", 'C'}, {"D", 'D'}, {"E", 'E'}, {"F", 'F'}, {"G", 'G'},
    {"H", 'H'}, {"I", 'I'}, {"J", 'J'}, {"K", 'K'}, {"L", 'L'}, {"M", 'M'}, {"N", 'N'},
    {"O", 'O'}, {"P", 'P'}, {"Q", 'Q'}, {"R", 'R'}, {"S", 'S'}, {"T", 'T'}, {"U", 'U'},
    {"V", 'V'}, {"W", 'W'}, {"X", 'X'}, {"Y", 'Y'}, {"Z", 'Z'}, {"0", '0'}, {"1", '1'},
    {"2", '2'}, {"3", '3'}, {"4", '4'}, {"5", '5'}, {"6", '6'}, {"7", '7'}, {"8", '8'},
    {"9", '9'}, {"UP", 0x26}, {"DOWN", 0x28}, {"LEFT", 0x25}, {"RIGHT", 0x27},
    {"SPACE", 0x20}, {"SHIFT", 0x10}, {"CTRL", 0x11}, {"TAB", 0x09}, {"ESC", 0x1B},
    {"F1", 0x70}, {"F2", 0x71}, {"F3", 0x72}, {"F4", 0x73}, {"F5", 0x74}, {"F6", 0x75},
    {"F7", 0x76}, {"F8", 0x77}, {"F9", 0x78}, {"F10", 0x79}, {"F11", 0x7A}, {"F12", 0x7B},
    {"MOUSE1", 0x01}, {"MINUS", 0xBD}, {"EQUALS", 0xBB},
};
// clang-format on
constexpr uint32_t DEMO_KEY_COUNT = sizeof DEMO_KEYS / sizeof DEMO_KEYS[0];
constexpr uint64_t NOFOCUS_BIT = uint64_t{1} << DEMO_KEY_COUNT;
// NOFOCUS takes bit DEMO_KEY_COUNT of a 64-bit mask, so at most 63 keys leave room for it.
static_assert(DEMO_KEY_COUNT < 64);

// The demo's text: read here from the file, or copied here by demo_load_text.
char demo_text[DEMO_MAX_BYTES];

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The bit of a key name of length n, or 0 when the name is unknown.
uint64_t key_bit(const char* name, uint32_t n) {
  char word[8];
  // NOFOCUS, the longest name, has 7 characters and just fits with its NUL; a longer word cannot
  // be a key.
  if (n == 0 || n >= sizeof word) return 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (name[i] == 0) return 0;  // a NUL would end the name early for the comparison
    word[i] = upper(name[i]);
  }
  word[n] = 0;
  if (std::strcmp(word, "NOFOCUS") == 0) return NOFOCUS_BIT;
  for (uint32_t i = 0; i < DEMO_KEY_COUNT; ++i) {
    if (std::strcmp(word, DEMO_KEYS[i].name) == 0) return uint64_t{1} << i;
  }
  return 0;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// 1 when the n bytes at word are prefix (upper case) in any letter case.
bool starts_with_word(const char* word, uint32_t n, const char* prefix) {
  uint32_t i = 0;
  for (; prefix[i] != 0; ++i) {
    // Testing i against n first keeps the read inside the word, which has no NUL after it.
    if (i >= n || upper(word[i]) != prefix[i]) return false;
  }
  return true;
}

// A signed decimal number of n bytes within [low, high]; 0 when it is not one.
int parse_number(const char* text, uint32_t n, int32_t low, int32_t high, int32_t& out) {
  uint32_t at = 0;
  const bool negative = n > 0 && text[0] == '-';
  if (n > 0 && (text[0] == '-' || text[0] == '+')) at = 1;
  // A sign with no digits after it is not a number.
  if (at >= n) return 0;
  int64_t value = 0;
  for (; at < n; ++at) {
    if (text[at] < '0' || text[at] > '9') return 0;
    value = value * 10 + (text[at] - '0');
    // Stopping past a million keeps a long row of digits from overflowing value; out is written
    // only on success.
    if (value > 1000000) return 0;
  }
  if (negative) value = -value;
  if (value < low || value > high) return 0;
  out = static_cast<int32_t>(value);
  return 1;
}

// The first word of a line is SET: a line of settings, not a frame.
bool is_settings_line(const char* line, uint32_t n) {
  uint32_t at = 0;
  while (at < n && is_space(line[at])) ++at;
  // The prefix alone would also accept a word such as SETUP, so SET has to be followed by a space
  // or the end of the line.
  return starts_with_word(line + at, n - at, "SET") && (at + 3 == n || is_space(line[at + 3]));
}

struct DemoSettingName {
  const char* name;
  // A pointer to member, so that one table serves both parsing into demo.settings and writing from
  // the caller's settings.
  int32_t DemoSettings::*field;
  int32_t high;  // values 0..high
};
constexpr DemoSettingName DEMO_SETTINGS[] = {
    {"minimap", &DemoSettings::minimap, 1},
    {"debug_hud", &DemoSettings::debug_hud, 1},
    {"fewer_flashes", &DemoSettings::fewer_flashes, 1},
    {"volume", &DemoSettings::volume, 100},
    {"effects_volume", &DemoSettings::effects_volume, 100},
    {"music_volume", &DemoSettings::music_volume, 100},
    {"scene_volume", &DemoSettings::scene_volume, 100},
};

// Parses the name=value words after SET into demo.settings. Returns 0 with the fault in
// demo.error.
int parse_settings_line(const char* line, uint32_t n, uint32_t line_number) {
  uint32_t at = 0;
  while (at < n && is_space(line[at])) ++at;
  // Steps over SET without testing for it: the caller must have had a yes from is_settings_line.
  at += 3;
  while (at < n) {
    while (at < n && is_space(line[at])) ++at;
    if (at >= n) break;
    const uint32_t start = at;
    while (at < n && !is_space(line[at])) ++at;
    const char* word = line + start;
    const uint32_t length = at - start;
    const char* equals = static_cast<const char*>(std::memchr(word, '=', length));
    const DemoSettingName* setting = nullptr;
    for (const DemoSettingName& s : DEMO_SETTINGS) {
      const uint32_t name_length = static_cast<uint32_t>(std::strlen(s.name));
      // Setting names must match exactly, letter case included, unlike SET and the key names. A
      // word without '=' matches nothing and is reported as unknown.
      if (equals != nullptr && static_cast<uint32_t>(equals - word) == name_length &&
          std::memcmp(word, s.name, name_length) == 0) {
        setting = &s;
      }
    }
    if (setting == nullptr) {
      std::snprintf(demo.error, sizeof demo.error, "line %u: unknown setting '%.*s'", line_number,
                    static_cast<int>(length < 20 ? length : 20), word);
      return 0;
    }
    // For "volume=80" the '=' is at 6, so the value starts at 7 and is 9 - 7 = 2 characters long.
    // A setting was found, so equals is not null here.
    const uint32_t value_at = static_cast<uint32_t>(equals - word) + 1;
    int32_t value = 0;
    if (!parse_number(word + value_at, length - value_at, 0, setting->high, value)) {
      std::snprintf(demo.error, sizeof demo.error, "line %u: %s must be 0..%d", line_number,
                    setting->name, setting->high);
      return 0;
    }
    demo.settings.*(setting->field) = value;
  }
  return 1;
}

// Parses one non-blank line into a run. Returns 0 with the fault in demo.error.
int parse_line(const char* line, uint32_t n, uint32_t line_number, DemoRun& run) {
  // A line without a count is one frame. "3: W TURN=-5" gives count 3, the bit of W and turn -5; a
  // key named twice sets the same bit, and the last of several TURN= words wins.
  run.count = 1;
  run.keys = 0;
  run.turn = 0;
  const char* colon = static_cast<const char*>(std::memchr(line, ':', n));
  uint32_t at = 0;
  if (colon != nullptr) {
    uint32_t end = static_cast<uint32_t>(colon - line);
    uint64_t count = 0;
    uint32_t digits = 0;
    for (; at < end && is_space(line[at]); ++at) {}
    for (; at < end && line[at] >= '0' && line[at] <= '9'; ++at, ++digits) {
      count = count * 10 + static_cast<uint64_t>(line[at] - '0');
      // Leaves before the next multiplication could overflow 64 bits; the count is then still
      // above the limit and is refused below.
      if (count > 0xFFFFFFFFu) break;
    }
    for (; at < end && is_space(line[at]); ++at) {}
    // Only digits with spaces around them may stand before the colon, and 0 is refused:
    // demo_next_frame takes a count of 0 to mean that no run has been read yet.
    if (digits == 0 || at != end || count == 0 || count > 0xFFFFFFFFu) {
      std::snprintf(demo.error, sizeof demo.error, "line %u: bad frame count", line_number);
      return 0;
    }
    run.count = static_cast<uint32_t>(count);
    at = end + 1;
  }
  uint32_t words = 0;
  bool dash = false;
  while (at < n) {
    while (at < n && is_space(line[at])) ++at;
    if (at >= n) break;
    uint32_t start = at;
    while (at < n && !is_space(line[at])) ++at;
    ++words;
    if (at - start == 1 && line[start] == '-') {
      dash = true;
      continue;
    }
    if (starts_with_word(line + start, at - start, "TURN=")) {
      if (!parse_number(line + start + 5, at - start - 5, -DEMO_MAX_TURN, DEMO_MAX_TURN,
                        run.turn)) {
        std::snprintf(demo.error, sizeof demo.error, "line %u: TURN= needs -%d..%d", line_number,
                      DEMO_MAX_TURN, DEMO_MAX_TURN);
        return 0;
      }
      continue;
    }
    uint64_t bit = key_bit(line + start, at - start);
    if (bit == 0) {
      std::snprintf(demo.error, sizeof demo.error, "line %u: unknown key '%.*s'", line_number,
                    static_cast<int>(at - start < 20 ? at - start : 20), line + start);
      return 0;
    }
    run.keys |= bit;
  }
  // '-' stands for a frame without keys or turn, so it must be alone; "5:" with nothing after it
  // is refused too.
  if (words == 0 || (dash && words != 1)) {
    std::snprintf(demo.error, sizeof demo.error, "line %u: expected '-' or key names", line_number);
    return 0;
  }
  return 1;
}

// The buffer is emptied even when the write fails. After a failure nothing more is written, and
// the flag stays set until the next demo_record_open.
void record_flush_buffer() {
  if (demo.record_file != PLATFORM_NO_FILE && demo.record_used > 0 && !demo.record_write_failed) {
    if (platform_file_write(demo.record_file, demo.record_buffer, demo.record_used)) {
      demo.record_written += demo.record_used;
    } else {
      demo.record_write_failed = 1;
    }
  }
  demo.record_used = 0;
}

void record_write(const char* text, uint32_t n) {
  // Counts the bytes already in the file and those still buffered. A piece that does not fit is
  // dropped whole, so no run is cut in the middle of its line.
  if (demo.record_written + demo.record_used + n > DEMO_MAX_BYTES) {
    demo.record_truncated = 1;  // a longer file could not be played back
    return;
  }
  // Flushing only empties the buffer, so a single piece must never be longer than the buffer
  // itself.
  if (demo.record_used + n > sizeof demo.record_buffer) record_flush_buffer();
  std::memcpy(demo.record_buffer + demo.record_used, text, n);
  demo.record_used += n;
}

void record_write_run(const DemoRun& run) {
  if (demo.record_truncated) return;  // nothing more goes into a recording that was cut
  // Every key name at once with the largest count and turn stays below 250 characters, so snprintf
  // never cuts the line and n remains its true length.
  char line[512];
  int n = 0;
  if (run.count > 1) n = std::snprintf(line, sizeof line, "%u: ", run.count);
  if (run.keys == 0 && run.turn == 0) {
    n += std::snprintf(line + n, sizeof line - static_cast<uint32_t>(n), "-");
  }
  bool first = true;
  // Runs one past the last key to take in the NOFOCUS bit. Twelve frames of W and SHIFT come out
  // as "12: W SHIFT".
  for (uint32_t i = 0; i <= DEMO_KEY_COUNT; ++i) {
    if ((run.keys & (uint64_t{1} << i)) == 0) continue;
    const char* name = i == DEMO_KEY_COUNT ? "NOFOCUS" : DEMO_KEYS[i].name;
    n += std::snprintf(line + n, sizeof line - static_cast<uint32_t>(n), "%s%s", first ? "" : " ",
                       name);
    first = false;
  }
  if (run.turn != 0) {
    n += std::snprintf(line + n, sizeof line - static_cast<uint32_t>(n), "%sTURN=%d",
                       first ? "" : " ", run.turn);
  }
  line[n++] = '\n';
  record_write(line, static_cast<uint32_t>(n));
}

// The next non-blank, non-comment line from `at`: its bounds and number. Returns 0 at the
// end of the text.
int next_line(uint32_t& at, uint32_t& line_number, const char*& line, uint32_t& n) {
  while (at < demo.length) {
    uint32_t end = at;
    while (end < demo.length && demo_text[end] != '\n') ++end;
    // Blank and comment lines are counted too, so error messages give the line's number in the
    // file.
    ++line_number;
    line = demo_text + at;
    n = end - at;
    // May end one past demo.length when the last line has no line feed; the loop's test copes with
    // that.
    at = end + 1;
    uint32_t first = 0;
    while (first < n && is_space(line[first])) ++first;
    if (first < n && line[first] != '#') return 1;
  }
  return 0;
}

}  // namespace

int demo_load_text(const char* text, uint32_t length) {
  // Cleared first, so that a text that is refused leaves no demo playing.
  demo.playing = 0;
  demo.error[0] = 0;
  if (length > DEMO_MAX_BYTES) {
    std::snprintf(demo.error, sizeof demo.error, "more than %u bytes", DEMO_MAX_BYTES);
    return 0;
  }
  // A UTF-8 byte order mark is no part of the first line.
  if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    text += 3;
    length -= 3;
  }
  // demo_load_file passes demo_text itself, and after a byte order mark the source lies 3 bytes
  // into the destination; overlapping ranges need memmove.
  std::memmove(demo_text, text, length);
  demo.length = length;

  // Check every line now, so a bad demo stops the program before it starts.
  uint64_t frames = 0;
  uint32_t at = 0, line_number = 0, n = 0;
  const char* line = nullptr;
  DemoRun run;
  // Settings the text does not name get their defaults, not the values of a demo loaded earlier.
  demo.settings = DemoSettings{};
  bool any_frame = false;
  while (next_line(at, line_number, line, n)) {
    if (is_settings_line(line, n)) {
      if (any_frame) {
        std::snprintf(demo.error, sizeof demo.error, "line %u: SET comes before the first frame",
                      line_number);
        return 0;
      }
      if (!parse_settings_line(line, n, line_number)) return 0;
      continue;
    }
    if (!parse_line(line, n, line_number, run)) return 0;
    any_frame = true;
    frames += run.count;
  }
  demo.cursor = 0;
  // A run of 0 frames with 0 used counts as spent, so the first demo_next_frame fetches a line. A
  // text without frames loads as well and is finished at once.
  demo.run = {0, 0, 0};
  demo.run_used = 0;
  demo.frames_left = frames;
  demo.playing = 1;
  return 1;
}

int demo_load_file(const char* path) {
  int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) {
    std::snprintf(demo.error, sizeof demo.error, "cannot open the demo file");
    return 0;
  }
  uint32_t size = platform_file_size(file);
  uint32_t got = 0;
  // The size is tested before the read because demo_text holds no more than DEMO_MAX_BYTES; a
  // short read counts as a failure.
  int ok = size <= DEMO_MAX_BYTES && platform_file_read(file, demo_text, size, &got) && got == size;
  platform_file_close(file);
  if (!ok) {
    std::snprintf(demo.error, sizeof demo.error, "cannot read the demo file (at most %u bytes)",
                  DEMO_MAX_BYTES);
    return 0;
  }
  return demo_load_text(demo_text, size);
}

int demo_next_frame(uint8_t (&down)[256], int32_t& in_front, int32_t* turn) {
  if (!demo.playing || demo.frames_left == 0) return 0;
  // With "3: W" the first call parses the line, the next two reuse the run, and the fourth finds 3
  // of 3 used and moves on.
  if (demo.run_used >= demo.run.count) {
    // The text was checked on load: every line that is left parses.
    uint32_t line_number = 0, n = 0;
    const char* line = nullptr;
    do {
      if (!next_line(demo.cursor, line_number, line, n)) return 0;
      if (is_settings_line(line, n)) {
        // continue in a do loop goes to its condition, so the 0 is what makes the loop go on past
        // a settings line to a frame.
        demo.run.count = 0;
        continue;
      }
      parse_line(line, n, line_number, demo.run);
    } while (demo.run.count == 0);
    demo.run_used = 0;
  }
  ++demo.run_used;
  --demo.frames_left;
  // Each frame states the whole keyboard: a key the run does not name is up, whatever the caller's
  // array held before.
  std::memset(down, 0, sizeof down);
  for (uint32_t i = 0; i < DEMO_KEY_COUNT; ++i) {
    if (demo.run.keys & (uint64_t{1} << i)) down[DEMO_KEYS[i].vk] = 1;
  }
  in_front = (demo.run.keys & NOFOCUS_BIT) ? 0 : 1;
  if (turn != nullptr) *turn = demo.run.turn;
  return 1;
}

// playing stays 1 after the last frame, which tells a demo that has ended from one that was never
// loaded.
int demo_finished() { return demo.playing && demo.frames_left == 0; }

int demo_record_open(const char* path) {
  demo.record_file = platform_file_create_write(path);
  demo.record_run = {0, 0, 0};
  demo.record_used = 0;
  demo.record_written = 0;
  demo.record_truncated = 0;
  demo.record_write_failed = 0;
  if (demo.record_file == PLATFORM_NO_FILE) return 0;
  const char header[] = "# murov demo: one line per run of frames, COUNT: KEYS\n# recorded by: ";
  // The header lines start with '#', so next_line skips them on playback; the - 1 leaves out the
  // string's NUL.
  record_write(header, sizeof header - 1);
  const char* command_line = platform_command_line();
  uint32_t n = 0;
  while (command_line[n] != 0 && command_line[n] != '\n' && n < 2048) ++n;
  // The copy stopped at any line feed, since text after one would no longer belong to the comment
  // and would be parsed as a frame.
  record_write(command_line, n);
  record_write("\n", 1);
  return 1;
}

// Must come before any run is written, because demo_load_text refuses SET after a frame. Only
// values that differ from built_in and are not -1 are written; if none do, there is no line.
void demo_record_settings(const DemoSettings& settings) {
  if (demo.record_file == PLATFORM_NO_FILE) return;
  const DemoSettings built_in = {1, 0, 0, 100, 100, 100, 100};
  char line[128] = "SET";
  int n = 3;
  for (const DemoSettingName& s : DEMO_SETTINGS) {
    const int32_t value = settings.*(s.field);
    if (value == -1 || value == built_in.*(s.field)) continue;
    n += std::snprintf(line + n, sizeof line - static_cast<uint32_t>(n), " %s=%d", s.name, value);
  }
  if (n == 3) return;
  line[n++] = '\n';
  record_write(line, static_cast<uint32_t>(n));
}

void demo_record_frame(const uint8_t (&down)[256], int32_t in_front, int32_t turn) {
  if (demo.record_file == PLATFORM_NO_FILE) return;
  uint64_t keys = in_front ? 0 : NOFOCUS_BIT;
  for (uint32_t i = 0; i < DEMO_KEY_COUNT; ++i) {
    if (down[DEMO_KEYS[i].vk]) keys |= uint64_t{1} << i;
  }
  // Clamped to the range parse_line accepts, and before the comparison, so that turns beyond the
  // limit still join one run.
  if (turn > DEMO_MAX_TURN) turn = DEMO_MAX_TURN;
  if (turn < -DEMO_MAX_TURN) turn = -DEMO_MAX_TURN;
  DemoRun& run = demo.record_run;
  // A full count also ends the run, as one more frame would wrap it to 0 and lose all of them.
  if (run.count > 0 && (run.keys != keys || run.turn != turn || run.count == 0xFFFFFFFFu)) {
    record_write_run(run);
    run.count = 0;
  }
  run.keys = keys;
  run.turn = turn;
  run.count += 1;
}

DemoRecordOutcome demo_record_close() {
  if (demo.record_file == PLATFORM_NO_FILE) return DEMO_RECORD_WRITTEN;
  // The last run has had no differing frame to end it, so it is written here, before the flush
  // that takes it to the file.
  if (demo.record_run.count > 0) record_write_run(demo.record_run);
  record_flush_buffer();
  platform_file_close(demo.record_file);
  demo.record_file = PLATFORM_NO_FILE;
  // A failed write is reported ahead of a cut recording when both happened.
  if (demo.record_write_failed) return DEMO_RECORD_WRITE_FAILED;
  return demo.record_truncated ? DEMO_RECORD_CUT : DEMO_RECORD_WRITTEN;
}
