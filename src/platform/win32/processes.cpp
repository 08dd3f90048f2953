// Other processes on Windows: a process is watched through a handle opened for
// SYNCHRONIZE and waited for with WaitForSingleObject; children are started with
// CreateProcessA and end through TerminateProcess; this process ends with ExitProcess.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

int32_t to_handle_id(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return PLATFORM_NO_HANDLE;
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle));
}

HANDLE to_handle(int32_t id) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(id)); }

// One argument quoted so that the C runtime's argument splitting gives it back unchanged:
// in double quotes when it holds a blank or a quote, with the backslashes before a quote
// (and before the closing quote) doubled.
void append_quoted(std::string& line, const char* arg) {
  if (arg[0] != 0 && std::strpbrk(arg, " \t\"") == nullptr) {
    line += arg;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (const char* p = arg; *p != 0; ++p) {
    if (*p == '\\') {
      ++backslashes;
      continue;
    }
    line.append(*p == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += *p;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

// A process killed here ends with the code a POSIX host reports for SIGKILL.
constexpr UINT KILLED_EXIT_CODE = 128 + 9;

}  // namespace

uint32_t platform_process_id() { return GetCurrentProcessId(); }

int32_t platform_process_open(uint32_t pid) {
  if (pid == 0) return PLATFORM_NO_HANDLE;
  return to_handle_id(OpenProcess(SYNCHRONIZE, FALSE, pid));
}

int platform_process_ended(int32_t process) {
  if (process == PLATFORM_NO_HANDLE) return 1;
  // Ended, or a handle that can no longer be waited on.
  return WaitForSingleObject(to_handle(process), 0) != WAIT_TIMEOUT;
}

int32_t platform_process_start(const char* path, const char* const* args) {
  return platform_process_start_in(path, args, nullptr);
}

int32_t platform_process_start_in(const char* path, const char* const* args, const char* dir) {
  if (path == nullptr || path[0] == 0 || args == nullptr || args[0] == nullptr) {
    return PLATFORM_NO_HANDLE;
  }
  // A bare name is looked for the way the command prompt looks for it, .exe assumed.
  char found[MAX_PATH];
  const char* program = path;
  if (std::strpbrk(path, "/\\:") == nullptr) {
    const DWORD n = SearchPathA(nullptr, path, ".exe", sizeof found, found, nullptr);
    if (n == 0 || n >= sizeof found) return PLATFORM_NO_HANDLE;
    program = found;
  }
  std::string line;
  for (const char* const* arg = args; *arg != nullptr; ++arg) {
    if (arg != args) line += ' ';
    append_quoted(line, *arg);
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  // No handle of this process is inherited.
  if (!CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir, &startup,
                      &process)) {
    return PLATFORM_NO_HANDLE;
  }
  CloseHandle(process.hThread);
  return to_handle_id(process.hProcess);
}

int platform_process_wait(int32_t process, uint32_t timeout_ms, int32_t* exit_code) {
  if (process == PLATFORM_NO_HANDLE) return 0;
  if (WaitForSingleObject(to_handle(process), timeout_ms) != WAIT_OBJECT_0) return 0;
  DWORD code = 0;
  if (exit_code != nullptr) {
    *exit_code = GetExitCodeProcess(to_handle(process), &code) ? static_cast<int32_t>(code) : -1;
  }
  return 1;
}

void platform_process_kill(int32_t process) {
  if (process != PLATFORM_NO_HANDLE) TerminateProcess(to_handle(process), KILLED_EXIT_CODE);
}

void platform_process_close(int32_t process) {
  if (process != PLATFORM_NO_HANDLE) CloseHandle(to_handle(process));
}

void platform_exit_process(int32_t exit_code) { ExitProcess(static_cast<UINT>(exit_code)); }

void platform_wait_ms(uint32_t ms) { Sleep(ms); }

void platform_yield() { SwitchToThread(); }
