// The millisecond tick counter: the host's clock for a real run, a virtual clock that only
// sleeps move for a headless run, so headless frames come exactly 16 ms apart on every host.
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

uint32_t tick_offset = 0;    // added to the raw reading, wrapping
uint32_t virtual_ticks = 0;  // the headless clock

uint32_t raw_ticks() { return platform_is_headless() ? virtual_ticks : host_clock_ms(); }

}  // namespace

uint32_t platform_ticks() { return raw_ticks() + tick_offset; }

void platform_set_ticks(uint32_t ticks) { tick_offset = ticks - raw_ticks(); }

void platform_sleep(uint32_t ms) {
  if (platform_is_headless()) {
    virtual_ticks += ms;
    return;
  }
  host_sleep_ms(ms);
}
