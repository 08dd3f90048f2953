// The editor's own settings: the window's size and place, the keys of its commands, and
// the folders and files opened lately. They live in the editor's section of the user's
// settings directory, as `name=value` lines in settings.ini, read at start and written at
// exit; the autosaves of new levels go to its section of the user's data directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "murov_edit/model/shortcuts.h"
#include "murov_edit/model/window_layout.h"

constexpr size_t MOST_RECENT = 8;

struct EditorSettings {
  bool has_window = false;
  ScreenRect window;  // the window's client area on the screen
  ShortcutTable keys = default_shortcuts();
  std::vector<std::string> recent_files, recent_folders;  // the latest first
};

// The editor's section of the user's data directory (the game's platform layer says where
// that is: $XDG_DATA_HOME/murov, ~/.local/share/murov, %APPDATA%\murov), ending in a
// separator; the temporary directory's murov-edit folder when the environment names none.
// The autosaves of new levels are found through this function.
std::string editor_data_dir();
// The same section of the user's settings directory ($XDG_CONFIG_HOME/murov,
// ~/.config/murov; %APPDATA%\murov on Windows, where it is the data directory), where the
// settings file is.
std::string editor_settings_dir();

// Reads settings text. Lines that are not name=value, and names or values it does not
// know, are named in problems (one a line) and passed over; everything else is taken.
EditorSettings parse_editor_settings(const std::string& text, std::string& problems);
std::string editor_settings_text(const EditorSettings& settings);

// The settings file in editor_settings_dir(); the built-in settings when there is none.
EditorSettings load_editor_settings(std::string& problems);
bool save_editor_settings(const EditorSettings& settings, std::string& error);

// Puts path (made absolute) first in the recent files and its folder first in the recent
// folders, each list at most MOST_RECENT long.
void remember_recent(EditorSettings& settings, const std::string& path);
