// Other processes on a Linux host: a process is watched through a pidfd, which becomes
// readable when the process ends, and a child started here is also reaped through it, so
// no process id is ever reused behind the engine's back.
#include "platform/platform.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

int pidfd_open(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u)); }

// 1 when the pidfd is readable (the process has ended) within timeout_ms, else 0; an error
// other than an interrupt counts as ended, since the process can no longer be watched.
int wait_readable(int32_t process, uint32_t timeout_ms) {
  const uint64_t deadline = platform_real_time_us() + static_cast<uint64_t>(timeout_ms) * 1000u;
  for (;;) {
    pollfd p{process, POLLIN, 0};
    const uint64_t now = platform_real_time_us();
    const uint64_t left_us = now < deadline ? deadline - now : 0;
    const int wait = left_us > static_cast<uint64_t>(INT_MAX) * 1000u
                         ? INT_MAX
                         : static_cast<int>((left_us + 999) / 1000);
    const int r = ::poll(&p, 1, wait);
    if (r > 0) return 1;
    if (r == 0) return 0;
    if (errno != EINTR) return 1;
  }
}

}  // namespace

uint32_t platform_process_id() { return static_cast<uint32_t>(::getpid()); }

int32_t platform_process_open(uint32_t pid) {
  if (pid == 0 || pid > static_cast<uint32_t>(INT_MAX)) return PLATFORM_NO_HANDLE;
  const int fd = pidfd_open(static_cast<pid_t>(pid));  // close-on-exec is always set
  return fd < 0 ? PLATFORM_NO_HANDLE : fd;
}

int platform_process_ended(int32_t process) {
  if (process < 0) return 1;
  return wait_readable(process, 0);
}

int32_t platform_process_start(const char* path, const char* const* args) {
  return platform_process_start_in(path, args, nullptr);
}

int32_t platform_process_start_in(const char* path, const char* const* args, const char* dir) {
  if (path == nullptr || path[0] == 0 || args == nullptr || args[0] == nullptr) {
    return PLATFORM_NO_HANDLE;
  }
  // posix_spawn takes char* const[]; it does not write to the strings.
  char* const* argv = const_cast<char* const*>(args);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (dir != nullptr) ::posix_spawn_file_actions_addchdir_np(&actions, dir);
  pid_t pid;
  const int started = std::strchr(path, '/') != nullptr
                          ? ::posix_spawn(&pid, path, &actions, nullptr, argv, environ)
                          : ::posix_spawnp(&pid, path, &actions, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return PLATFORM_NO_HANDLE;
  const int fd = pidfd_open(pid);
  if (fd < 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return PLATFORM_NO_HANDLE;
  }
  return fd;
}

int platform_process_wait(int32_t process, uint32_t timeout_ms, int32_t* exit_code) {
  if (process < 0) return 0;
  if (!wait_readable(process, timeout_ms)) return 0;
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  int r;
  do {
    r = ::waitid(P_PIDFD, static_cast<id_t>(process), &info, WEXITED);
  } while (r != 0 && errno == EINTR);
  if (exit_code != nullptr) {
    if (r != 0) {
      *exit_code = -1;  // not our child: ended, but its code is not ours to read
    } else {
      *exit_code = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    }
  }
  return 1;
}

void platform_process_kill(int32_t process) {
  if (process >= 0) ::syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0u);
}

void platform_process_close(int32_t process) {
  if (process >= 0) ::close(process);
}

void platform_exit_process(int32_t exit_code) { std::exit(exit_code); }
