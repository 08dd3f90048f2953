// Engine paths use '\' as separator. A POSIX host takes '/', so there each '\' becomes '/';
// Windows takes the engine path as it is. A relative path into the assets folder is read
// from the data directory when the game has one (data_dir.cpp).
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

// 1 when a relative engine path lies in the assets folder: "assets" in any case, then a
// backslash or a slash (the rule by which the level loader leaves a name unprefixed).
inline int in_assets_folder(const char* path) {
  constexpr char FOLDER[] = "assets";
  for (uint32_t i = 0; i < 6; ++i) {
    if (path[i] == 0 || (path[i] | 0x20) != FOLDER[i]) return 0;
  }
  return path[6] == '\\' || path[6] == '/';
}

// The host path of the file an engine path names: host_path, placed in the data directory
// when the path lies in the assets folder and the game has found a data directory.
int host_file_path(const char* path, char* out, uint32_t size);
