// Shared memory on a POSIX host: named objects of shm_open (on Linux the files of
// /dev/shm), mapped shared, and atomic access to one 32-bit word of a view.
#include "platform/platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// shm_open names are one path component after a leading '/'.
constexpr uint32_t NAME_CHARS_MAX = 250;

// "/name" into out; 0 when the name is empty, too long or holds a '/'.
int object_name(const char* name, char (&out)[NAME_CHARS_MAX + 2]) {
  if (name == nullptr || name[0] == 0) return 0;
  const size_t length = std::strlen(name);
  if (length > NAME_CHARS_MAX || std::strchr(name, '/') != nullptr) return 0;
  out[0] = '/';
  std::memcpy(out + 1, name, length + 1);
  return 1;
}

int32_t open_object(const char* name, int flags) {
  char path[NAME_CHARS_MAX + 2];
  if (!object_name(name, path)) return PLATFORM_NO_HANDLE;
  int fd;
  do {
    fd = ::shm_open(path, flags, 0600);  // close-on-exec is set by shm_open
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? PLATFORM_NO_HANDLE : fd;
}

// The exit code for a touch of a lost part of a view (SIGBUS on POSIX hosts).
volatile sig_atomic_t lost_view_exit_code = 0;

void end_on_bus_error(int) { ::_exit(lost_view_exit_code); }

std::atomic_ref<uint32_t> word_at(const uint8_t* word) {
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(word)));
}

}  // namespace

int32_t platform_shared_open(const char* name, uint32_t size) {
  const int32_t fd = open_object(name, O_RDWR);
  if (fd == PLATFORM_NO_HANDLE) return fd;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(size)) {
    ::close(fd);
    return PLATFORM_NO_HANDLE;
  }
  return fd;
}

int32_t platform_shared_create(const char* name, uint32_t size) {
  const int32_t fd = open_object(name, O_RDWR | O_CREAT | O_EXCL);
  if (fd == PLATFORM_NO_HANDLE) return fd;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    ::close(fd);
    platform_shared_remove(name);
    return PLATFORM_NO_HANDLE;
  }
  return fd;
}

uint8_t* platform_shared_map(int32_t mapping, uint32_t size) {
  if (mapping < 0 || size == 0) return nullptr;
  void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, mapping, 0);
  return view == MAP_FAILED ? nullptr : static_cast<uint8_t*>(view);
}

void platform_shared_unmap(uint8_t* view, uint32_t size) {
  if (view != nullptr) ::munmap(view, size);
}

void platform_shared_close(int32_t mapping) {
  if (mapping >= 0) ::close(mapping);
}

void platform_shared_end_on_lost_view(int32_t exit_code) {
  lost_view_exit_code = exit_code;
  struct sigaction action {};
  action.sa_handler = end_on_bus_error;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, nullptr);
}

void platform_shared_remove(const char* name) {
  char path[NAME_CHARS_MAX + 2];
  if (object_name(name, path)) ::shm_unlink(path);
}

static_assert(std::atomic_ref<uint32_t>::is_always_lock_free,
              "the status word is shared with another process, so it needs lock-free atomics");

uint32_t platform_atomic_exchange(uint8_t* word, uint32_t value) {
  return word_at(word).exchange(value, std::memory_order_seq_cst);
}

uint32_t platform_atomic_load(const uint8_t* word) {
  return word_at(word).load(std::memory_order_seq_cst);
}
