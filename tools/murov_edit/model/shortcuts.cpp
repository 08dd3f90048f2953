// The shortcut table and its chords.
#include "murov_edit/model/shortcuts.h"

#include <cctype>

namespace {

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Once a first non-blank is found, the search for the last one must succeed too, so its result
// needs no check.
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Splits at commas and skips empty pieces, so "" succeeds with no chords, which is how a command
// loses its keys. A comma cannot be a key here: "Ctrl+," is cut to "Ctrl+", which names no key. On
// false, out may hold the chords before the bad one.
bool parse_keys(const std::string& text, std::vector<KeyChord>& out) {
  out.clear();
  size_t start = 0;
  // start may equal the size, for an empty text or after a last comma; substr then gives an empty
  // piece, and the next start ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string one = trim(text.substr(start, end - start));
    if (!one.empty()) {
      KeyChord chord;
      if (!parse_chord(one, chord)) return false;
      out.push_back(chord);
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

// Takes modifiers off the front one by one, and what remains is the key. chord is reset first and
// filled on the way, so after false its content is not to be used.
bool parse_chord(const std::string& text, KeyChord& chord) {
  chord = KeyChord{};
  size_t start = 0;
  // A '+' is a separator unless it is the key itself ("Ctrl++").
  while (true) {
    size_t plus = text.find('+', start);
    // In "Ctrl++" the first pass ends at index 4 and start becomes 5, where the next '+' stands.
    // The search from 6 finds nothing, so the key is "+".
    if (plus == start) plus = text.find('+', start + 1);
    if (plus == std::string::npos) break;
    const std::string mod = lower(trim(text.substr(start, plus - start)));
    bool* flag = mod == "ctrl" || mod == "control" ? &chord.ctrl
                 : mod == "shift"                  ? &chord.shift
                 : mod == "alt"                    ? &chord.alt
                                                   : nullptr;
    // An unknown modifier is refused, and so is one given twice, even under both its names as in
    // "Ctrl+Control+S".
    if (flag == nullptr || *flag) return false;
    *flag = true;
    start = plus + 1;
  }
  chord.key = trim(text.substr(start));
  // Only single characters are put in upper case. A longer name such as "delete" stays as typed,
  // and command_of_chord still matches it because it ignores letter case.
  if (chord.key.size() == 1) {
    chord.key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(chord.key[0])));
  }
  return !chord.key.empty();
}

// The modifiers come out in a fixed order whatever order was typed: "shift+ctrl+s" reads back as
// "Ctrl+Shift+S".
std::string chord_text(const KeyChord& c) {
  return std::string(c.ctrl ? "Ctrl+" : "") + (c.shift ? "Shift+" : "") + (c.alt ? "Alt+" : "") +
         c.key;
}

// A row's index is the command's number in ShortcutTable, command_of_chord and keys_text. Its name
// is what run_command looks up, and a name unknown there does nothing without a message, so both
// tables must spell it alike.
const std::vector<ShortcutCommand>& shortcut_commands() {
  // clang-format off
  static const std::vector<ShortcutCommand> commands = {
      {"new",          "Ctrl+N",               "start a new level"},
      {"open",         "Ctrl+O",               "open a level (the file dialog)"},
      {"save",         "Ctrl+S",               "save the level (asks for a name the first time)"},
      {"save_as",      "Ctrl+Shift+S",         "save the level under another name"},
      {"undo",         "Ctrl+Z",               "undo the last step"},
      {"redo",         "Ctrl+Y, Ctrl+Shift+Z", "redo the step undone last"},
      {"copy",         "Ctrl+C",               "copy the selected cells with what is in them"},
      {"cut",          "Ctrl+X",               "copy the selected cells, then clear them"},
      {"paste",        "Ctrl+V",               "paste the copied cells with the pointer's cell top left"},
      {"select_all",   "Ctrl+A",               "select every entity, light and portal"},
      {"duplicate",    "Ctrl+D",               "duplicate the selected entities and lights"},
      {"delete",       "Delete",               "delete what is selected"},
      {"zoom_fit",     "Home",                 "zoom the grid to show the whole map"},
      {"reset_view",   "Ctrl+0",               "put the 3D camera back on the spawn"},
      {"go_to",        "F",                    "centre the grid on the selection"},
      {"play",         "F5",                   "play the level from the 3D camera's place"},
      {"help",         "F1",                   "show the keys and the mouse's use"},
      {"tool_paint",   "B",                    "the Paint tool"},
      {"tool_rect",    "R",                    "the Rect tool"},
      {"tool_fill",    "G",                    "the Fill tool"},
      {"tool_select",  "S",                    "the Select tool"},
      {"tool_camera",  "C",                    "the Camera tool"},
  };
  // clang-format on
  return commands;
}

ShortcutTable default_shortcuts() {
  ShortcutTable t;
  // One entry is added per command, even one without keys, to keep the table's indexes in step
  // with the commands.
  for (const ShortcutCommand& c : shortcut_commands()) {
    t.keys.emplace_back();
    parse_keys(c.default_keys, t.keys.back());
  }
  return t;
}

bool set_shortcut(ShortcutTable& table, const std::string& name, const std::string& keys,
                  std::string& error) {
  const std::vector<ShortcutCommand>& commands = shortcut_commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    if (name != commands[i].name) continue;
    // The chords are parsed into a local list first, so a bad one leaves the command's present
    // keys in place.
    std::vector<KeyChord> chords;
    if (!parse_keys(keys, chords)) {
      error = "key." + name + ": '" + keys + "' is not a key like Ctrl+Shift+S";
      return false;
    }
    table.keys[i] = chords;
    return true;
  }
  error = "key." + name + ": no such command";
  return false;
}

// All three modifiers must match exactly, so Ctrl+Shift+S does not run the command of Ctrl+S. When
// two commands share a chord, the one listed first gets it.
int32_t command_of_chord(const ShortcutTable& table, const KeyChord& chord) {
  for (size_t i = 0; i < table.keys.size(); ++i) {
    for (const KeyChord& k : table.keys[i]) {
      if (k.ctrl == chord.ctrl && k.shift == chord.shift && k.alt == chord.alt &&
          lower(k.key) == lower(chord.key)) {
        return static_cast<int32_t>(i);
      }
    }
  }
  return -1;
}

// command must be a valid index; the -1 of command_of_chord must not be passed on to here.
std::string keys_text(const ShortcutTable& table, int32_t command) {
  std::string out;
  for (const KeyChord& k : table.keys[static_cast<size_t>(command)]) {
    out += (out.empty() ? "" : ", ") + chord_text(k);
  }
  return out;
}
