// The game's process on Windows: CreateProcess with the play folder as its working
// directory; neighbours copied, since links need a privilege most users lack.
#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "murov_edit/ui/play_process.h"

namespace {

std::vector<HANDLE> games;  // started here and not yet reaped

// A command-line argument quoted as the C runtime reads it back.
std::string quoted(const std::string& arg) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

}  // namespace

bool start_game_process(const std::string& game, const std::string& folder,
                        const std::string& level, std::string& error) {
  std::string command = quoted(game) + " " + quoted(level);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(game.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    error = "cannot start the game " + game + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  CloseHandle(process.hThread);
  games.push_back(process.hProcess);
  return true;
}

bool reap_game_processes() {
  games.erase(std::remove_if(games.begin(), games.end(),
                             [](HANDLE h) {
                               if (WaitForSingleObject(h, 0) != WAIT_OBJECT_0) return false;
                               CloseHandle(h);
                               return true;
                             }),
              games.end());
  return !games.empty();
}

int64_t own_process_id() { return static_cast<int64_t>(GetCurrentProcessId()); }

bool process_runs(int64_t pid) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (h == nullptr) return false;
  const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

void place_neighbour(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
}
#endif
