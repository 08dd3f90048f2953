// Episodes for authors: checking one with every check the game makes (the loader's on every
// level, every portal followed to its arrival, every scene sound, the pack, the music),
// gathering one from a folder (the start level, what its portals reach, the pack, the
// sounds and the music they use), and writing it as a zip file. murov-level's check-episode
// and pack-episode and the editor's export_episode all come here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "episode/episode_files.h"

// Every problem of the episode whose files are given, one "FILE: what is wrong" each; none
// when the game plays it. The files are mounted as the game mounts them while the checks
// run (the tools mount nothing else), and unmounted after.
std::vector<std::string> check_episode_files(const EpisodeFiles& files);

// An episode being made: its files by name, episode.ini among them.
using EpisodeDraft = std::map<std::string, std::vector<uint8_t>>;

// Finds a file of the episode being made by its name in the episode ("level2.dat",
// "sounds/hum.wav", "textures/texturepack.bin"): true with its bytes, false when there is
// none. A finder that fails to read a file that is there says so in error.
using EpisodeFinder =
    std::function<bool(const std::string& name, std::vector<uint8_t>& bytes, std::string& error)>;

// Gathers an episode from manifest (episode.ini's text) and find: the start level, every
// level reachable from it through portals and scene portals, textures/texturepack.bin
// when find has it, every sound a scene of those levels plays, every track the manifest
// names, and each of those levels' music file (LEVEL.music) with the track it names. Returns false
// with error when the manifest does not parse or a file cannot be read; what is missing is left for
// check_episode_draft to name.
bool gather_episode(const std::string& manifest, const EpisodeFinder& find, EpisodeDraft& out,
                    std::string& error);

// check_episode_files on a draft.
std::vector<std::string> check_episode_draft(const EpisodeDraft& draft);

// The draft as a zip file's bytes: every file deflated, in name order, dated 1980-01-01 and
// marked as a plain file readable by all, so the same files give the same bytes.
bool write_episode_zip(const EpisodeDraft& draft, std::string& zip, std::string& error);

// Reads an episode (a folder or a zip file) as the game reads it, into a draft; false with
// error ("FILE: reason") when the game refuses it outright.
bool read_episode_draft(const std::string& path, EpisodeDraft& out, std::string& error);

// A manifest's text from its fields, in the order docs/episodes.md gives them.
std::string episode_manifest_text(const std::string& name, const std::string& author,
                                  const std::string& version, const std::string& start,
                                  const std::string& description = "");
