// Other processes in a browser: there are none to start, watch or wait for, so the editor
// preview, which needs them, does not run in a page. This program's end is the page's
// exit handler (the page shows the exit code and the state dump).
#include <cstdlib>

#include "platform/platform.h"

uint32_t platform_process_id() { return 1; }

int32_t platform_process_open(uint32_t) { return PLATFORM_NO_HANDLE; }

int platform_process_ended(int32_t) { return 1; }

int32_t platform_process_start(const char*, const char* const*) { return PLATFORM_NO_HANDLE; }

int32_t platform_process_start_in(const char*, const char* const*, const char*) {
  return PLATFORM_NO_HANDLE;
}

int platform_process_wait(int32_t, uint32_t, int32_t*) { return 0; }

void platform_process_kill(int32_t) {}

void platform_process_close(int32_t) {}

void platform_exit_process(int32_t exit_code) { std::exit(exit_code); }
