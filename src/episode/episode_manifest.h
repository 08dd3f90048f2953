// episode.ini, the manifest every episode holds at its top: UTF-8 text of key=value lines,
// '#' comment lines and blank lines. name, author, version and start (the start level's
// file name) are required; name_en, description and the music of each level
// (music.LEVEL.dat=music/FILE.ogg) are optional. Keys the game does not know are passed
// over, so later additions to the format do not refuse older games' episodes.
#pragma once

#include <cstdint>

#include "episode/episode_files.h"

constexpr const char* EPISODE_MANIFEST = "episode.ini";
constexpr uint32_t EPISODE_MANIFEST_MAX_BYTES = 64 * 1024;
constexpr uint32_t EPISODE_TEXT_SIZE = 128;          // name, name_en, author: 127 bytes
constexpr uint32_t EPISODE_VERSION_SIZE = 32;        // 31 bytes
constexpr uint32_t EPISODE_LEVEL_NAME_SIZE = 32;     // a level file name, as portals hold it
constexpr uint32_t EPISODE_DESCRIPTION_SIZE = 1024;  // 1023 bytes
constexpr uint32_t EPISODE_MAX_MUSIC = 64;

struct EpisodeMusic {
  char level[EPISODE_LEVEL_NAME_SIZE] = {};
  char file[EPISODE_NAME_MAX + 1] = {};
};

struct EpisodeManifest {
  char name[EPISODE_TEXT_SIZE] = {};
  char name_en[EPISODE_TEXT_SIZE] = {};
  char author[EPISODE_TEXT_SIZE] = {};
  char version[EPISODE_VERSION_SIZE] = {};
  char start[EPISODE_LEVEL_NAME_SIZE] = {};
  char description[EPISODE_DESCRIPTION_SIZE] = {};
  EpisodeMusic music[EPISODE_MAX_MUSIC] = {};
  uint32_t music_count = 0;
};

// Parses a manifest's bytes into out. Returns 1, or 0 with why naming episode.ini and
// the line and fault ("line 4: author is given twice"). Whether start and the music's
// levels are level file names is the level loader's rule, checked where it is known.
int parse_episode_manifest(const uint8_t* text, uint32_t size, EpisodeManifest* out,
                           EpisodeRefusal* why);
