// The host clock on a POSIX host: the monotonic clock in milliseconds and in
// microseconds (for the timedemo), and nanosleep.
#include "platform/backend.h"
#include "platform/platform.h"

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int sleep_failure_reported = 0;

}  // namespace

uint32_t host_clock_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void host_sleep_ms(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted sleep goes on with the time that is left; any other failure returns
  // at once, so the loop waits by polling the clock instead of hanging here.
  while (nanosleep(&ts, &ts) != 0) {
    if (errno == EINTR) continue;
    if (!sleep_failure_reported) {
      sleep_failure_reported = 1;
      char line[160];
      std::snprintf(line, sizeof line,
                    "murov: the millisecond sleep failed (%s); frames are paced without it",
                    std::strerror(errno));
      platform_print_error(line);
    }
    return;
  }
}

// Timer resolution requests have no meaning on this host; they only keep the order.
void platform_time_begin_period(uint32_t) {}
void platform_time_end_period(uint32_t) {}

uint64_t platform_real_time_us() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
