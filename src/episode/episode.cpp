// Opening an episode, mounting it, and finding installed ones.
#include "episode/episode.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

// mount_episode and unmount_episode replace this state as a whole, so nothing of an earlier
// episode stays behind in it.
EpisodeState episode;
Episode played_episode;

namespace {

int ends_with_dat(const char* name) {
  // Setting bit 0x20 folds a capital onto its small letter ('D' 0x44 becomes 'd' 0x64). The length
  // test comes first, so that n - 4 cannot wrap for a short name.
  const size_t n = std::strlen(name);
  return n >= 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'd' &&
         (name[n - 2] | 0x20) == 'a' && (name[n - 1] | 0x20) == 't';
}

// Accepts only a single path component, because locate_episode appends the value directly to an
// episodes folder.
int is_bare_name(const char* name) {
  if (name[0] == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return 0;
  for (const char* p = name; *p != 0; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') return 0;
  }
  return 1;
}

// a, b and c one after the other into out; 0 when they do not fit.
int join(char* out, uint32_t size, const char* a, const char* b, const char* c = "") {
  // snprintf returns the length the whole text needs, so a result equal to size means the
  // terminator did not fit. An empty result also counts as failure. On a misfit, out still holds
  // the cut text, which open_episode accepts for its message.
  const int n = std::snprintf(out, size, "%s%s%s", a, b, c);
  return n > 0 && static_cast<uint32_t>(n) < size;
}

#if defined(_WIN32)
constexpr const char* SEPARATOR = "\\";
#else
constexpr const char* SEPARATOR = "/";
#endif

// The episodes folders, as directory prefixes ending in a separator: the user's data
// directory's, then the game's ("" stands for the current directory).
uint32_t episode_folders(char (&folders)[2][PLATFORM_DIR_SIZE]) {
  // count is also the index of the next free row, so the game's folder moves into row 0 when the
  // user's directory is not to be had.
  uint32_t count = 0;
  char dir[PLATFORM_DIR_SIZE];
  if (platform_user_data_dir(dir, sizeof dir) &&
      join(folders[count], PLATFORM_DIR_SIZE, dir, EPISODE_FOLDER, SEPARATOR)) {
    ++count;
  }
  // No separator is put between directory and folder name, so the directory must bring its own:
  // "data/" gives "data/episodes/", and "" gives "episodes/". The same folder reached both ways is
  // kept once, provided it is spelled the same.
  if (join(folders[count], PLATFORM_DIR_SIZE, platform_data_dir(), EPISODE_FOLDER, SEPARATOR) &&
      (count == 0 || std::strcmp(folders[0], folders[count]) != 0)) {
    ++count;
  }
  return count;
}

int exists(const char* path) { return platform_entry_kind(path) != PLATFORM_ENTRY_MISSING; }

// path made absolute into out, so that reading it never meets the assets folder's rules.
int absolute(const char* path, char* out, uint32_t size) {
  return platform_absolute_path(path, out, size);
}

}  // namespace

// On success the caller owns out->files and gives them back with release_episode_files.
int open_episode(const char* path, Episode* out, EpisodeRefusal* why) {
  out->manifest = EpisodeManifest{};
  if (!read_episode_files(path, &out->files, why)) return 0;
  const PlatformMountedFile* manifest = find_episode_file(out->files, EPISODE_MANIFEST);
  // The order matters: the start level's name is known only once the manifest has parsed. The
  // first failure ends the chain, so why holds one reason.
  int ok = 1;
  if (manifest == nullptr) {
    ok = refuse_episode(why, EPISODE_MANIFEST, "the episode has no episode.ini at its top");
  } else if (!parse_episode_manifest(manifest->data, manifest->size, &out->manifest, why)) {
    ok = 0;
  } else if (find_episode_file(out->files, out->manifest.start) == nullptr) {
    char reason[160];
    join(reason, sizeof reason, "the start level ", out->manifest.start, " is not in the episode");
    ok = refuse_episode(why, out->manifest.start, reason);
  }
  // Frees the files read so far, so a refused episode leaves its caller no block to release.
  if (!ok) release_episode_files(&out->files);
  return ok;
}

uint32_t episode_levels_word(const EpisodeFiles& files) {
  // The level files in name order, found one after the other (an episode holds a handful).
  uLong crc = crc32(0L, Z_NULL, 0);
  // Each pass picks the smallest name greater than last, which sorts without a second table. With
  // b.dat and a.dat, the first pass takes a.dat, the second skips it and takes b.dat, and the
  // third finds nothing and ends the loop.
  const char* last = nullptr;
  for (;;) {
    const PlatformMountedFile* next = nullptr;
    for (uint32_t i = 0; i < files.count; ++i) {
      const PlatformMountedFile& f = files.files[i];
      if (!ends_with_dat(f.name) || (last != nullptr && std::strcmp(f.name, last) <= 0)) continue;
      if (next == nullptr || std::strcmp(f.name, next->name) < 0) next = &f;
    }
    if (next == nullptr) break;
    // The + 1 takes in the name's terminating zero, which marks where the name ends and the
    // level's bytes begin.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(next->name),
                static_cast<uInt>(std::strlen(next->name) + 1));
    crc = crc32(crc, next->data, next->size);
    last = next->name;
  }
  return static_cast<uint32_t>(crc);
}

void mount_episode(const Episode& e) {
  episode = EpisodeState{};
  episode.mounted = 1;
  std::memcpy(episode.name, e.manifest.name, sizeof episode.name);
  std::memcpy(episode.version, e.manifest.version, sizeof episode.version);
  episode.levels = episode_levels_word(e.files);
  // Name and version are copied, but the manifest is only pointed to, which is one reason why e
  // has to outlive the mount.
  episode.manifest = &e.manifest;
  platform_mount_assets(e.files.files, e.files.count);
}

// Frees nothing: the Episode still belongs to whoever opened it, and may be released once this has
// returned.
void unmount_episode() {
  platform_mount_assets(nullptr, 0);
  episode = EpisodeState{};
}

// Level names are compared byte for byte, letter case included, and the first match wins. The
// result belongs to the mounted manifest, so it should not be kept past unmount_episode.
const char* episode_level_music(const char* level) {
  const EpisodeManifest* m = episode.mounted != 0 ? episode.manifest : nullptr;
  if (m == nullptr || level == nullptr) return nullptr;
  for (uint32_t i = 0; i < m->music_count; ++i) {
    if (std::strcmp(m->music[i].level, level) == 0) return m->music[i].file;
  }
  return nullptr;
}

// Looks only for something that exists; whether it is a usable episode is for open_episode to find
// out.
int locate_episode(const char* value, char* out, uint32_t size) {
  if (value == nullptr || value[0] == 0) return 0;
  if (exists(value)) return absolute(value, out, size);
  if (!is_bare_name(value)) return 0;
  char folders[2][PLATFORM_DIR_SIZE];
  const uint32_t count = episode_folders(folders);
  char path[PLATFORM_DIR_SIZE];
  for (uint32_t i = 0; i < count; ++i) {
    // In each folder the archive is tried before the plain name. The value "demo.zip" is therefore
    // looked up as demo.zip.zip first and then as demo.zip.
    const char* suffixes[] = {EPISODE_ARCHIVE_SUFFIX, ""};
    for (const char* suffix : suffixes) {
      if (join(path, sizeof path, folders[i], value, suffix) && exists(path)) {
        return absolute(path, out, size);
      }
    }
  }
  return 0;
}

namespace {

// Carries one listing through the directory callback. found and read are used again for each
// entry.
struct Listing {
  void (*each)(const InstalledEpisode&, void*);
  void* context;
  const char* folder;
  InstalledEpisode found;
  Episode read;
  char seen[EPISODE_MAX_ENTRIES / 16][EPISODE_NAME_MAX + 1];
  uint32_t seen_count = 0;
  uint32_t listed = 0;
};

Listing listing;  // large: the files table of the episode being read

int list_one(const char* entry, int32_t kind, void* context) {
  Listing& l = *static_cast<Listing*>(context);
  char name[EPISODE_NAME_MAX + 1];
  // An entry whose name is too long for the buffer is passed over and the listing goes on.
  if (!join(name, sizeof name, entry, "")) return 1;
  const size_t n = std::strlen(name);
  const size_t suffix = std::strlen(EPISODE_ARCHIVE_SUFFIX);
  // The suffix must match in letter case and have something before it. "demo.zip" is cut to
  // "demo", the form in which duplicates are compared.
  const int archive = n > suffix && std::strcmp(name + n - suffix, EPISODE_ARCHIVE_SUFFIX) == 0;
  if (archive) {
    name[n - suffix] = 0;
  } else if (kind != PLATFORM_ENTRY_DIRECTORY && kind != PLATFORM_ENTRY_LINK) {
    return 1;  // a file that is no episode
  }
  for (uint32_t i = 0; i < l.seen_count; ++i) {
    if (std::strcmp(l.seen[i], name) == 0) return 1;
  }
  if (l.seen_count == sizeof l.seen / sizeof l.seen[0]) return 0;
  // The name is noted before the episode is opened, so an unusable one in the user's folder still
  // hides one of the same name in the game's.
  std::memcpy(l.seen[l.seen_count++], name, sizeof name);
  l.found = InstalledEpisode{};
  std::memcpy(l.found.name, name, sizeof name);
  char path[PLATFORM_DIR_SIZE];
  if (!join(path, sizeof path, l.folder, entry) ||
      !absolute(path, l.found.path, sizeof l.found.path)) {
    return 1;
  }
  // A refused episode is still reported, with usable 0 and the refusal filled in, so that a list
  // can show why it cannot be played.
  l.found.usable = open_episode(l.found.path, &l.read, &l.found.refusal);
  if (l.found.usable) l.found.manifest = l.read.manifest;
  // The files go before the callback runs; it gets only texts. After a refusal this second release
  // does nothing, as the block is already null.
  release_episode_files(&l.read.files);
  // The next entry overwrites l.found, so the callback must copy whatever it wants to keep.
  l.each(l.found, l.context);
  l.listed += 1;
  return 1;
}

}  // namespace

// Works in the one static listing, so the callback must not start another listing.
uint32_t list_installed_episodes(void (*each)(const InstalledEpisode& found, void* context),
                                 void* context) {
  listing.each = each;
  listing.context = context;
  listing.seen_count = 0;
  listing.listed = 0;
  char folders[2][PLATFORM_DIR_SIZE];
  const uint32_t count = episode_folders(folders);
  for (uint32_t i = 0; i < count; ++i) {
    char folder[PLATFORM_DIR_SIZE];
    if (folders[i][0] == 0 || !absolute(folders[i], folder, sizeof folder)) continue;
    // folder lives only for this turn of the loop, which is long enough for the call below.
    // list_one appends entry names directly to it, so it has to end in a separator.
    listing.folder = folder;
    // The result is not looked at: an episodes folder that cannot be listed adds nothing, and the
    // next one is still tried.
    platform_list_directory(folder, list_one, &listing);
  }
  return listing.listed;
}
