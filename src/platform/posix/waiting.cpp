// Real waits on a POSIX host, for code that waits on another process rather than on the
// game's frame clock.
#include "platform/platform.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

void platform_wait_ms(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // Only an interrupt resumes the rest of the wait; any other error ends it.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

void platform_yield() { sched_yield(); }
