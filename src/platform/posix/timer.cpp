// The millisecond tick counter: the monotonic clock for a real run, a virtual clock that
// only sleeps move for a headless run, so headless frames come exactly 16 ms apart.
#include "platform/platform.h"

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

uint32_t tick_offset = 0;    // added to the raw reading, wrapping
uint32_t virtual_ticks = 0;  // the headless clock
int sleep_failure_reported = 0;

uint32_t raw_ticks() {
  if (platform_is_headless()) return virtual_ticks;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace

uint32_t platform_ticks() { return raw_ticks() + tick_offset; }

void platform_set_ticks(uint32_t ticks) { tick_offset = ticks - raw_ticks(); }

void platform_sleep(uint32_t ms) {
  if (platform_is_headless()) {
    virtual_ticks += ms;
    return;
  }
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

void platform_time_begin_period(uint32_t) {}
void platform_time_end_period(uint32_t) {}
