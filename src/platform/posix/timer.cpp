// The host clock on a POSIX host: the monotonic clock in milliseconds, and nanosleep.
#include "platform/backend.h"
#include "platform/platform.h"

#include <time.h>

uint32_t host_clock_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void host_sleep_ms(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

// Timer resolution requests have no meaning on this host; they only keep the order.
void platform_time_begin_period(uint32_t) {}
void platform_time_end_period(uint32_t) {}
