// The murov-level commands: build a level file from text, dump one as text, check one
// with the loader's own checks. Callable in-process, so tests run the real commands.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Runs murov-level with args (without the program name), results to out and messages to
// err. Returns the exit code: 0 on success, 1 on any failure.
int run_level_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The loader's verdict on level bytes with the header spawn as start: "" when every
// check passes, else the first failing check in words.
std::string loader_refusal(const std::vector<uint8_t>& bytes);
