// The project file and the command line on arbitrary text, against a model written here
// from their description. The input up to its first NUL byte is the project file (no NUL:
// the whole input); what follows the NUL is the command line (no NUL: the same text).
// After read_project_file and the command-line parse, the level path and every game
// option must be the model's.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shell/launch_options.h"
#include "state/world_state.h"

namespace {

std::string folded(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return text;
}

bool has(const std::string& folded_text, const char* word) {
  return folded_text.find(folded(word)) != std::string::npos;
}

void weapons(GameOptions& o, bool on) {
  o.weapons_enabled = o.weapons_shown = o.crosshair_on = on ? 1 : 0;
  o.current_weapon = on ? 1 : -1;
}

// The project file: its first 1023 bytes, as a text that ends at a NUL.
void model_project(const std::string& file, GameOptions& o) {
  std::string text = file.substr(0, 1023);
  text = folded(text.substr(0, text.find('\0')));
  if (has(text, "GameMode=0") || has(text, "ShowWeapons=0")) {
    weapons(o, false);
  } else if (has(text, "GameMode=1")) {
    weapons(o, true);
  }
}

// The first argument after the program name, or "" when there is none or it is dropped.
std::string model_level_path(const std::string& line) {
  size_t p;
  if (!line.empty() && line[0] == '"') {
    p = line.find('"', 1);
  } else {
    p = line.find(' ');
  }
  if (p == std::string::npos) return "";
  ++p;
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  std::string argument;
  if (p < line.size() && line[p] == '"') {
    const size_t end = line.find('"', p + 1);
    argument = line.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
  } else {
    const size_t end = line.find_first_of(" \t\"", p);
    argument = line.substr(p, end == std::string::npos ? std::string::npos : end - p);
  }
  if (argument.size() >= 259) return "";
  if (!argument.empty() && argument[0] == '-' && argument.rfind("--preview:", 0) != 0) return "";
  return argument;
}

// The keyword options, looked for anywhere in the line; later ones win.
void model_keywords(const std::string& line, GameOptions& o) {
  const std::string text = folded(line);
  if (has(text, "noweapons")) weapons(o, false);
  if (has(text, "adventure")) weapons(o, false);
  if (has(text, "action")) weapons(o, true);
  if (has(text, "debug-hud")) o.hud_debug = 1;
  if (has(text, "clean-hud")) o.hud_debug = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_scratch_dir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string project = input.substr(0, nul);
  std::string line = nul == std::string::npos ? input : input.substr(nul + 1);
  line = line.substr(0, line.find('\0'));

  // The options start from an odd mix, so that every key shows its effect.
  options = GameOptions{};
  options.weapons_enabled = 1;
  options.weapons_shown = 0;
  options.current_weapon = 2;
  options.crosshair_on = 0;
  options.hud_debug = 1;
  GameOptions expected = options;
  std::memset(world.level_path, 'x', sizeof world.level_path);

  if (project.empty()) {
    unlink(PROJECT_FILE);
  } else {
    fuzz_write_file(PROJECT_FILE, data, project.size());
  }
  read_project_file();
  model_project(project, expected);

  // A copy of exactly the line's bytes and its NUL, so a read past it is caught.
  std::vector<char> text(line.begin(), line.end());
  text.push_back('\0');
  parse_command_line_text(text.data());
  model_keywords(line, expected);

  FUZZ_CHECK(std::memchr(world.level_path, 0, sizeof world.level_path) != nullptr,
             "the level path ends within its field");
  FUZZ_CHECK(model_level_path(line) == world.level_path, "the level path is the model's");
  FUZZ_CHECK(options.weapons_enabled == expected.weapons_enabled &&
                 options.weapons_shown == expected.weapons_shown &&
                 options.current_weapon == expected.current_weapon &&
                 options.crosshair_on == expected.crosshair_on &&
                 options.hud_debug == expected.hud_debug,
             "the options are the model's");
  return 0;
}
