// The murov-texpack commands: build a texture pack from PNG images (the engine's own
// procedural textures in every slot not given), unpack one into PNG images, and check one
// with the engine's own pack checks. Callable in-process, so tests run the real commands.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Runs murov-texpack with args (without the program name), results to out and messages to
// err. Returns the exit code: 0 on success, 1 on any failure.
int run_texpack_tool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reads a pack file and runs the engine's pack checks on it: "" when it passes, with the
// whole file in bytes (the texels from byte 8 on) and its slot count; else the verdict,
// naming the file and the first failing check.
std::string read_texture_pack(const std::string& name, std::vector<uint8_t>& bytes,
                              uint32_t& count);

// The pack file of all sixteen slots (16 x 16384 texels, slot after slot).
std::string encode_texture_pack(const uint32_t* texels);
