// An episode as the game plays it: its files and manifest read and checked, then mounted in
// place of the assets folder, so the start level, the portals' destinations, the texture
// pack, the scenes' sounds and the music all come from it and from nothing else (only the
// game's own effects, which belong to the game and not to any episode, come from the
// game's assets where the episode does not replace them: sound/game_sound.h). Installed
// episodes are found by name in the user's data directory and in the game's own.
#pragma once

#include <cstdint>

#include "episode/episode_files.h"
#include "episode/episode_manifest.h"

constexpr const char* EPISODE_FOLDER = "episodes";  // in a data directory
constexpr const char* EPISODE_ARCHIVE_SUFFIX = ".zip";

struct Episode {
  EpisodeFiles files;
  EpisodeManifest manifest;
};

// Reads the episode at path (a host path to a folder or a zip file): every file, then
// episode.ini, which must be there and parse, then the start level it names, which must be
// there too. Returns 1, or 0 with why naming the file and the reason.
int open_episode(const char* path, Episode* out, EpisodeRefusal* why);

// A word over the episode's level files (every file ending in ".dat", any letter case, by
// name in byte order: its name and its bytes, CRC-32): two versions whose levels are the
// same have the same word.
uint32_t episode_levels_word(const EpisodeFiles& files);

// What the game plays: an episode's name, version and levels word while one is mounted,
// for save games, and its manifest, for the music of its levels; all empty for the bare
// engine.
struct EpisodeState {
  int32_t mounted = 0;
  char name[EPISODE_TEXT_SIZE] = {};
  char version[EPISODE_VERSION_SIZE] = {};
  uint32_t levels = 0;
  const EpisodeManifest* manifest = nullptr;
};

extern EpisodeState episode;

// The episode --episode read, which the mount serves while the game runs.
extern Episode played_episode;

// Mounts e in place of the assets folder and makes it the game's episode. e must stay as
// it is while mounted.
void mount_episode(const Episode& e);

// The assets folder read from the disk again, and no episode.
void unmount_episode();

// The file the mounted episode's manifest names as the music of the level file name level
// (music.LEVEL.dat=music/FILE.ogg gives "music/FILE.ogg"), or nullptr: no episode is
// mounted, or its manifest names no music for that level.
const char* episode_level_music(const char* level);

// Where the episode named value lies, as a host path into out: value itself when a file or
// folder is there (relative to the current directory); else, when value is a bare name,
// the installed episode of that name, NAME.zip or the folder NAME in episodes/ of the
// user's data directory, then of the game's data directory (the current directory for a
// build tree). Returns 0 when there is none.
int locate_episode(const char* value, char* out, uint32_t size);

// An installed episode as a list of them shows it.
struct InstalledEpisode {
  char path[PLATFORM_DIR_SIZE] = {};
  char name[EPISODE_NAME_MAX + 1] = {};  // what --episode takes: the file's name without .zip
  int32_t usable = 0;                    // 1: manifest holds its texts; 0: refusal says why
  EpisodeManifest manifest;
  EpisodeRefusal refusal;
};

// Calls each for every episode in episodes/ of the user's data directory, then of the
// game's (a name met before is passed over), each one read whole and checked as
// open_episode checks it. Returns the number listed.
uint32_t list_installed_episodes(void (*each)(const InstalledEpisode& found, void* context),
                                 void* context);
