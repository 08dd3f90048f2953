// A mounted assets folder: a table of files in memory served by name through the file
// functions of every back end. The table is the mounting layer's; here are only the lookup
// and the readers of the files open at a time.
#include "platform/mounted_files.h"

#include <cstring>

#include "platform/host_path.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

constexpr uint32_t ASSETS_PREFIX = 7;  // "assets" and a separator
constexpr int32_t FIRST_HANDLE = -2;   // readers[i] is FIRST_HANDLE - i

int32_t reader_index(int32_t file) { return FIRST_HANDLE - file; }

// The mounted file a relative engine path names, or nullptr. The name after the folder is
// compared byte for byte, with '\' taken for '/'.
const PlatformMountedFile* find(const char* path) {
  const PlatformMount& m = platform_state.mount;
  const char* name = path + ASSETS_PREFIX;
  for (uint32_t i = 0; i < m.count; ++i) {
    const char* a = m.files[i].name;
    const char* b = name;
    while (*a != 0 && (*a == *b || (*a == '/' && *b == '\\'))) {
      ++a;
      ++b;
    }
    if (*a == 0 && *b == 0) return &m.files[i];
  }
  return nullptr;
}

PlatformMountedReader* reader(int32_t file) {
  if (!is_mounted_file(file)) return nullptr;
  PlatformMountedReader& r = platform_state.mount.readers[reader_index(file)];
  return r.open ? &r : nullptr;
}

}  // namespace

void platform_mount_assets(const PlatformMountedFile* files, uint32_t count) {
  PlatformMount& m = platform_state.mount;
  m.files = count > 0 ? files : nullptr;
  m.count = files != nullptr ? count : 0;
}

int platform_assets_mounted() { return platform_state.mount.files != nullptr; }

int platform_shipped_file(const char* path, char* out, uint32_t size) {
  if (!mounted_path(path) || find(path) != nullptr) return 0;
  char host[PLATFORM_DIR_SIZE];
  return host_file_path(path, host, sizeof host) && platform_absolute_path(host, out, size);
}

int mounted_path(const char* path) {
  return platform_state.mount.files != nullptr && path != nullptr && in_assets_folder(path);
}

int mounted_open(const char* path, int32_t* file) {
  if (!mounted_path(path)) return 0;
  *file = PLATFORM_NO_FILE;
  const PlatformMountedFile* f = find(path);
  if (f == nullptr) return 1;
  for (uint32_t i = 0; i < PLATFORM_MOUNTED_READERS; ++i) {
    PlatformMountedReader& r = platform_state.mount.readers[i];
    if (r.open) continue;
    r = PlatformMountedReader{1, f->data, f->size, 0};
    *file = FIRST_HANDLE - static_cast<int32_t>(i);
    return 1;
  }
  return 1;
}

int mounted_bytes(const char* path, const uint8_t** data, uint32_t* size) {
  if (!mounted_path(path)) return 0;
  const PlatformMountedFile* f = find(path);
  if (f == nullptr) return 0;
  *data = f->data;
  *size = f->size;
  return 1;
}

int is_mounted_file(int32_t file) {
  const int32_t i = reader_index(file);
  return i >= 0 && i < static_cast<int32_t>(PLATFORM_MOUNTED_READERS);
}

int mounted_read(int32_t file, void* buffer, uint32_t n, uint32_t* got) {
  PlatformMountedReader* r = reader(file);
  uint32_t count = 0;
  if (r != nullptr) {
    count = r->size - r->at < n ? r->size - r->at : n;
    if (count > 0) std::memcpy(buffer, r->data + r->at, count);
    r->at += count;
  }
  if (got != nullptr) *got = count;
  return r != nullptr;
}

uint32_t mounted_size(int32_t file) {
  const PlatformMountedReader* r = reader(file);
  return r != nullptr ? r->size : 0xFFFFFFFFu;
}

void mounted_close(int32_t file) {
  PlatformMountedReader* r = reader(file);
  if (r != nullptr) *r = PlatformMountedReader{};
}
