// What every fuzz target needs: a scratch directory to work in, a way to put an input
// into a file the engine opens, and a check that stops the run with a message, so that
// libFuzzer keeps the input that broke a promise as a crash.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Creates a scratch directory once per process and makes it the working directory, so
// the relative paths the engine opens (assets\..., project.murovproj) land in it. It is
// removed when the run ends normally; after a crash it stays for a look.
inline const std::string& fuzz_scratch_dir() {
  // A plain array, so that the exit handler never sees a destroyed string.
  static char pattern[] = "/tmp/murov-fuzz-XXXXXX";
  static const std::string dir = [] {
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
      std::perror("murov fuzz: scratch directory");
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(pattern, ignored);
    });
    return std::string(pattern);
  }();
  return dir;
}

// Replaces the file at path (relative to the scratch directory) with the bytes.
inline void fuzz_write_file(const char* path, const uint8_t* data, size_t size) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  size_t done = 0;
  while (fd >= 0 && done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (fd < 0 || done != size) {
    std::perror("murov fuzz: writing the input file");
    std::abort();
  }
  close(fd);
}

// Stops the run when a promise does not hold; libFuzzer then saves the input.
#define FUZZ_CHECK(condition, what)                                                               \
  do {                                                                                            \
    if (!(condition)) {                                                                           \
      std::fprintf(stderr, "murov fuzz: %s (%s:%d: %s)\n", what, __FILE__, __LINE__, #condition); \
      std::abort();                                                                               \
    }                                                                                             \
  } while (0)
