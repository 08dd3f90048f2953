// Shared memory on Windows: named file mappings backed by the paging file, mapped views,
// and interlocked access to one 32-bit word of a view. A handle is the system handle
// truncated to 32 bits, which Windows guarantees to be lossless.
#include <windows.h>

#include "platform/platform.h"

namespace {

int32_t to_handle_id(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return PLATFORM_NO_HANDLE;
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle));
}

HANDLE to_handle(int32_t id) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(id)); }

int usable_name(const char* name) { return name != nullptr && name[0] != 0; }

}  // namespace

int32_t platform_shared_open(const char* name, uint32_t size) {
  if (!usable_name(name)) return PLATFORM_NO_HANDLE;
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
  if (mapping == nullptr) return PLATFORM_NO_HANDLE;
  // A view larger than the object cannot be made, so a trial view of size bytes tells
  // whether the object holds them; nothing past its end is ever touched.
  void* view =
      size == 0 ? nullptr : MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size);
  if (view == nullptr) {
    CloseHandle(mapping);
    return PLATFORM_NO_HANDLE;
  }
  UnmapViewOfFile(view);
  return to_handle_id(mapping);
}

int32_t platform_shared_create(const char* name, uint32_t size) {
  if (!usable_name(name) || size == 0) return PLATFORM_NO_HANDLE;
  // Paging-file memory comes zero-filled; the default security of the creator's token
  // lets only this user (and the system) open it.
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
  if (mapping == nullptr) return PLATFORM_NO_HANDLE;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {  // the name is taken: that object is not ours
    CloseHandle(mapping);
    return PLATFORM_NO_HANDLE;
  }
  return to_handle_id(mapping);
}

uint8_t* platform_shared_map(int32_t mapping, uint32_t size) {
  if (mapping == PLATFORM_NO_HANDLE || size == 0) return nullptr;
  return static_cast<uint8_t*>(
      MapViewOfFile(to_handle(mapping), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size));
}

void platform_shared_unmap(uint8_t* view, uint32_t) {
  if (view != nullptr) UnmapViewOfFile(view);
}

void platform_shared_close(int32_t mapping) {
  if (mapping != PLATFORM_NO_HANDLE) CloseHandle(to_handle(mapping));
}

// A mapping's name goes with its last handle and view.
void platform_shared_remove(const char*) {}

// A section keeps its size while any view of it exists: no part of a view is ever lost.
void platform_shared_end_on_lost_view(int32_t) {}

// The interlocked functions are full barriers, so every write before an exchange is seen
// by whoever loads the value it stored.
uint32_t platform_atomic_exchange(uint8_t* word, uint32_t value) {
  return static_cast<uint32_t>(
      InterlockedExchange(reinterpret_cast<volatile LONG*>(word), static_cast<LONG>(value)));
}

uint32_t platform_atomic_load(const uint8_t* word) {
  auto* target = reinterpret_cast<volatile LONG*>(const_cast<uint8_t*>(word));
  return static_cast<uint32_t>(InterlockedCompareExchange(target, 0, 0));
}
