// The limits and name rules every episode passes, the block its files live in, and the
// folder reader. The zip reader is episode_zip.cpp.
#include "episode/episode_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Bit 0x20 folds capitals onto small letters. The neighbours of the capitals stay outside the
// range: '@' becomes 0x60, just below 'a', and '[' becomes 0x7B, just above 'z'.
int is_letter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Cuts a text that is too long and still terminates it; a null text becomes an empty one.
void copy_text(char* out, uint32_t size, const char* text) {
  std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

// --- The folder reader ---------------------------------------------------------------

#if defined(_WIN32)
constexpr char SEPARATOR = '\\';
#else
constexpr char SEPARATOR = '/';
#endif

// One walk of the folder: the first counts and checks, the second (block taken) copies.
struct FolderWalk {
  // The folder with its links resolved, without a trailing separator; the targets of links are
  // compared with it.
  char root_real[PLATFORM_DIR_SIZE] = {};
  char host[PLATFORM_DIR_SIZE] = {};  // the entry being looked at, host path
  uint32_t root_length = 0;           // of host: the folder itself and a separator
  // Files and folders alike, since both count towards the entry limit.
  uint32_t entries = 0;
  uint64_t total = 0;
  // Counts each name's terminating zero too, as the names are stored in the block one behind the
  // other.
  uint64_t names_bytes = 0;
  EpisodeFiles* out = nullptr;  // set for the copying walk
  // The next free byte for a name and, below, for file contents; both move forward through the one
  // block.
  uint8_t* names_at = nullptr;
  uint8_t* data_at = nullptr;
  uint32_t files_seen = 0;
  EpisodeRefusal* why = nullptr;
  // Set once a refusal has been written to why, so that outer levels do not replace it with a
  // vaguer one.
  int failed = 0;
};

// Declared ahead because visit and walk_folder call each other, once per folder level.
int walk_folder(FolderWalk& w);

int fail_walk(FolderWalk& w, const char* reason) {
  // The name relative to the episode, '/' between folders, for the message.
  char name[EPISODE_NAME_MAX + 1];
  // The name is taken from w.host, so this must be called while the offending entry is still
  // appended there.
  uint32_t i = 0;
  for (const char* p = w.host + w.root_length; *p != 0 && i < EPISODE_NAME_MAX; ++p) {
    name[i++] = *p == SEPARATOR ? '/' : *p;
  }
  name[i] = 0;
  refuse_episode(w.why, name, reason);
  w.failed = 1;
  return 0;
}

// The size of the regular file at a host path; UINT64_MAX when it cannot be read.
uint64_t file_size(const char* host) {
  const int32_t file = platform_file_open_read(host);
  if (file == PLATFORM_NO_FILE) return UINT64_MAX;
  const uint32_t size = platform_file_size(file);
  platform_file_close(file);
  // Widens the platform's 32-bit failure value to one that no real size can equal.
  return size == 0xFFFFFFFFu ? UINT64_MAX : size;
}

// Does the work of either walk for one file: the counting walk only adds up the room for its name,
// while the copying walk fills the next table entry and the block.
int take_file(FolderWalk& w, const char* relative, uint64_t size) {
  if (w.out == nullptr) {
    w.names_bytes += std::strlen(relative) + 1;
    return 1;
  }
  EpisodeFiles& out = *w.out;
  // read_folder sets out.count to the table's capacity for this walk, so the test keeps files_seen
  // inside the table.
  if (w.files_seen >= out.count) return fail_walk(w, "the folder changed while it was read");
  PlatformMountedFile& f = out.files[w.files_seen++];
  const size_t n = std::strlen(relative) + 1;
  std::memcpy(w.names_at, relative, n);
  // The name points into the block, so it lasts until release_episode_files.
  f.name = reinterpret_cast<const char*>(w.names_at);
  w.names_at += n;
  const int32_t file = platform_file_open_read(w.host);
  uint32_t got = 0;
  // The size is compared again after opening, because visit measured it through an earlier open
  // and the file may have changed since.
  const int read = file != PLATFORM_NO_FILE && platform_file_size(file) == size &&
                   platform_file_read(file, w.data_at, static_cast<uint32_t>(size), &got) &&
                   got == size;
  platform_file_close(file);
  if (!read) return fail_walk(w, "the file cannot be read, or it changed while it was read");
  f.data = w.data_at;
  f.size = static_cast<uint32_t>(size);
  w.data_at += size;
  return 1;
}

// Appends the entry to w.host, checks it, then descends into it or takes it, and cuts w.host back
// before returning. Both walks go through here, so the copying walk makes every check again.
int visit(const char* name, int32_t kind, void* context) {
  FolderWalk& w = *static_cast<FolderWalk*>(context);
  const size_t at = std::strlen(w.host);
  // Room for the old path, a separator, the name and the terminator.
  if (at + 1 + std::strlen(name) + 1 > sizeof w.host) {
    return fail_walk(w, "the path is too long");
  }
  // Directly under the root, w.host already ends in a separator. With root "/ep/" (length 4),
  // "maps" gives "/ep/maps"; inside it at is 8, so "a.dat" needs a separator first.
  std::snprintf(w.host + at, sizeof w.host - at, "%s%s", at > w.root_length ? "/" : "", name);
  if (at > w.root_length) w.host[at] = SEPARATOR;
  char relative[PLATFORM_DIR_SIZE];
  uint32_t r = 0;
  for (const char* p = w.host + w.root_length; *p != 0; ++p) {
    relative[r++] = *p == SEPARATOR ? '/' : *p;
  }
  relative[r] = 0;
  int ok = 1;
  const char* problem = episode_name_problem(relative);
  if (problem != nullptr || std::strchr(name, '\\') != nullptr) {
    ok = fail_walk(w, problem != nullptr ? problem : "a name with a backslash");
  }
  if (ok && kind == PLATFORM_ENTRY_LINK) {
    // A link may point anywhere inside the folder, never outside it.
    char target[PLATFORM_DIR_SIZE];
    if (!platform_real_path(w.host, target, sizeof target)) {
      ok = fail_walk(w, "a link that points at nothing");
    } else if (std::strncmp(target, w.root_real, std::strlen(w.root_real)) != 0 ||
               target[std::strlen(w.root_real)] != SEPARATOR) {
      ok = fail_walk(w, "a link that points outside the episode");
    } else {
      // From here on the link counts as what it points to, under its own name. A link to a folder
      // above it would repeat that folder's entries until a limit on names, paths or entries ends
      // the walk.
      kind = platform_entry_kind(target);
    }
  }
  if (ok && kind != PLATFORM_ENTRY_FILE && kind != PLATFORM_ENTRY_DIRECTORY) {
    ok = fail_walk(w, "neither a file nor a folder");
  }
  if (ok) {
    const uint64_t size = kind == PLATFORM_ENTRY_FILE ? file_size(w.host) : 0;
    if (size == UINT64_MAX) {
      ok = fail_walk(w, "the file cannot be read");
    } else if (!check_episode_entry(relative, size, ++w.entries, &w.total, w.why)) {
      w.failed = 1;
      ok = 0;
    } else if (kind == PLATFORM_ENTRY_DIRECTORY) {
      ok = walk_folder(w);
    } else {
      ok = take_file(w, relative, size);
    }
  }
  // Without this, the next entry of the same folder would be appended behind this one.
  w.host[at] = 0;
  return ok;
}

int walk_folder(FolderWalk& w) {
  // The listing may also report failure because visit stopped it; failed tells that apart from a
  // folder that could not be listed.
  if (!platform_list_directory(w.host, visit, &w) && !w.failed) {
    return fail_walk(w, "the folder cannot be read");
  }
  return !w.failed;
}

// Walks the folder twice, since the block's size is known only after every name and size has been
// added up.
int read_folder(const char* path, EpisodeFiles* out, EpisodeRefusal* why) {
  FolderWalk walk;
  walk.why = why;
  // The root must be resolved in the same way as the links' targets, or the prefix test in visit
  // could not match.
  if (!platform_real_path(path, walk.root_real, sizeof walk.root_real)) {
    return refuse_episode(why, path, "the folder cannot be found");
  }
  std::snprintf(walk.host, sizeof walk.host, "%s", walk.root_real);
  walk.root_length = static_cast<uint32_t>(std::strlen(walk.host));
  if (walk.root_length + 2 > sizeof walk.host)
    return refuse_episode(why, path, "the path is too long");
  walk.host[walk.root_length++] = SEPARATOR;
  walk.host[walk.root_length] = 0;
  if (!walk_folder(walk)) return 0;
  // The second walk: the block taken, the same entries copied into it.
  FolderWalk copy;
  std::memcpy(copy.root_real, walk.root_real, sizeof copy.root_real);
  // visit has cut walk.host back to the root by now, so the second walk starts from the same
  // place.
  std::memcpy(copy.host, walk.host, sizeof copy.host);
  copy.root_length = walk.root_length;
  copy.why = why;
  if (!take_episode_block(out, walk.names_bytes, walk.total)) {
    return refuse_episode(why, path, "there is not enough memory for it");
  }
  copy.out = out;
  // The block holds all names first, then all contents. For "a.dat" and "b/c.dat", the names take
  // 6 + 8 bytes and the contents begin at offset 14.
  copy.names_at = out->block;
  copy.data_at = out->block + walk.names_bytes;
  // The count is known only as files are met: it is counted again while copying.
  out->count = EPISODE_MAX_ENTRIES;
  // Comparing the totals catches a folder that lost or gained bytes between the walks without any
  // single file failing.
  const int ok = walk_folder(copy) && copy.total == walk.total;
  out->count = copy.files_seen;
  if (!ok) {
    // Only a difference in the totals arrives here without a reason; a failed walk has already
    // given its own.
    if (!copy.failed) refuse_episode(why, path, "the folder changed while it was read");
    release_episode_files(out);
    return 0;
  }
  return 1;
}

}  // namespace

// Returns 0 so that callers can refuse in one statement; why may be null when nobody wants the
// reason.
int refuse_episode(EpisodeRefusal* why, const char* file, const char* reason) {
  if (why != nullptr) {
    copy_text(why->file, sizeof why->file, file);
    copy_text(why->reason, sizeof why->reason, reason);
  }
  return 0;
}

// Returns the reason as a text that needs no freeing, or nullptr when none of these rules is
// broken.
const char* episode_name_problem(const char* name) {
  if (name == nullptr || name[0] == 0) return "an empty name";
  if (std::strlen(name) > EPISODE_NAME_MAX) return "a name longer than 255 bytes";
  if (name[0] == '/') return "an absolute name";
  if (is_letter(name[0]) && name[1] == ':') return "a name with a drive letter";
  if (std::strchr(name, '\\') != nullptr) return "a name with a backslash";
  for (const char* part = name; *part != 0;) {
    const char* end = std::strchr(part, '/');
    const size_t n = end != nullptr ? static_cast<size_t>(end - part) : std::strlen(part);
    // Only a part that is exactly ".." is refused; "a..b" and "..." pass.
    if (n == 2 && part[0] == '.' && part[1] == '.') {
      return "a name that leads out of the episode (a .. part)";
    }
    if (end == nullptr) break;
    part = end + 1;
  }
  return nullptr;
}

// entries includes the entry being checked, and *total is the running sum that the caller starts
// at 0 and passes in each time.
int check_episode_entry(const char* name, uint64_t size, uint32_t entries, uint64_t* total,
                        EpisodeRefusal* why) {
  char reason[160];
  if (entries > EPISODE_MAX_ENTRIES) {
    return refuse_episode(why, name, "more than 4,096 files and folders in the episode");
  }
  // Tested before the size is added, so one huge value cannot wrap the 64-bit total.
  if (size > EPISODE_MAX_FILE_BYTES) {
    std::snprintf(reason, sizeof reason, "%llu bytes, more than the 16 MB one file may hold",
                  static_cast<unsigned long long>(size));
    return refuse_episode(why, name, reason);
  }
  *total += size;
  if (*total > EPISODE_MAX_BYTES) {
    return refuse_episode(why, name, "the files come to more than the 64 MB an episode may hold");
  }
  return 1;
}

int check_episode_names_unique(const EpisodeFiles& files, EpisodeRefusal* why) {
  for (uint32_t i = 0; i < files.count; ++i) {
    // Comparing each file only with those before it meets every pair once. Names that differ only
    // in letter case count as different.
    for (uint32_t j = 0; j < i; ++j) {
      if (std::strcmp(files.files[i].name, files.files[j].name) == 0) {
        return refuse_episode(why, files.files[i].name, "two files have this name");
      }
    }
  }
  return 1;
}

int take_episode_block(EpisodeFiles* out, uint64_t names_bytes, uint64_t data_bytes) {
  release_episode_files(out);
  const uint64_t bytes = names_bytes + data_bytes;
  // An episode with no bytes still asks for one, so that a null block means only that memory ran
  // out.
  out->block = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
  return out->block != nullptr;
}

void release_episode_files(EpisodeFiles* files) {
  std::free(files->block);
  // Makes a repeated release harmless. Names and contents point into the block, so pointers to
  // them end here; a count of 0 keeps find_episode_file away from the old entries.
  files->block = nullptr;
  files->count = 0;
}

// Names match byte for byte, with '/' between folders. The result points into the table of files
// and is of no use once they are released.
const PlatformMountedFile* find_episode_file(const EpisodeFiles& files, const char* name) {
  for (uint32_t i = 0; i < files.count; ++i) {
    if (std::strcmp(files.files[i].name, name) == 0) return &files.files[i];
  }
  return nullptr;
}

int read_episode_files(const char* path, EpisodeFiles* out, EpisodeRefusal* why) {
  release_episode_files(out);
  const int32_t kind = platform_entry_kind(path);
  char real[PLATFORM_DIR_SIZE];
  // A link is followed only to choose the reader. If it cannot be resolved, kind stays a link and
  // is refused below.
  const int32_t target = kind == PLATFORM_ENTRY_LINK && platform_real_path(path, real, sizeof real)
                             ? platform_entry_kind(real)
                             : kind;
  if (target == PLATFORM_ENTRY_DIRECTORY) return read_folder(path, out, why);
  if (target != PLATFORM_ENTRY_FILE) {
    return refuse_episode(why, path, "there is no such folder or zip file");
  }
  // The archive itself, read whole through the file layer.
  const char* archive = path;
  // Leaves the part behind the last separator, so that messages name the archive without its host
  // path.
  for (const char* p = path; *p != 0; ++p) {
    if (*p == '/' || *p == '\\') archive = p + 1;
  }
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return refuse_episode(why, archive, "the file cannot be read");
  const uint32_t size = platform_file_size(file);
  // The size is tested before the allocation, so an oversized or unmeasurable file costs no
  // memory.
  if (size == 0xFFFFFFFFu || size > EPISODE_MAX_ZIP_BYTES) {
    platform_file_close(file);
    return refuse_episode(why, archive, "the zip file is larger than 72 MB");
  }
  uint8_t* zip = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
  uint32_t got = 0;
  const int read = zip != nullptr && platform_file_read(file, zip, size, &got) && got == size;
  platform_file_close(file);
  int ok = 0;
  if (!read) {
    refuse_episode(why, archive, "the file cannot be read");
  } else {
    ok = read_episode_zip(zip, size, archive, out, why);
  }
  // The archive's bytes end here whether or not it was read, so nothing in out may point into
  // them.
  std::free(zip);
  return ok;
}
