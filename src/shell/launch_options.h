// Launch settings: the project file and the command line choose the start level, the
// weapon mode and the HUD mode before anything else is prepared.
#pragma once

#include <cstdint>

// The project file, read from the current directory.
constexpr const char* PROJECT_FILE = "project.murovproj";
// An argument starting with this asks for the editor preview instead of a level.
constexpr char PREVIEW_PREFIX[] = "--preview:";
constexpr uint32_t PREVIEW_PREFIX_LENGTH = sizeof PREVIEW_PREFIX - 1;

// 1 if word occurs in text, ASCII letters compared without regard to case; 0 for a null
// or empty text. An empty word is found in every non-empty text.
int contains_text(const char* text, const char* word);

// Applies the weapon mode keys of the project file's first 1023 bytes; a missing or
// empty file changes nothing.
void read_project_file();

// Takes the first argument of the process command line as world.level_path, then
// applies the keyword options found anywhere in the game's line (run_options.game_line:
// the command line without the run options and their values; the whole command line when
// no run options were parsed).
void parse_command_line();

// The same on a given command line (program path first), for tests and tools: the level
// path comes from line, the keywords from keyword_line (line when it is null).
void parse_command_line_text(const char* line, const char* keyword_line = nullptr);
