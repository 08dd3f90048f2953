// The millisecond tick counter: the host's clock for a real run, a virtual clock that only
// sleeps move for a headless run, so headless frames come exactly 16 ms apart on every host.
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

uint32_t raw_ticks() {
  return platform_is_headless() ? platform_state.virtual_ticks : host_clock_ms();
}

}  // namespace

uint32_t platform_ticks() { return raw_ticks() + platform_state.tick_offset; }

void platform_set_ticks(uint32_t ticks) { platform_state.tick_offset = ticks - raw_ticks(); }

void platform_local_date(PlatformDate* out) {
  if (!platform_is_headless()) {
    host_local_date(out);
    return;
  }
  const uint32_t minutes = platform_ticks() / 60000u;
  *out = PlatformDate{2000, 1, 1, static_cast<int32_t>(minutes / 60 % 24),
                      static_cast<int32_t>(minutes % 60)};
}

int32_t platform_system_language() { return host_system_language(); }

void platform_sleep(uint32_t ms) {
  if (platform_is_headless()) {
    platform_state.virtual_ticks += ms;
    return;
  }
  host_sleep_ms(ms);
}
