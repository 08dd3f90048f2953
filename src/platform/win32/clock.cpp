// Time on Windows: GetTickCount for the tick counter, Sleep, the 1 ms timer resolution
// for the run, and a real-time count for the timedemo report.
#include <windows.h>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

uint64_t real_time_ms = 0;  // GetTickCount's differences, summed so they never wrap
DWORD last_real_tick = 0;
int real_time_started = 0;

}  // namespace

uint32_t host_clock_ms() { return GetTickCount(); }

void host_sleep_ms(uint32_t ms) { Sleep(ms); }

void platform_time_begin_period(uint32_t ms) { timeBeginPeriod(ms); }
void platform_time_end_period(uint32_t ms) { timeEndPeriod(ms); }

uint64_t platform_real_time_us() {
  DWORD now = GetTickCount();
  if (real_time_started) real_time_ms += static_cast<DWORD>(now - last_real_tick);
  real_time_started = 1;
  last_real_tick = now;
  return real_time_ms * 1000u;
}

void host_local_date(PlatformDate* out) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  *out = PlatformDate{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}
