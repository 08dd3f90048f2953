// The clock in a browser: performance.now() in milliseconds and microseconds, and a wait
// that hands the thread back to the browser (the page's events, its drawing and its sound
// run meanwhile) and comes back after it, so the engine's paced loop stays as it is.
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/web/web_page.h"

uint32_t host_clock_ms() {
  return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void host_sleep_ms(uint32_t ms) { murov_web_sleep(ms); }

// Timer resolution requests have no meaning in a browser; they only keep the order.
void platform_time_begin_period(uint32_t) {}
void platform_time_end_period(uint32_t) {}

uint64_t platform_real_time_us() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }
