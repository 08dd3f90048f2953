// Shared memory in a browser: a page shares no memory with another process, so no block
// opens and the editor preview, which needs one, does not run here. The status word's
// atomic access still works on memory of this program's own.
#include "platform/platform.h"

int32_t platform_shared_open(const char*, uint32_t) { return PLATFORM_NO_HANDLE; }

int32_t platform_shared_create(const char*, uint32_t) { return PLATFORM_NO_HANDLE; }

uint8_t* platform_shared_map(int32_t, uint32_t) { return nullptr; }

void platform_shared_unmap(uint8_t*, uint32_t) {}

void platform_shared_close(int32_t) {}

void platform_shared_end_on_lost_view(int32_t) {}

void platform_shared_remove(const char*) {}

uint32_t platform_atomic_exchange(uint8_t* word, uint32_t value) {
  return __atomic_exchange_n(reinterpret_cast<uint32_t*>(word), value, __ATOMIC_SEQ_CST);
}

uint32_t platform_atomic_load(const uint8_t* word) {
  return __atomic_load_n(reinterpret_cast<const uint32_t*>(word), __ATOMIC_SEQ_CST);
}
