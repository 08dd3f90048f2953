// The data directory: where an installed game or an unpacked archive finds its assets
// folder, chosen once from where the program lies. A build tree has neither an installed
// data directory above it nor portable.txt beside it, so there every engine path stays
// relative to the current directory, as it always was. An installed game also keeps the
// files it writes for the player in the user's data directory.
#include <cstring>

#include "platform/backend.h"
#include "platform/host_path.h"
#include "platform/platform.h"

namespace {

#if defined(_WIN32)
constexpr char SEPARATOR = '\\';
#else
constexpr char SEPARATOR = '/';
#endif

constexpr const char* INSTALLED_DATA = "share/games/murov/";

char program_dir[PLATFORM_DIR_SIZE];
int32_t program_dir_known = 0;
char data_dir[PLATFORM_DIR_SIZE];
int32_t data_place = PLATFORM_DATA_HERE;

int is_separator(char c) { return c == '/' || c == SEPARATOR; }

// a + b into out, with b's '/' written as the host's separator; 0 when it does not fit.
int join(char* out, uint32_t size, const char* a, const char* b) {
  const size_t a_length = std::strlen(a), b_length = std::strlen(b);
  if (a_length + b_length + 1 > size) return 0;
  std::memcpy(out, a, a_length);
  for (size_t i = 0; i <= b_length; ++i) out[a_length + i] = b[i] == '/' ? SEPARATOR : b[i];
  return 1;
}

// The length of dir (ending with a separator) without its last directory, separator kept;
// 0 when there is none above it.
size_t parent_length(const char* dir) {
  size_t n = std::strlen(dir);
  if (n < 2) return 0;
  n -= 1;  // the closing separator
  while (n > 0 && !is_separator(dir[n - 1])) --n;
  return n;
}

}  // namespace

const char* platform_program_dir() {
  if (!program_dir_known) {
    program_dir_known = 1;
    char path[PLATFORM_DIR_SIZE];
    if (host_program_path(path, sizeof path)) {
      size_t n = std::strlen(path);
      while (n > 0 && !is_separator(path[n - 1])) --n;
      std::memcpy(program_dir, path, n);
      program_dir[n] = 0;
    }
  }
  return program_dir;
}

int32_t platform_find_data_dir() {
  data_place = PLATFORM_DATA_HERE;
  data_dir[0] = 0;
  const char* dir = platform_program_dir();
  if (dir[0] == 0) return data_place;
  char above[PLATFORM_DIR_SIZE];
  char installed[PLATFORM_DIR_SIZE];
  char probe[PLATFORM_DIR_SIZE];
  const size_t above_length = parent_length(dir);
  std::memcpy(above, dir, above_length);
  above[above_length] = 0;
  if (above_length > 0 && join(installed, sizeof installed, above, INSTALLED_DATA) &&
      join(probe, sizeof probe, installed, "assets") && host_is_directory(probe)) {
    std::memcpy(data_dir, installed, sizeof data_dir);
    data_place = PLATFORM_DATA_INSTALLED;
  } else if (join(probe, sizeof probe, dir, PLATFORM_INSTALLED_MARK) && host_is_file(probe)) {
    std::memcpy(data_dir, dir, sizeof data_dir);
    data_place = PLATFORM_DATA_INSTALLED;
  } else if (join(probe, sizeof probe, dir, PLATFORM_UNPACKED_MARK) && host_is_file(probe)) {
    std::memcpy(data_dir, dir, sizeof data_dir);
    data_place = PLATFORM_DATA_UNPACKED;
  }
  return data_place;
}

int32_t platform_data_place() { return data_place; }

const char* platform_data_dir() { return data_dir; }

int platform_absolute_path(const char* path, char* out, uint32_t size) {
  if (path == nullptr || path[0] == 0) return 0;
  const int absolute = path[0] == '/' || path[0] == '\\' || (path[1] == ':');
  char current[PLATFORM_DIR_SIZE];
  if (absolute) {
    current[0] = 0;
  } else {
    if (!host_current_dir(current, sizeof current)) return 0;
    const size_t n = std::strlen(current);
    if (n == 0 || n + 2 > sizeof current) return 0;
    if (!is_separator(current[n - 1])) {
      current[n] = SEPARATOR;
      current[n + 1] = 0;
    }
  }
  const size_t a = std::strlen(current), b = std::strlen(path);
  if (a + b + 1 > size) return 0;
  std::memcpy(out, current, a);
  std::memcpy(out + a, path, b + 1);
  return 1;
}

int host_file_path(const char* path, char* out, uint32_t size) {
  if (data_dir[0] == 0 || path == nullptr || !in_assets_folder(path)) {
    return host_path(path, out, size);
  }
  const size_t n = std::strlen(data_dir);
  if (n >= size) return 0;
  std::memcpy(out, data_dir, n);
  return host_path(path, out + n, size - static_cast<uint32_t>(n));
}

int platform_user_file_path(const char* name, char* out, uint32_t size, int make) {
  web_offer_player_file(name);
  if (data_place != PLATFORM_DATA_INSTALLED || name == nullptr || name[0] == 0 || name[0] == '/' ||
      name[0] == '\\' || name[1] == ':') {
    return 0;
  }
  char dir[PLATFORM_DIR_SIZE];
  if (!platform_user_data_dir(dir, sizeof dir) || dir[0] == 0) return 0;  // portable, or none
  if (make && !platform_make_directories(dir)) return 0;
  char placed[PLATFORM_DIR_SIZE];
  if (!join(placed, sizeof placed, dir, name) || std::strlen(placed) + 1 > size) return 0;
  std::memcpy(out, placed, std::strlen(placed) + 1);
  return 1;
}
