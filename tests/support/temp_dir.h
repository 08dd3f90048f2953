// A scratch directory that a test works in: created and entered on construction, left
// and removed on destruction.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A new, empty directory for one test.
inline std::string make_temp_dir() {
#if defined(_WIN32)
  // Windows has no mkdtemp: take the first free name under the temporary directory.
  static unsigned serial = 0;
  for (;;) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() /
        ("murov-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial));
    if (std::filesystem::create_directory(candidate)) return candidate.string();
  }
#else
  char pattern[] = "/tmp/murov-test-XXXXXX";
  return mkdtemp(pattern);
#endif
}

class TempDir {
 public:
  TempDir() {
    path_ = make_temp_dir();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path old_;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A relative path written with '/' as the engine reports it for a file it opened: the same
// on a POSIX host, with '\' on Windows.
inline std::string host_path_text(std::string path) {
#if defined(_WIN32)
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}
