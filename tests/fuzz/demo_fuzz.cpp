// The demo parser on arbitrary text, against a model of the demo format written here from
// its description: one frame per line as KEYS or COUNT: KEYS, KEYS being "-" or key names
// (any letter case), TURN=N and POINT=X,Y words separated by blanks, blank lines and '#' lines
// skipped, SET lines of settings before the first frame, a UTF-8 byte order mark ignored. The
// parser must give the model's verdict, name the model's line when it refuses, hand out the model's
// frames, and a recording of those frames must play back as the same frames.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "shell/demo.h"

namespace {

// Key name to the virtual key it presses; NOFOCUS is the frame without the window.
// clang-format off
const std::map<std::string, int> KEYS = [] {
  std::map<std::string, int> keys;
  for (char c = 'A'; c <= 'Z'; ++c) keys[std::string(1, c)] = c;
  for (char c = '0'; c <= '9'; ++c) keys[std::string(1, c)] = c;
  const std::pair<const char*, int> named[] = {
      {"UP", 0x26},    {"DOWN", 0x28}, {"LEFT", 0x25},  {"RIGHT", 0x27}, {"SPACE", 0x20},
      {"SHIFT", 0x10}, {"CTRL", 0x11}, {"TAB", 0x09},   {"ESC", 0x1B},   {"F1", 0x70},
      {"F2", 0x71},    {"F3", 0x72},   {"F4", 0x73},    {"F5", 0x74},    {"F6", 0x75},
      {"F7", 0x76},    {"F8", 0x77},   {"F9", 0x78},    {"F10", 0x79},   {"F11", 0x7A},
      {"F12", 0x7B},   {"MOUSE1", 0x01}, {"MINUS", 0xBD}, {"EQUALS", 0xBB},
      {"RETURN", 0x0D}, {"BACKSPACE", 0x08}, {"MOUSE2", 0x02}, {"MOUSE3", 0x04},
      {"ALT", 0x12},   {"INSERT", 0x2D}, {"DELETE", 0x2E}, {"HOME", 0x24},  {"END", 0x23},
      {"PGUP", 0x21},  {"PGDN", 0x22},   {"LBRACKET", 0xDB}, {"RBRACKET", 0xDD},
      {"SEMICOLON", 0xBA}, {"QUOTE", 0xDE}, {"COMMA", 0xBC}, {"PERIOD", 0xBE},
      {"SLASH", 0xBF}, {"BACKSLASH", 0xDC}, {"BACKQUOTE", 0xC0},
      {"NOFOCUS", -1}};
  for (char c = '0'; c <= '9'; ++c) keys[std::string("NUM") + c] = 0x60 + (c - '0');
  for (const auto& [name, vk] : named) keys[name] = vk;
  return keys;
}();
// clang-format on

struct Frame {
  std::vector<int> keys;  // virtual keys down, ascending
  bool in_front = true;
  int32_t turn = 0;
  int32_t point_x = -1;  // where the mouse points, -1 for nowhere
  int32_t point_y = -1;
  bool operator==(const Frame&) const = default;
};

struct Run {
  uint64_t count;
  Frame frame;
};

struct Model {
  bool ok = true;
  uint32_t bad_line = 0;
  std::vector<Run> runs;
  uint64_t frames = 0;
};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string upper(std::string w) {
  for (char& c : w) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return w;
}

// A number as the format writes one: an optional sign and digits, within [low, high].
bool number_in(const std::string& text, int64_t low, int64_t high, int32_t& out) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  if (at >= text.size()) return false;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
    if (value > 1000000) return false;
  }
  if (negative) value = -value;
  if (value < low || value > high) return false;
  out = static_cast<int32_t>(value);
  return true;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (blank(c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// One line that is neither blank nor a comment; false when it is malformed.
bool model_line(const std::string& line, Run& run) {
  run = {1, {}};
  std::string keys = line;
  const size_t colon = line.find(':');
  if (colon != std::string::npos) {
    const std::vector<std::string> count = words_of(line.substr(0, colon));
    if (count.size() != 1) return false;
    uint64_t n = 0;
    for (char c : count[0]) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<uint64_t>(c - '0');
      if (n > 0xFFFFFFFFu) return false;
    }
    if (n == 0) return false;
    run.count = n;
    keys = line.substr(colon + 1);
  }
  const std::vector<std::string> words = words_of(keys);
  if (words.size() == 1 && words[0] == "-") return true;
  if (words.empty()) return false;
  for (std::string w : words) {
    w = upper(w);
    if (w.compare(0, 5, "TURN=") == 0) {
      if (!number_in(w.substr(5), -512, 512, run.frame.turn)) return false;
      continue;
    }
    if (w.compare(0, 6, "POINT=") == 0) {
      const size_t comma = w.find(',', 6);
      if (comma == std::string::npos ||
          !number_in(w.substr(6, comma - 6), 0, 319, run.frame.point_x) ||
          !number_in(w.substr(comma + 1), 0, 239, run.frame.point_y)) {
        return false;
      }
      continue;
    }
    const auto key = KEYS.find(w);
    if (key == KEYS.end()) return false;
    if (key->second < 0) {
      run.frame.in_front = false;
    } else {
      run.frame.keys.push_back(key->second);
    }
  }
  std::sort(run.frame.keys.begin(), run.frame.keys.end());
  run.frame.keys.erase(std::unique(run.frame.keys.begin(), run.frame.keys.end()),
                       run.frame.keys.end());
  return true;
}

// A SET line: name=value words of the settings.
bool model_settings(const std::vector<std::string>& words) {
  const std::map<std::string, int> high = {
      {"minimap", 1},        {"debug_hud", 1},        {"fewer_flashes", 1},
      {"volume", 100},       {"effects_volume", 100}, {"music_volume", 100},
      {"scene_volume", 100}, {"difficulty", 2},       {"language", 1}};
  for (size_t i = 1; i < words.size(); ++i) {
    const size_t equals = words[i].find('=');
    if (equals == std::string::npos) return false;
    const auto setting = high.find(words[i].substr(0, equals));
    int32_t value = 0;
    if (setting == high.end() ||
        !number_in(words[i].substr(equals + 1), 0, setting->second, value)) {
      return false;
    }
  }
  return true;
}

Model model_of(std::string text) {
  Model m;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  uint32_t number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::vector<std::string> words = words_of(line);
    if (upper(words[0]) == "SET") {
      if (!m.runs.empty() || !model_settings(words)) {
        m.ok = false;
        m.bad_line = number;
        return m;
      }
      continue;
    }
    Run run;
    if (!model_line(line, run)) {
      m.ok = false;
      m.bad_line = number;
      return m;
    }
    m.runs.push_back(run);
    m.frames += run.count;
  }
  return m;
}

// At most this many frames are compared and recorded per input.
constexpr uint64_t FRAMES_COMPARED = 2000;

std::vector<Frame> played_frames(uint64_t limit) {
  std::vector<Frame> frames;
  uint8_t down[256];
  int32_t in_front = 1;
  int32_t turn = 0;
  int32_t point[2] = {-1, -1};
  while (frames.size() < limit && demo_next_frame(down, in_front, &turn, point)) {
    Frame f;
    for (int vk = 0; vk < 256; ++vk) {
      if (down[vk]) f.keys.push_back(vk);
    }
    f.in_front = in_front != 0;
    f.turn = turn;
    f.point_x = point[0];
    f.point_y = point[1];
    frames.push_back(f);
  }
  return frames;
}

std::string read_all(const char* path) {
  std::string bytes;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_scratch_dir();
  platform_use_headless(1);
  platform_set_args(0, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > DEMO_MAX_BYTES) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Model model = model_of(text);
  const int loaded = demo_load_text(text.data(), static_cast<uint32_t>(size));
  FUZZ_CHECK(loaded == (model.ok ? 1 : 0), "the parser and the model agree on the verdict");
  if (!loaded) {
    const std::string line = "line " + std::to_string(model.bad_line) + ": ";
    FUZZ_CHECK(std::strncmp(demo.error, line.c_str(), line.size()) == 0,
               "the error names the model's line");
    return 0;
  }
  FUZZ_CHECK(demo.frames_left == model.frames, "the demo holds the model's frame count");

  std::vector<Frame> expected;
  for (const Run& run : model.runs) {
    for (uint64_t i = 0; i < run.count && expected.size() < FRAMES_COMPARED; ++i) {
      expected.push_back(run.frame);
    }
    if (expected.size() >= FRAMES_COMPARED) break;
  }
  const std::vector<Frame> played = played_frames(FRAMES_COMPARED);
  FUZZ_CHECK(played == expected, "the parser hands out the model's frames");
  if (model.frames <= FRAMES_COMPARED) FUZZ_CHECK(demo_finished() == 1, "the demo ends");

  // Record what was played, then play the recording.
  FUZZ_CHECK(demo_record_open("record.demo") == 1, "the recording opens");
  demo.record_all_keys = 1;  // as the game from the title records them
  for (const Frame& f : played) {
    uint8_t down[256] = {};
    for (int vk : f.keys) down[vk] = 1;
    demo_record_frame(down, f.in_front ? 1 : 0, f.turn, f.point_x, f.point_y);
  }
  FUZZ_CHECK(demo_record_close() == DEMO_RECORD_WRITTEN, "the recording is written");
  const std::string recorded = read_all("record.demo");
  FUZZ_CHECK(demo_load_text(recorded.data(), static_cast<uint32_t>(recorded.size())) == 1,
             "the recording loads");
  FUZZ_CHECK(played_frames(FRAMES_COMPARED + 1) == played, "the recording replays the frames");
  demo.playing = 0;
  return 0;
}
