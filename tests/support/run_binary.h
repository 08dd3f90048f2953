// Running the real binaries from tests, and reading the state dump they write: a command
// runner that keeps standard output, standard error and the exit code apart, and a few
// readers for the dump's JSON (a value by key, a group or list by name, a list's items).
#pragma once

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

struct CommandRun {
  int exit_code = -1;  // -1 when the command did not exit normally
  std::string out;     // standard output
  std::string err;     // standard error
  std::string all() const { return out + err; }
};

// A word for the shell, in single quotes, so paths with spaces or quotes stay one word.
inline std::string shell_quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

#if defined(_WIN32)
#include "support/run_binary_win32.h"
#else
// Runs `env binary args` through /bin/sh. args is shell text (the caller quotes what needs
// it); env is a prefix such as "env -u DISPLAY" or "SDL_AUDIODRIVER=dummy", or empty.
inline CommandRun run_binary(const std::string& binary, const std::string& args,
                             const std::string& env = "") {
  char err_path[] = "/tmp/murov-stderr-XXXXXX";
  const int err_fd = mkstemp(err_path);
  CommandRun run;
  if (err_fd < 0) return run;
  close(err_fd);
  const std::string command =
      env + " " + shell_quote(binary) + " " + args + " 2>" + shell_quote(err_path);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe != nullptr) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  run.err = read_file(err_path);
  std::remove(err_path);
  return run;
}
#endif

#ifdef MUROV_BINARY
// The game itself.
inline CommandRun run_murov(const std::string& args, const std::string& env = "") {
  return run_binary(MUROV_BINARY, args, env);
}
#endif

// --- The state dump's JSON --------------------------------------------------------------
// The dump is written by the engine in a fixed shape (keys unique within a group, one
// object per list item); these readers are enough for it and make no claim beyond it.

// The position just after the end of the JSON value that starts at `at`.
inline size_t json_value_end(const std::string& json, size_t at) {
  if (at >= json.size()) return json.size();
  if (json[at] == '"') {
    for (size_t i = at + 1; i < json.size(); ++i) {
      if (json[i] == '\\') {
        ++i;
      } else if (json[i] == '"') {
        return i + 1;
      }
    }
    return json.size();
  }
  if (json[at] == '{' || json[at] == '[') {
    int depth = 0;
    for (size_t i = at; i < json.size(); ++i) {
      const char c = json[i];
      if (c == '"') {
        i = json_value_end(json, i) - 1;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (--depth == 0) return i + 1;
      }
    }
    return json.size();
  }
  size_t i = at;
  while (i < json.size() && json[i] != ',' && json[i] != '}' && json[i] != ']' && json[i] != '\n') {
    ++i;
  }
  return i;
}

// The text of the value of the first key `name` (a group, list, string or number), or "".
inline std::string json_value(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const size_t at = json.find(key);
  if (at == std::string::npos) return "";
  const size_t start = at + key.size();
  return json.substr(start, json_value_end(json, start) - start);
}

// The number under the first key `name`, or -999999 when there is none.
inline long long json_number(const std::string& json, const std::string& name) {
  const std::string value = json_value(json, name);
  if (value.empty() || (value[0] != '-' && (value[0] < '0' || value[0] > '9'))) return -999999;
  return std::stoll(value);
}

// A number of the player group ("x", "y", "angle"): other groups and lists have an "x"
// and a "y" too, so these are read through the group.
inline long long json_player_number(const std::string& json, const std::string& name) {
  return json_number(json_value(json, "player"), name);
}

// A state dump without the frames-per-second figure, which a window's real clock sets.
inline std::string without_fps(const std::string& dump) {
  std::string out;
  size_t at = 0;
  while (at < dump.size()) {
    size_t end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    const std::string line = dump.substr(at, end - at);
    if (line.find("\"fps_value\"") == std::string::npos) out += line + "\n";
    at = end + 1;
  }
  return out;
}

// The string under the first key `name`, unescaped for \" and \\ only; "<absent>" if none.
inline std::string json_string(const std::string& json, const std::string& name) {
  const std::string value = json_value(json, name);
  if (value.size() < 2 || value[0] != '"') return "<absent>";
  std::string text;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] == '\\' && i + 2 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

// Item i (from 0) of a JSON list's text, or "" when the list is shorter.
inline std::string json_item(const std::string& list, size_t index) {
  size_t at = 1;  // past '['
  for (size_t i = 0;; ++i) {
    while (at < list.size() && (list[at] == ' ' || list[at] == '\n' || list[at] == ',')) ++at;
    if (at >= list.size() || list[at] == ']') return "";
    const size_t end = json_value_end(list, at);
    if (i == index) return list.substr(at, end - at);
    at = end;
  }
}

// The number of items of a JSON list's text.
inline size_t json_count(const std::string& list) {
  size_t n = 0;
  while (!json_item(list, n).empty()) ++n;
  return n;
}
