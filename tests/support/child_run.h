// Running a piece of a test in a forked child (POSIX only), where it may change what the
// whole process would keep: signal handlers, timers, system-call filters. The child's
// standard error is kept, and a child that hangs is killed after ten seconds.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

struct ChildRun {
  int exit_code = -1;  // -1: killed at the deadline or ended by a signal
  std::string err;     // what the child wrote to standard error
};

// Runs body (returning the child's exit code) in a child with its standard error in a pipe.
template <typename Body>
ChildRun run_in_child(Body body) {
  int pipe_fds[2];
  ChildRun run;
  if (pipe(pipe_fds) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    _exit(body());
  }
  close(pipe_fds[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      close(pipe_fds[0]);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  char buffer[512];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) run.err.append(buffer, size_t(n));
  close(pipe_fds[0]);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}
