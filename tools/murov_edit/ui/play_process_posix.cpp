// The game's process on POSIX hosts: fork, chdir and exec; neighbours as symbolic links.
#ifndef _WIN32
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "murov_edit/ui/play_process.h"

namespace {

// Starts games as child processes, keeps their ids here until waitpid has collected them, and
// tells whether a given process id is in use.
std::vector<pid_t> games;  // started here and not yet reaped

}  // namespace

bool start_game_process(const std::string& game, const std::string& folder,
                        const std::string& level, std::string& error) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child leaves by _exit so that the editor's exit handlers do not run in it. The parent
    // returns true once the fork succeeds, so a failed chdir or exec shows only as exit code 127.
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const char* args[] = {game.c_str(), level.c_str(), nullptr};
    ::execv(game.c_str(), const_cast<char* const*>(args));
    ::_exit(127);
  }
  if (pid < 0) {
    error = "cannot start the game " + game;
    return false;
  }
  games.push_back(pid);
  return true;
}

bool reap_game_processes() {
  // With WNOHANG, waitpid returns 0 for a game still running, which therefore stays listed.
  games.erase(std::remove_if(games.begin(), games.end(),
                             [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; }),
              games.end());
  return !games.empty();
}

int64_t own_process_id() { return ::getpid(); }

bool process_runs(int64_t pid) {
  // Signal 0 only tests for existence, and EPERM means the process exists but may not be
  // signalled. Zero and negative ids would address process groups.
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

void place_neighbour(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::create_symlink(std::filesystem::absolute(from, ec), to, ec);
}
#endif
