// Waiting for another process on a POSIX host: a wait that a signal cuts short goes on
// waiting and does not take the process for ended. It runs in a child process, whose
// alarm signal every 5 ms interrupts the wait again and again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "support/child_run.h"
#include "support/temp_dir.h"

namespace {

TEST(PlatformProcesses, AWaitCutShortByASignalGoesOnWaiting) {
  ChildRun run = run_in_child([] {
    const char* args[] = {"sleep", "3", nullptr};
    const int32_t process = platform_process_start("sleep", args);
    if (process == PLATFORM_NO_HANDLE) {
      std::fputs("sleep did not start\n", stderr);
      return 1;
    }
    struct sigaction on_alarm = {};
    on_alarm.sa_handler = [](int) {};
    sigaction(SIGALRM, &on_alarm, nullptr);  // no SA_RESTART: the wait sees EINTR
    itimerval every_5ms = {{0, 5000}, {0, 5000}};
    setitimer(ITIMER_REAL, &every_5ms, nullptr);
    const uint64_t start = platform_real_time_us();
    int32_t code = -1;
    const int ended = platform_process_wait(process, 100, &code);
    const uint64_t waited_us = platform_real_time_us() - start;
    const int ended_now = platform_process_ended(process);
    itimerval off = {};
    setitimer(ITIMER_REAL, &off, nullptr);
    int result = 0;
    if (ended || ended_now) {
      std::fprintf(stderr, "a running process was taken for ended (wait %d, ended %d)\n", ended,
                   ended_now);
      result = 1;
    } else if (waited_us < 100000) {
      std::fprintf(stderr, "the wait returned after %llu us of its 100 ms\n",
                   static_cast<unsigned long long>(waited_us));
      result = 1;
    }
    platform_process_kill(process);
    if (!platform_process_wait(process, 5000, &code) || code != 128 + SIGKILL) {
      std::fprintf(stderr, "the killed process gave exit code %d\n", code);
      result = 1;
    }
    platform_process_close(process);
    return result;
  });
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// A process started in a directory runs there; the caller's own directory stays its own.
TEST(PlatformProcesses, AProcessStartsInTheDirectoryGiven) {
  TempDir dir;
  const std::string here = dir.path();
  std::filesystem::create_directory("inside");
  const char* args[] = {"sh", "-c", "pwd > where.txt", nullptr};
  const int32_t process = platform_process_start_in("sh", args, "inside");
  ASSERT_NE(process, PLATFORM_NO_HANDLE);
  int32_t code = -1;
  ASSERT_EQ(platform_process_wait(process, 5000, &code), 1);
  platform_process_close(process);
  EXPECT_EQ(code, 0);
  std::string where;
  std::getline(std::ifstream("inside/where.txt"), where);
  EXPECT_EQ(where, std::filesystem::canonical(here + "/inside").string());
  EXPECT_EQ(std::filesystem::current_path().string(), std::filesystem::canonical(here).string());
}

}  // namespace
