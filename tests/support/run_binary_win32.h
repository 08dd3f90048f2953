// run_binary on Windows: the tests write their command lines as POSIX shell text, so the
// words are split here the way a shell splits them and quoted again for CreateProcessA.
// Standard output and standard error go to two files read back in text mode (CRLF as
// LF), and the exit code comes from GetExitCodeProcess. Of the prefixes, "cd DIR &&",
// "env -u NAME" and "NAME=value" set the child's directory and environment.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// Shell words: blanks separate, '...' is literal, "..." keeps blanks and takes \" and \\ as
// escapes, a backslash elsewhere escapes the next character.
inline std::vector<std::string> shell_words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\'') {
      size_t end = text.find('\'', i + 1);
      if (end == std::string::npos) end = text.size();
      word += text.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
          ++i;
        }
        word += text[i];
      }
    } else if (c == '\\' && i + 1 < text.size()) {
      word += text[++i];
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

// One argument quoted so that the C runtime's argv splitting gives it back unchanged.
inline std::string windows_quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

// The parent's environment without the names in `drop`, with `add` (NAME=value) after it.
inline std::string child_environment(const std::vector<std::string>& drop,
                                     const std::vector<std::string>& add) {
  std::string block;
  char* strings = GetEnvironmentStringsA();
  for (const char* entry = strings; *entry != 0; entry += std::strlen(entry) + 1) {
    const std::string text = entry;
    const std::string name = text.substr(0, text.find('=', 1));
    bool dropped = false;
    for (const std::string& d : drop) dropped = dropped || _stricmp(d.c_str(), name.c_str()) == 0;
    for (const std::string& a : add) {
      dropped = dropped || _stricmp(a.substr(0, a.find('=')).c_str(), name.c_str()) == 0;
    }
    if (!dropped) block += text + '\0';
  }
  FreeEnvironmentStringsA(strings);
  for (const std::string& a : add) block += a + '\0';
  return block + '\0';
}

inline std::string read_text_file(const std::string& path) {
  std::string text;
  for (char c : read_file(path)) {
    if (c != '\r') text += c;
  }
  return text;
}

inline CommandRun run_binary(const std::string& binary, const std::string& args,
                             const std::string& env = "") {
  CommandRun run;
  std::string directory;
  std::vector<std::string> drop;
  std::vector<std::string> add;
  const std::vector<std::string> prefix = shell_words(env);
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (prefix[i] == "cd" && i + 1 < prefix.size()) {
      directory = prefix[++i];
    } else if (prefix[i] == "-u" && i + 1 < prefix.size()) {
      drop.push_back(prefix[++i]);
    } else if (prefix[i].find('=') != std::string::npos) {
      add.push_back(prefix[i]);
    }
  }
  std::string command = windows_quote(binary);
  for (const std::string& word : shell_words(args)) command += " " + windows_quote(word);

  // Wine now and then fails to start a process at all (CreateProcess reports an internal
  // error, or none), or to make the files the output goes to: the program never ran, so the
  // start is tried again, twice at most, with new files, and each retry is said on the test's
  // standard error.
  static unsigned serial = 0;
  std::string out_path;
  std::string err_path;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE in = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr);
  HANDLE out = INVALID_HANDLE_VALUE;
  HANDLE err = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process = {};
  std::string environment = child_environment(drop, add);
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  BOOL started = FALSE;
  DWORD start_error = 0;
  const char* failed_step = "";
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) {
      std::fprintf(stderr, "run_binary: %s did not start (%s, error %lu); trying again\n",
                   binary.c_str(), failed_step, static_cast<unsigned long>(start_error));
      Sleep(200);
    }
    for (HANDLE* h : {&out, &err}) {
      if (*h != INVALID_HANDLE_VALUE) CloseHandle(*h);
      *h = INVALID_HANDLE_VALUE;
    }
    if (attempt > 0) {
      std::remove(out_path.c_str());
      std::remove(err_path.c_str());
    }
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("murov-run-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(GetTickCount()) + "-" + std::to_string(++serial)))
                                 .string();
    out_path = base + ".out";
    err_path = base + ".err";
    out = CreateFileA(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    err = CreateFileA(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
      start_error = GetLastError();
      failed_step = "its output files could not be made";
      continue;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    started =
        CreateProcessA(binary.c_str(), line.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                       directory.empty() ? nullptr : directory.c_str(), &startup, &process);
    if (!started) {
      start_error = GetLastError();
      failed_step = "CreateProcess failed";
    }
  }
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // Exception codes (a crash) are no normal exit.
    run.exit_code = code >= 0xC0000000u ? -1 : static_cast<int>(code);
    if (run.exit_code == -1) {
      char text[64];
      std::snprintf(text, sizeof text, "run_binary: ended by exception 0x%08lX\n",
                    static_cast<unsigned long>(code));
      run.err = text;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    run.err = "run_binary: cannot start " + binary + " (" + failed_step + ", error " +
              std::to_string(start_error) + ")\n";
  }
  for (HANDLE h : {in, out, err}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  run.out = read_text_file(out_path);
  run.err += read_text_file(err_path);
  std::remove(out_path.c_str());
  std::remove(err_path.c_str());
  return run;
}
