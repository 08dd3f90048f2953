// The level text format of murov-level (described in docs/level-format.md): parsing a
// source into a LevelData, writing a LevelData as a source, and finding the source line
// behind a failed loader check.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "murov_level/level_data.h"

// The source line (from 1; 0 for none) of every statement a level came from.
struct LevelSourceLines {
  std::map<std::string, int> keys;  // header and light settings, by statement word
  std::array<int, MAP_CELLS> tiles = {};
  std::array<int, MAP_CELLS> lightmap = {};
  std::vector<int> entities, portals, texts, events, lights;
};

struct LevelSource {
  LevelData level;
  bool allow_invalid = false;  // the `allow_invalid` statement
  LevelSourceLines lines;
};

// Parses a level source. version_override (0 for none) replaces the source's `version`
// statement; without either the version is 5. On failure returns false with error as
// "FILE:LINE: what is wrong" (or "FILE: what" when no line is to blame).
bool parse_level_text(const std::string& text, const std::string& file_name,
                      uint32_t version_override, LevelSource& source, std::string& error);

// The level as a source that parses back to the same bytes. A non-empty refusal (the
// loader's verdict on the level) is written as a comment with an `allow_invalid`
// statement, so that the source still builds.
std::string write_level_text(const LevelData& level, const std::string& refusal);

// The line of the statement that a failed check points at; 0 when there is none.
int source_line_of(const LevelSourceLines& lines, const LevelCheckResult& result);
