// The editor's settings file.
#include "murov_edit/model/editor_settings.h"

#include <algorithm>
#include <filesystem>

#include "common/tool_files.h"
#include "murov_edit/model/number_words.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Moves item to the front, keeping one copy of it and at most MOST_RECENT entries, so the oldest
// fall off the end. Item must not refer to an element of list itself, since the erase would change
// or destroy it before the insert.
void put_first(std::vector<std::string>& list, const std::string& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  list.insert(list.begin(), item);
  if (list.size() > MOST_RECENT) list.resize(MOST_RECENT);
}

// The editor's folder in the user directory that user_dir names, else in the temporary one.
std::string editor_dir(int (*user_dir)(char* out, uint32_t size)) {
  char dir[PLATFORM_DIR_SIZE];
  // An empty name counts as a failure too; otherwise the folder would become relative to the
  // current directory.
  if (user_dir(dir, sizeof dir) && dir[0] != 0) {
    // The path ends in a separator, so callers can append a file name directly.
    return (fs::path(dir) / "murov-edit").string() +
           static_cast<char>(fs::path::preferred_separator);
  }
  std::error_code ec;
  return (fs::temp_directory_path(ec) / "murov-edit").string() +
         static_cast<char>(fs::path::preferred_separator);
}

}  // namespace

std::string editor_data_dir() { return editor_dir(platform_user_data_dir); }

std::string editor_settings_dir() { return editor_dir(platform_user_config_dir); }

// Reads name=value lines and keeps going past bad ones: each adds a line to problems, and the
// settings it would have changed stay as they were. Names and values aren't trimmed, so a space
// before the = makes a name unknown.
EditorSettings parse_editor_settings(const std::string& text, std::string& problems) {
  EditorSettings s;
  int32_t window[4] = {0, 0, 0, 0};
  bool window_given[4] = {};
  const char* const window_names[4] = {"window_x", "window_y", "window_w", "window_h"};
  size_t start = 0;
  int line_number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts; start then passes the end of text and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the number in a message matches the
    // file.
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    const std::string where = "settings.ini:" + std::to_string(line_number) + ": ";
    if (eq == std::string::npos) {
      problems += where + "not name=value\n";
      continue;
    }
    // Splits at the first = only, so a path such as a=b.txt comes through whole.
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    bool known = false;
    for (int i = 0; i < 4; ++i) {
      if (name != window_names[i]) continue;
      known = true;
      // x and y may be negative, but width and height have a positive-side limit of their own.
      if (parse_int_word(value, i < 2 ? -100000 : WINDOW_MIN_W / 4, 100000, window[i])) {
        window_given[i] = true;
      } else {
        problems += where + name + " " + value + " is out of range\n";
      }
    }
    if (name == "recent_file") {
      known = true;
      // File order is list order, newest first, matching what editor_settings_text writes. Entries
      // past MOST_RECENT are dropped without a message.
      if (s.recent_files.size() < MOST_RECENT) s.recent_files.push_back(value);
    } else if (name == "recent_folder") {
      known = true;
      if (s.recent_folders.size() < MOST_RECENT) s.recent_folders.push_back(value);
    } else if (name.rfind("key.", 0) == 0) {
      known = true;
      std::string error;
      if (!set_shortcut(s.keys, name.substr(4), value, error)) problems += where + error + "\n";
    }
    if (!known) problems += where + "unknown setting " + name + "\n";
  }
  // The window is taken whole or not at all: with a good x, y and height but a width out of range,
  // has_window isn't set here.
  if (window_given[0] && window_given[1] && window_given[2] && window_given[3]) {
    s.has_window = true;
    s.window = ScreenRect{window[0], window[1], window[2], window[3]};
  }
  return s;
}

// Writes the form parse_editor_settings reads. Comments and unknown lines of an earlier file
// aren't held in EditorSettings, so saving loses them.
std::string editor_settings_text(const EditorSettings& s) {
  std::string out =
      "# murov-edit's settings: written at exit; key.NAME=KEYS sets a command's keys\n";
  if (s.has_window) {
    out += "window_x=" + std::to_string(s.window.x) + "\nwindow_y=" + std::to_string(s.window.y) +
           "\nwindow_w=" + std::to_string(s.window.w) + "\nwindow_h=" + std::to_string(s.window.h) +
           "\n";
  }
  const std::vector<ShortcutCommand>& commands = shortcut_commands();
  // Writes the keys of every command, changed or not; i ties each name to its keys in s.keys.
  for (size_t i = 0; i < commands.size(); ++i) {
    out += std::string("key.") + commands[i].name + "=" +
           keys_text(s.keys, static_cast<int32_t>(i)) + "\n";
  }
  for (const std::string& f : s.recent_files) out += "recent_file=" + f + "\n";
  for (const std::string& f : s.recent_folders) out += "recent_folder=" + f + "\n";
  return out;
}

EditorSettings load_editor_settings(std::string& problems) {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  std::string error;
  const std::string path = editor_settings_dir() + "settings.ini";
  std::error_code ec;
  // No file yet is normal, as on a first run, and gives the defaults without a problem.
  if (!fs::exists(path, ec)) return EditorSettings{};
  if (!read_file_bytes(path, 1u << 20, bytes, size, error)) {
    problems += error + "\n";
    return EditorSettings{};
  }
  return parse_editor_settings(std::string(bytes.begin(), bytes.end()), problems);
}

bool save_editor_settings(const EditorSettings& settings, std::string& error) {
  std::error_code ec;
  // The folder may not exist yet. ec isn't checked; success is judged by the write alone.
  fs::create_directories(editor_settings_dir(), ec);
  return write_file_bytes(editor_settings_dir() + "settings.ini", editor_settings_text(settings),
                          error);
}

void remember_recent(EditorSettings& s, const std::string& path) {
  std::error_code ec;
  // One spelling for each path keeps put_first from listing a file twice: levels/../a.txt and
  // a.txt become the same entry. Symbolic links aren't resolved.
  const fs::path full = fs::absolute(path, ec).lexically_normal();
  put_first(s.recent_files, full.string());
  put_first(s.recent_folders, full.parent_path().string());
}
