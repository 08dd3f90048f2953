// Whole-file reads and safe writes for the command-line tools, and the front of their
// command line (host code: the heap and std streams are fine here).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

// Reads a file into bytes, all of it when it has at most max_size bytes, else only the
// first max_size + 1; real_size is its whole size. False with a message when it cannot be
// read.
bool read_file_bytes(const std::string& path, size_t max_size, std::vector<uint8_t>& bytes,
                     uint64_t& real_size, std::string& error);

// Writes bytes to path through a neighbouring temporary file, so a failed write leaves no
// half file behind and an existing one untouched. Creates missing parent directories.
bool write_file_bytes(const std::string& path, const std::string& bytes, std::string& error);

// What `TOOL --version` prints: the tool's name and the project's version, as the game's
// `murov --version` does, with the line's end.
std::string tool_version_line(const char* tool);

// The front of a tool's command line `TOOL COMMAND ...`: no arguments print usage on err
// (exit code 1), help, --help or -h print it on out (0), --version the version line (0),
// and a command not among commands
// is named on err with the usage (1). Returns that exit code, or -1 when args[0] is one of
// commands.
int tool_command_front(const char* tool, const char* usage, const std::vector<std::string>& args,
                       std::initializer_list<const char*> commands, std::ostream& out,
                       std::ostream& err);
