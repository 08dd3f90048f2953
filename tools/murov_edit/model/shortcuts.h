// The editor's commands that have keys, by name: each with its keys and what it does. The
// window runs every shortcut through this table, the Help menu lists it, and the user
// changes a command's keys in the editor's settings file (`key.NAME=Ctrl+Shift+S`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One key with its modifiers: "Ctrl+Shift+S", "Delete", "F1". The key is named as SDL
// names keys ("S", "Delete", "Left", "F1").
struct KeyChord {
  bool ctrl = false, shift = false, alt = false;
  std::string key;
  bool operator==(const KeyChord&) const = default;
};

// "Ctrl+Shift+S" as a chord (modifiers in any order and letter case); false when it names
// no key or a modifier twice.
bool parse_chord(const std::string& text, KeyChord& chord);
std::string chord_text(const KeyChord& chord);

struct ShortcutCommand {
  const char* name;          // as in the settings file
  const char* default_keys;  // one chord or several, ", " between them
  const char* help;          // what the Help menu says it does
};

// Every command with keys, in the order the Help menu lists them.
const std::vector<ShortcutCommand>& shortcut_commands();

// The keys of each command of shortcut_commands(), in its order.
struct ShortcutTable {
  std::vector<std::vector<KeyChord>> keys;
};

ShortcutTable default_shortcuts();

// Sets a command's keys from their text ("" for none). False with error when the command
// or a chord is unknown; the table stays as it was then.
bool set_shortcut(ShortcutTable& table, const std::string& name, const std::string& keys,
                  std::string& error);

// The command a chord runs: its index in shortcut_commands(), -1 for none.
int32_t command_of_chord(const ShortcutTable& table, const KeyChord& chord);

// A command's keys as text, ", " between them.
std::string keys_text(const ShortcutTable& table, int32_t command);
