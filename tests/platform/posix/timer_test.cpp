// The real millisecond sleep: it lasts its time even when a signal cuts it short, and a
// sleep the system refuses returns at once with one message instead of hanging the loop.
// Each case runs in a child process, where a system-call filter can make the sleep fail.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/platform.h"
#include "support/child_run.h"

namespace {

// Makes every later nanosleep and clock_nanosleep of this process fail with EINVAL.
bool refuse_sleeps() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_nanosleep, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clock_nanosleep, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
  };
  sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

uint64_t now_us() { return platform_real_time_us(); }

TEST(PlatformSleep, ASleepCutShortByASignalLastsItsTime) {
  ChildRun run = run_in_child([] {
    struct sigaction on_alarm = {};
    on_alarm.sa_handler = [](int) {};
    sigaction(SIGALRM, &on_alarm, nullptr);  // no SA_RESTART: the sleep sees EINTR
    itimerval every_5ms = {{0, 5000}, {0, 5000}};
    setitimer(ITIMER_REAL, &every_5ms, nullptr);
    platform_use_headless(0);
    const uint64_t start = now_us();
    platform_sleep(60);
    return now_us() - start >= 60000 ? 0 : 3;
  });
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(PlatformSleep, ARefusedSleepReturnsWithOneMessage) {
  ChildRun run = run_in_child([] {
    if (!refuse_sleeps()) return 4;
    platform_use_headless(0);
    for (int i = 0; i < 3; ++i) platform_sleep(1);
    return 0;
  });
  ASSERT_NE(run.exit_code, 4) << "the system-call filter could not be installed";
  EXPECT_EQ(run.exit_code, 0) << "the sleep hung or crashed: " << run.err;
  EXPECT_EQ(run.err,
            "murov: the millisecond sleep failed (Invalid argument); frames are paced without "
            "it\n");
}

}  // namespace
