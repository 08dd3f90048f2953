// Engine paths use '\' as separator; the host's use '/'.
#pragma once

#include <climits>
#include <cstdint>

// Copies an engine path into a host path. Returns 0 when it is empty or does not fit.
inline int host_path(const char* path, char (&out)[PATH_MAX]) {
  if (path == nullptr) return 0;
  uint32_t i = 0;
  for (; path[i] != 0; ++i) {
    if (i + 1 >= sizeof out) return 0;
    out[i] = path[i] == '\\' ? '/' : path[i];
  }
  out[i] = 0;
  return i > 0;
}
