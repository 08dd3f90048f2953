// Reading and writing the editor's level: a text source (docs/level-format.md) with the
// comments that belong to its things, or a level file written by murov-level's encoder.
#pragma once

#include <string>

#include "murov_edit/model/edit_level.h"

// Parses a source with murov-level's parser and keeps its comments: the lines before the
// first statement, the comment lines above each statement (blank lines between them
// dropped), the comment after a statement or a map row, and the lines after the last
// statement. error is "FILE:LINE: what" as murov-level build reports it.
bool read_level_source(const std::string& text, const std::string& file_name, EditLevel& out,
                       std::string& error);

// The level as a source in the editor's layout: the header, the map, the entities, the
// portals, the scene, the light settings, the lights and the Lightmap statements, each
// with its comments (or none with with_comments false). Parses back to the same bytes.
std::string write_level_source(const EditLevel& level, bool with_comments = true);

// A level file's bytes as an editor level: the map rows numbered in comments and the
// Lightmap as murov-level dump writes it. error as murov-level dump's.
bool read_level_bytes(const std::vector<uint8_t>& bytes, EditLevel& out, std::string& error);

// True when path names a level file (".dat", any letter case) rather than a source.
bool is_level_file_name(const std::string& path);

// Reads a source or a level file, chosen by the name. error names the file.
bool open_level(const std::string& path, EditLevel& out, std::string& error);

// The loader's verdict on the level with the header spawn as start: "" when every check
// passes, else the first failing check in murov-level check's words.
std::string loader_verdict(const EditLevel& level);

// Writes the level to path through a temporary file renamed over it when complete: a
// level file by murov-level's encoder, refused (nothing written, the verdict in error)
// when the loader would refuse it; a source in the editor's layout, refused likewise
// unless allow_invalid is set or the level has the statement, in which case it is written
// with an `allow_invalid` statement.
bool save_level(const std::string& path, const EditLevel& level, bool allow_invalid,
                std::string& error);
