// The zip reader: libzip over the archive's bytes in memory, with its consistency checks on.
// Every entry is listed and checked first (names, links, encryption, methods, sizes as the
// headers give them); only then is the block taken and each entry inflated into it, where
// an entry that yields more or fewer bytes than its header said refuses the episode.
#include <zip.h>

#include <cstdio>
#include <cstring>

#include "episode/episode_files.h"

namespace {

constexpr uint32_t UNIX_FILE_TYPE = 0170000;
constexpr uint32_t UNIX_LINK = 0120000;

// libzip's words for an error, after ours.
int refuse_zip(EpisodeRefusal* why, const char* file, const char* reason, zip_error_t* error) {
  char text[256];
  std::snprintf(text, sizeof text, "%s (%s)", reason, zip_error_strerror(error));
  return refuse_episode(why, file, text);
}

// A directory entry's name ends with '/'; the rest are files.
int is_directory_name(const char* name) {
  const size_t n = std::strlen(name);
  return n > 0 && name[n - 1] == '/';
}

// Checks entry i as listed. Sets *directory and adds its size to *total.
int check_listed(zip_t* zip, zip_uint64_t i, uint64_t* total, uint64_t* names_bytes, int* directory,
                 EpisodeRefusal* why) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, i, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
    return refuse_zip(why, "", "an entry cannot be read", zip_get_error(zip));
  }
  char name[EPISODE_NAME_MAX + 2];
  if (std::strlen(st.name) > EPISODE_NAME_MAX) {
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(EPISODE_NAME_MAX), st.name);
    return refuse_episode(why, name, "a name longer than 255 bytes");
  }
  std::snprintf(name, sizeof name, "%s", st.name);
  *directory = is_directory_name(name);
  if (*directory) name[std::strlen(name) - 1] = 0;
  const char* problem = episode_name_problem(name);
  if (problem != nullptr) return refuse_episode(why, st.name, problem);
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, i, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX && ((attributes >> 16) & UNIX_FILE_TYPE) == UNIX_LINK) {
    return refuse_episode(why, name, "a link (an episode holds files and folders only)");
  }
  if ((st.valid & ZIP_STAT_SIZE) == 0 || (st.valid & ZIP_STAT_COMP_METHOD) == 0) {
    return refuse_episode(why, name, "its header gives no size or method");
  }
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
    return refuse_episode(why, name, "it is encrypted");
  }
  // Stored and deflated only, on every host alike (Debian's libzip reads more methods than
  // the Windows build's).
  if (!*directory && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
    return refuse_episode(why, name, "it is packed with a method other than stored or deflated");
  }
  if (*directory && st.size != 0) return refuse_episode(why, name, "a folder entry with data");
  if (!check_episode_entry(name, st.size, static_cast<uint32_t>(i + 1), total, why)) return 0;
  if (!*directory) *names_bytes += std::strlen(name) + 1;
  return 1;
}

// Inflates entry i into at; exactly size bytes must come, and then the end.
int read_entry(zip_t* zip, zip_uint64_t i, const char* name, uint8_t* at, uint32_t size,
               EpisodeRefusal* why) {
  zip_file_t* file = zip_fopen_index(zip, i, 0);
  if (file == nullptr) return refuse_zip(why, name, "its data cannot be read", zip_get_error(zip));
  uint32_t got = 0;
  int ok = 1;
  while (ok && got < size) {
    const zip_int64_t n = zip_fread(file, at + got, size - got);
    if (n < 0) {
      ok = refuse_zip(why, name, "its data is damaged", zip_file_get_error(file));
    } else if (n == 0) {
      break;
    } else {
      got += static_cast<uint32_t>(n);
    }
  }
  uint8_t more = 0;
  if (ok && got == size) {
    const zip_int64_t n = zip_fread(file, &more, 1);
    if (n < 0) {
      zip_error_t* error = zip_file_get_error(file);
      ok = zip_error_code_zip(error) == ZIP_ER_INCONS
               ? refuse_zip(why, name, "its real size is not the size its header gives", error)
               : refuse_zip(why, name, "its data is damaged", error);
    } else if (n > 0) {
      ok = refuse_episode(why, name, "its real size is larger than the size its header gives");
    }
  } else if (ok) {
    ok = refuse_episode(why, name, "its real size is smaller than the size its header gives");
  }
  zip_fclose(file);
  return ok;
}

}  // namespace

namespace {

// Lists, checks and reads every entry of an opened archive into out.
int read_archive(zip_t* zip, const char* archive, EpisodeFiles* out, EpisodeRefusal* why) {
  const zip_int64_t entries = zip_get_num_entries(zip, 0);
  if (entries < 0 || static_cast<uint64_t>(entries) > EPISODE_MAX_ENTRIES) {
    return refuse_episode(why, archive, "more than 4,096 files and folders in the episode");
  }
  uint64_t total = 0;
  uint64_t names_bytes = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(entries); ++i) {
    int directory = 0;
    if (!check_listed(zip, i, &total, &names_bytes, &directory, why)) return 0;
  }
  if (!take_episode_block(out, names_bytes, total)) {
    return refuse_episode(why, archive, "there is not enough memory for it");
  }
  uint8_t* names_at = out->block;
  uint8_t* data_at = out->block + names_bytes;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(entries); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(zip, i, 0, &st);
    if (is_directory_name(st.name)) continue;
    PlatformMountedFile& f = out->files[out->count++];
    const size_t n = std::strlen(st.name) + 1;
    std::memcpy(names_at, st.name, n);
    f.name = reinterpret_cast<const char*>(names_at);
    names_at += n;
    f.data = data_at;
    f.size = static_cast<uint32_t>(st.size);
    if (!read_entry(zip, i, f.name, data_at, f.size, why)) return 0;
    data_at += f.size;
  }
  return check_episode_names_unique(*out, why);
}

}  // namespace

int read_episode_zip(const uint8_t* bytes, uint32_t size, const char* archive, EpisodeFiles* out,
                     EpisodeRefusal* why) {
  release_episode_files(out);
  if (size > EPISODE_MAX_ZIP_BYTES) {
    return refuse_episode(why, archive, "the zip file is larger than 72 MB");
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_t* zip = nullptr;
  zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &error);
  if (source != nullptr) zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  int ok = 0;
  if (zip == nullptr) {
    refuse_zip(why, archive,
               zip_error_code_zip(&error) == ZIP_ER_EXISTS
                   ? "it holds two entries of one name"
                   : "it is not a zip file that can be read",
               &error);
    if (source != nullptr) zip_source_free(source);  // still ours when the open failed
  } else {
    ok = read_archive(zip, archive, out, why);
    zip_discard(zip);  // and the source with it
  }
  zip_error_fini(&error);
  if (!ok) release_episode_files(out);
  return ok;
}
