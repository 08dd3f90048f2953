// Files on Windows through CreateFileA, ReadFile, WriteFile and GetFileSize. Engine paths
// already use '\', so they go to the system as they are (in the data directory when they
// lie in the assets folder and the game has one). A platform file handle is the
// system handle truncated to 32 bits, which Windows guarantees to be lossless.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/host_path.h"
#include "platform/mounted_files.h"
#include "platform/platform.h"

namespace {

// Serves the game's file and directory calls from the Win32 ANSI functions, reporting failure
// through return values. An open first asks the mounted files for the path; otherwise
// host_file_path gives the name for CreateFileA, and keep_disk_file turns away what is not a disk
// file. Read, size and close then use is_mounted_file to send each handle back to the side it came
// from. The casts go through intptr_t, whose sign extension restores a handle's upper bits.
int32_t to_file(HANDLE handle) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle)); }

HANDLE to_handle(int32_t file) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file)); }

// Only files on disk count: a device name (CON, COM1, NUL ...) or a pipe must neither
// hang the game in a read nor take its output.
int32_t keep_disk_file(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return PLATFORM_NO_FILE;
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    // The caller only gets PLATFORM_NO_FILE, so the handle has to be closed here or it would leak.
    CloseHandle(handle);
    return PLATFORM_NO_FILE;
  }
  return to_file(handle);
}

}  // namespace

int32_t platform_file_open_read(const char* path) {
  int32_t mounted = PLATFORM_NO_FILE;
  // A nonzero answer is final: even if mounted still holds PLATFORM_NO_FILE, the disk is not
  // tried.
  if (mounted_open(path, &mounted)) return mounted;
  char host[MAX_PATH * 4];
  if (!host_file_path(path, host, sizeof host)) return PLATFORM_NO_FILE;
  return keep_disk_file(CreateFileA(host, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

int32_t platform_file_create_write(const char* path) {
  // Refused before CreateFileA, because CREATE_ALWAYS below would empty an existing file. Share
  // mode 0 then keeps other opens out until the handle is closed.
  if (mounted_path(path)) return PLATFORM_NO_FILE;
  char host[MAX_PATH * 4];
  if (!host_file_path(path, host, sizeof host)) return PLATFORM_NO_FILE;
  return keep_disk_file(
      CreateFileA(host, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Reaching the end early is still success, so callers compare *got with n. With 60 bytes left and
// n = 100, the first pass reads 60, the second reads 0, and the result is 1 with *got = 60. After
// a failure *got still counts the bytes that arrived before it.
int platform_file_read(int32_t file, void* buffer, uint32_t n, uint32_t* got) {
  if (is_mounted_file(file)) return mounted_read(file, buffer, n, got);
  uint32_t total = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  int ok = 1;
  while (total < n) {
    DWORD read = 0;
    if (!ReadFile(to_handle(file), bytes + total, n - total, &read, nullptr)) {
      ok = 0;
      break;
    }
    if (read == 0) break;  // the end of the file
    total += read;
  }
  if (got != nullptr) *got = total;
  return ok;
}

int platform_file_write(int32_t file, const void* data, uint32_t n) {
  uint32_t total = 0;
  auto* bytes = static_cast<const unsigned char*>(data);
  while (total < n) {
    DWORD written = 0;
    // A write of zero bytes counts as failure, since total would not grow and the loop would never
    // end. Chunks written earlier stay in the file.
    if (!WriteFile(to_handle(file), bytes + total, n - total, &written, nullptr) || written == 0) {
      return 0;
    }
    total += written;
  }
  return 1;
}

// The sound output file's header is written last, over its first bytes.
int host_file_write_at(int32_t file, uint32_t offset, const void* data, uint32_t n) {
  OVERLAPPED at = {};
  // On a handle opened without FILE_FLAG_OVERLAPPED this still writes synchronously, starting at
  // offset. The file position ends up after these bytes, so a later plain write would continue
  // from there.
  at.Offset = offset;
  DWORD written = 0;
  return WriteFile(to_handle(file), data, n, &written, &at) && written == n ? 1 : 0;
}

uint32_t platform_file_size(int32_t file) {
  if (is_mounted_file(file)) return mounted_size(file);
  DWORD high = 0;
  // The high half matters: a file of 4 GiB + 5 bytes gives low = 5 and high = 1, and would
  // otherwise pass for 5 bytes.
  DWORD low = GetFileSize(to_handle(file), &high);
  // 0xFFFFFFFF is also the failure value; a file of 4 GiB or more has no 32-bit size.
  if (low == INVALID_FILE_SIZE || high != 0) return 0xFFFFFFFFu;
  return low;
}

void platform_file_close(int32_t file) {
  if (is_mounted_file(file)) {
    mounted_close(file);
  } else if (file != PLATFORM_NO_FILE)
    CloseHandle(to_handle(file));
}

int platform_file_rename(const char* from, const char* to) {
  if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0) return 0;
  // Replaces an existing target and returns only once the move is flushed to disk. Without
  // MOVEFILE_COPY_ALLOWED, a file cannot move to another volume.
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}

int platform_file_remove(const char* path) {
  if (path == nullptr || path[0] == 0) return 0;
  // A file that is already gone counts as removed; a missing parent directory is a different error
  // and gives 0.
  return DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

int platform_make_directories(const char* path) {
  if (path == nullptr || path[0] == 0) return 0;
  char dir[MAX_PATH];
  uint32_t n = 0;
  for (; path[n] != 0; ++n) {
    // Keeps one byte for the terminator, so at most MAX_PATH - 1 characters fit.
    if (n + 1 >= sizeof dir) return 0;
    dir[n] = path[n] == '/' ? '\\' : path[n];
  }
  dir[n] = 0;
  // Each directory from the top down, past a drive ("C:\\"); one that is there is fine.
  for (uint32_t i = 1; i <= n; ++i) {
    if (dir[i] != '\\' && dir[i] != 0) continue;
    if (i == 2 && dir[1] == ':') continue;
    const char end = dir[i];
    // Cuts the path here for one call, then restores it. "C:/a/b" becomes "C:\a\b": index 2 is
    // skipped as the drive, index 4 creates "C:\a", and index 6 creates the whole path.
    dir[i] = 0;
    if (!CreateDirectoryA(dir, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return 0;
    dir[i] = end;
    if (end == 0 || dir[i + 1] == 0) break;
  }
  // ERROR_ALREADY_EXISTS is also what a plain file of that name gives, so the last part is checked
  // to be a directory.
  const DWORD attributes = GetFileAttributesA(dir);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int host_program_path(char* out, uint32_t size) {
  const DWORD n = GetModuleFileNameA(nullptr, out, size);
  return n > 0 && n < size;  // size itself: cut short
}

int host_current_dir(char* out, uint32_t size) {
  const DWORD n = GetCurrentDirectoryA(size, out);
  return n > 0 && n < size;
}

int host_is_directory(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int host_is_file(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

int32_t platform_entry_kind(const char* path) {
  if (path == nullptr) return PLATFORM_ENTRY_MISSING;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return PLATFORM_ENTRY_MISSING;
  // Tested before the directory bit, because a junction or directory link carries both and must be
  // reported as a link.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return PLATFORM_ENTRY_LINK;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PLATFORM_ENTRY_DIRECTORY;
  return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? PLATFORM_ENTRY_OTHER : PLATFORM_ENTRY_FILE;
}

int platform_list_directory(const char* path,
                            int (*each)(const char* name, int32_t kind, void* context),
                            void* context) {
  if (path == nullptr) return 0;
  char pattern[MAX_PATH];
  const size_t n = std::strlen(path);
  const char* separator = n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/') ? "" : "\\";
  const int written = std::snprintf(pattern, sizeof pattern, "%s%s*", path, separator);
  if (written <= 0 || static_cast<size_t>(written) >= sizeof pattern) return 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int ok = 1;
  for (;;) {
    if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0) {
      char entry[MAX_PATH];
      const int length =
          std::snprintf(entry, sizeof entry, "%s%s%s", path, separator, found.cFileName);
      // An entry whose full path does not fit is still passed on, as PLATFORM_ENTRY_OTHER, since
      // its attributes cannot be asked for.
      const int32_t kind = length > 0 && static_cast<size_t>(length) < sizeof entry
                               ? platform_entry_kind(entry)
                               : PLATFORM_ENTRY_OTHER;
      // A callback returning 0 ends the listing early, and that still counts as success.
      if (!each(found.cFileName, kind, context)) break;
    }
    if (!FindNextFileA(search, &found)) {
      ok = GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  FindClose(search);
  return ok;
}

int platform_real_path(const char* path, char* out, uint32_t size) {
  if (path == nullptr || size == 0) return 0;
  // Asking for no access and sharing everything lets this open files others are using.
  // FILE_FLAG_BACKUP_SEMANTICS is required for directories, and links are followed to their
  // target.
  HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  const DWORD n = GetFinalPathNameByHandleA(handle, out, size, FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  // A buffer that is too small makes the call return the size it needs, which fails this test.
  return n > 0 && n < size;
}
