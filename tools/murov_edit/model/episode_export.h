// The editor's export of an episode: the level being edited as the start level (or another
// level of its folder), every level reachable through portals, the texture pack and every
// sound, music file (LEVEL.music) and track they use, gathered from the level's folder the
// way the map checker finds them (sounds and tracks also from ../sounds and ../music),
// checked with murov-level check-episode's checks, and written as one zip file only when
// they find nothing. The verb's text form:
//   export_episode OUT.zip name "NAME" start LEVEL [author "A"] [version "V"]
//                  [description "D"]
#pragma once

#include <string>

class EditSession;

struct EpisodeExport {
  std::string out;  // the zip file to write
  std::string name;
  std::string start;  // the start level's file name, "map.dat"
  std::string author = "unknown";
  std::string version = "1.0";
  std::string description;
};

// Reads the verb's line (quoted values may hold blanks; \" and \\ inside them stand for
// " and \). False with the usage in error.
bool parse_export_episode(const std::string& line, EpisodeExport& e, std::string& error);

// The line that asks for e, as the window issues it.
std::string export_episode_line(const EpisodeExport& e);

// Gathers, checks and writes the episode of e from the session's level and its folder. The
// level being edited stands for the file of its own name (NAME.dat for NAME.txt or
// NAME.dat), as it is now, saved or not. For a level opened from an episode's zip file
// every other file comes from that episode, with its manifest's name_en and music: a new
// version of it. False with error: the problems, one a line, and nothing written.
bool export_episode(const EditSession& session, const EpisodeExport& e, std::string& error);
