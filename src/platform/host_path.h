// Engine paths use '\' as separator. A POSIX host takes '/', so there each '\' becomes '/';
// Windows takes the engine path as it is.
#pragma once

#include <cstdint>

// Copies an engine path into a host path of at most size - 1 characters. Returns 0 when it
// is empty or does not fit.
inline int host_path(const char* path, char* out, uint32_t size) {
  if (path == nullptr || size == 0) return 0;
  uint32_t i = 0;
  for (; path[i] != 0; ++i) {
    if (i + 1 >= size) return 0;
#if defined(_WIN32)
    out[i] = path[i];
#else
    out[i] = path[i] == '\\' ? '/' : path[i];
#endif
  }
  out[i] = 0;
  return i > 0;
}
