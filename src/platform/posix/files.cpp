// Files on a POSIX host: the engine's '\' separators become '/', handles are descriptors.
#include "platform/backend.h"
#include "platform/host_path.h"
#include "platform/mounted_files.h"
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Returns a descriptor the caller owns, or PLATFORM_NO_FILE; once the file is open, each failing
// step closes it before returning.
int32_t open_host(const char* path, int flags) {
  char host[PATH_MAX];
  if (!host_file_path(path, host, sizeof host)) return PLATFORM_NO_FILE;
  int fd;
  // Opened without blocking and without truncating until it is known to be a regular
  // file: a FIFO or a device must neither hang the game nor be emptied.
  do {
    // The mode 0644, less the umask, counts only when flags asks for creation.
    fd = ::open(host, (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return PLATFORM_NO_FILE;
  struct stat st;
  // The order matters: the type is checked first, blocking is restored next and truncation comes
  // last, so an earlier failure leaves the contents as they were.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      ((flags & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return PLATFORM_NO_FILE;
  }
  return fd;
}

}  // namespace

int32_t platform_file_open_read(const char* path) {
  int32_t mounted = PLATFORM_NO_FILE;
  // A nonzero result settles the open here, even if mounted still holds PLATFORM_NO_FILE; the disk
  // is then not tried.
  if (mounted_open(path, &mounted)) return mounted;
  return open_host(path, O_RDONLY);
}

int32_t platform_file_create_write(const char* path) {
  // Paths under the mount cannot be written, so they are refused rather than created on disk.
  if (mounted_path(path)) return PLATFORM_NO_FILE;
  return open_host(path, O_WRONLY | O_CREAT | O_TRUNC);
}

// Reads until n bytes have come or the file ends. A short file is a success: asking 100 bytes of a
// 60-byte file returns 1 with *got at 60. After an error the result is 0, but *got still counts
// the bytes read before it.
int platform_file_read(int32_t file, void* buffer, uint32_t n, uint32_t* got) {
  if (is_mounted_file(file)) return mounted_read(file, buffer, n, got);
  uint32_t total = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  int ok = 1;
  while (total < n) {
    ssize_t r = ::read(file, bytes + total, n - total);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ok = 0;
      break;
    }
    if (r == 0) break;
    total += static_cast<uint32_t>(r);
  }
  if (got != nullptr) *got = total;
  return ok;
}

// Succeeds only when all n bytes are written; a failure may leave the first part in the file.
int platform_file_write(int32_t file, const void* data, uint32_t n) {
  uint32_t total = 0;
  auto* bytes = static_cast<const unsigned char*>(data);
  while (total < n) {
    ssize_t w = ::write(file, bytes + total, n - total);
    if (w < 0 && errno == EINTR) continue;
    // Zero progress counts as failure too, otherwise the loop could spin forever.
    if (w <= 0) return 0;
    total += static_cast<uint32_t>(w);
  }
  return 1;
}

int host_file_write_at(int32_t file, uint32_t offset, const void* data, uint32_t n) {
  uint32_t total = 0;
  auto* bytes = static_cast<const unsigned char*>(data);
  while (total < n) {
    // pwrite leaves the descriptor's own position alone. The offset is widened before total is
    // added, so with a 64-bit off_t the sum does not wrap at 4 GiB.
    ssize_t w = ::pwrite(file, bytes + total, n - total, static_cast<off_t>(offset) + total);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return 0;
    total += static_cast<uint32_t>(w);
  }
  return 1;
}

uint32_t platform_file_size(int32_t file) {
  if (is_mounted_file(file)) return mounted_size(file);
  struct stat st;
  // 0xFFFFFFFF is the failure value, so the largest size that can be reported is 0xFFFFFFFE.
  if (::fstat(file, &st) != 0 || st.st_size < 0 || st.st_size >= 0xFFFFFFFFLL) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(st.st_size);
}

void platform_file_close(int32_t file) {
  if (is_mounted_file(file)) {
    mounted_close(file);
  } else if (file >= 0)
    ::close(file);
}

int platform_file_rename(const char* from, const char* to) {
  char host_from[PATH_MAX];
  char host_to[PATH_MAX];
  if (!host_path(from, host_from, sizeof host_from) || !host_path(to, host_to, sizeof host_to)) {
    return 0;
  }
  // An existing file at the target is replaced.
  return std::rename(host_from, host_to) == 0;
}

int platform_file_remove(const char* path) {
  char host[PATH_MAX];
  if (!host_path(path, host, sizeof host)) return 0;
  // A file that is already gone counts as removed.
  return ::unlink(host) == 0 || errno == ENOENT;
}

int platform_make_directories(const char* path) {
  char host[PATH_MAX];
  if (!host_path(path, host, sizeof host)) return 0;
  // Each directory from the top down; one that is there already is fine.
  for (char* p = host + 1;; ++p) {
    // The path is cut at each separator in turn: "a/b" makes "a", then "a/b". The scan starts at
    // the second character, so a leading '/' is never cut down to an empty path.
    if (*p != '/' && *p != 0) continue;
    const char end = *p;
    *p = 0;
    if (::mkdir(host, 0755) != 0 && errno != EEXIST) return 0;
    *p = end;
    // A trailing '/' ends the walk, since the directory before it has just been made.
    if (end == 0 || p[1] == 0) break;
  }
  struct stat st;
  // EEXIST also comes back for a plain file of that name, so the final path must prove to be a
  // directory.
  return ::stat(host, &st) == 0 && S_ISDIR(st.st_mode);
}

int host_program_path(char* out, uint32_t size) {
  if (size < 2) return 0;
  const ssize_t n = ::readlink("/proc/self/exe", out, size - 1);
  // readlink neither terminates the text nor reports truncation, so a completely filled buffer is
  // refused: with size 16, at most 14 characters pass.
  if (n <= 0 || static_cast<uint32_t>(n) >= size - 1) return 0;  // perhaps cut short
  out[n] = 0;
  return 1;
}

int host_current_dir(char* out, uint32_t size) { return ::getcwd(out, size) != nullptr; }

int host_is_directory(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int host_is_file(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int32_t platform_entry_kind(const char* path) {
  struct stat st;
  // lstat looks at the link itself, unlike the stat calls above, which follow it.
  if (path == nullptr || ::lstat(path, &st) != 0) return PLATFORM_ENTRY_MISSING;
  if (S_ISLNK(st.st_mode)) return PLATFORM_ENTRY_LINK;
  if (S_ISDIR(st.st_mode)) return PLATFORM_ENTRY_DIRECTORY;
  return S_ISREG(st.st_mode) ? PLATFORM_ENTRY_FILE : PLATFORM_ENTRY_OTHER;
}

// Returns 0 when the directory cannot be opened or read through; a callback that stops early by
// returning 0 still gives 1.
int platform_list_directory(const char* path,
                            int (*each)(const char* name, int32_t kind, void* context),
                            void* context) {
  DIR* dir = path != nullptr ? ::opendir(path) : nullptr;
  if (dir == nullptr) return 0;
  char entry[PATH_MAX];
  const size_t n = std::strlen(path);
  int ok = 1;
  for (;;) {
    // readdir returns null both at the end and on error; only errno, cleared beforehand, tells
    // them apart.
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) {
      ok = errno == 0;
      break;
    }
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    const int written = std::snprintf(entry, sizeof entry, "%s%s%s", path,
                                      n > 0 && path[n - 1] == '/' ? "" : "/", e->d_name);
    // An entry whose joined path does not fit is still passed on, as PLATFORM_ENTRY_OTHER.
    const int32_t kind = written > 0 && static_cast<size_t>(written) < sizeof entry
                             ? platform_entry_kind(entry)
                             : PLATFORM_ENTRY_OTHER;
    if (!each(e->d_name, kind, context)) break;
  }
  ::closedir(dir);
  return ok;
}

int platform_real_path(const char* path, char* out, uint32_t size) {
  char resolved[PATH_MAX];
  if (path == nullptr || size == 0 || ::realpath(path, resolved) == nullptr) return 0;
  const size_t n = std::strlen(resolved);
  // The terminator needs room too; out is left untouched on failure.
  if (n + 1 > size) return 0;
  std::memcpy(out, resolved, n + 1);
  return 1;
}
