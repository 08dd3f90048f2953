// An episode's files: a folder or a zip file read whole into memory, every name and size
// checked before any byte is used. Nothing outside the episode is read: a name that would
// leave it (a ".." part, an absolute name, a drive letter, a backslash), a link that
// points outside the folder, a zip entry that is a link, an entry whose real size is not
// the size its header gives, more than 4,096 entries, more than 64 MB in all or 16 MB in
// one file refuse the whole episode. A zip is never unpacked to disk.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint32_t EPISODE_MAX_ENTRIES = 4096;          // files and folders
constexpr uint32_t EPISODE_MAX_BYTES = 64u << 20;       // unpacked, every file together
constexpr uint32_t EPISODE_MAX_FILE_BYTES = 16u << 20;  // one file
constexpr uint32_t EPISODE_MAX_ZIP_BYTES = 72u
                                           << 20;  // the zip file: the files and room for headers
constexpr uint32_t EPISODE_NAME_MAX = 255;         // bytes of a name inside the episode

// Why an episode cannot be used: the file inside it (or the episode's own file or folder
// name, when the fault is the archive's) and the reason in words.
struct EpisodeRefusal {
  char file[EPISODE_NAME_MAX + 1] = {};
  char reason[256] = {};
};

// Fills a refusal and returns 0, for `return refuse_episode(...)`.
int refuse_episode(EpisodeRefusal* why, const char* file, const char* reason);

// The files, each a name relative to the episode ('/' between folders) and its bytes, in
// one block taken from the heap when the episode is read (the one allocation an episode
// makes, at start-up, never during play).
struct EpisodeFiles {
  PlatformMountedFile files[EPISODE_MAX_ENTRIES] = {};
  uint32_t count = 0;
  uint8_t* block = nullptr;
};

// What is wrong with a name inside an episode, or nullptr when it may stand there.
const char* episode_name_problem(const char* name);

// Reads the episode at path (a host path to a folder or a zip file) into out, releasing
// what out held. Returns 1, or 0 with the reason in why and out empty.
int read_episode_files(const char* path, EpisodeFiles* out, EpisodeRefusal* why);

// The same for a zip file's bytes; archive names the zip in refusals.
int read_episode_zip(const uint8_t* zip, uint32_t size, const char* archive, EpisodeFiles* out,
                     EpisodeRefusal* why);

// Gives back the block and empties the table.
void release_episode_files(EpisodeFiles* files);

// The file called name, or nullptr.
const PlatformMountedFile* find_episode_file(const EpisodeFiles& files, const char* name);

// --- Shared by the two readers -------------------------------------------------------

// Takes the block for count files of names_bytes of names (NUL included) and data_bytes of
// data; 0 when the memory cannot be had.
int take_episode_block(EpisodeFiles* out, uint64_t names_bytes, uint64_t data_bytes);

// Checks one entry as it is listed: its name, its size against the limits and the running
// total (*total grows by size), the entry count. Returns 1, or 0 with why filled.
int check_episode_entry(const char* name, uint64_t size, uint32_t entries, uint64_t* total,
                        EpisodeRefusal* why);

// Two files of one name refuse the episode: which one would the game read?
int check_episode_names_unique(const EpisodeFiles& files, EpisodeRefusal* why);
