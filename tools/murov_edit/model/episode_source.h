// A level opened from an episode's zip file: the episode read whole as the game reads it,
// one of its levels taken into the editor, read only. Saving is refused; the changes leave
// as a new version of the episode through export_episode, which takes every other file
// from the episode itself.
#pragma once

#include <string>

#include "episode/episode_manifest.h"
#include "murov_level/episode_tool.h"

struct EpisodeSource {
  std::string archive;  // the zip file it was read from
  std::string level;    // the level being edited, a file of the episode ("map.dat")
  EpisodeDraft files;
  EpisodeManifest manifest;
  std::string manifest_text;
};

// 1 when path names an episode's zip file rather than a level (".zip", any letter case).
bool is_episode_archive(const std::string& path);

// The version after version: its last number one up ("1.2" gives "1.3", "2" gives "3"),
// or ".1" added when it ends in no number.
std::string next_episode_version(const std::string& version);

// Why a level of an episode is not saved, and what to do instead.
std::string episode_read_only_text(const EpisodeSource& source);
