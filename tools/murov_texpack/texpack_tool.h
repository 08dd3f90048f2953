// The murov-texpack commands: build a texture pack from PNG images (the engine's own
// procedural textures in every slot not given), unpack one into PNG images, and check one
// with the engine's own pack checks. Callable in-process, so tests run the real commands.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs murov-texpack with args (without the program name), results to out and messages to
// err. Returns the exit code: 0 on success, 1 on any failure.
int run_texpack_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
