// Writes the engine's state blocks as a fresh process holds them, before anything ran:
// for each block its name, a NUL, its size as four little-endian bytes and its bytes. The
// reset test compares a reset engine with this file. With --names it prints the blocks'
// names, one a line, for the check that every global of the engine is in the table.
#include <cstdio>
#include <cstring>

#include "shell/engine_state.h"

int main(int argc, char** argv) {
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
    for (uint32_t i = 0; i < count; ++i) std::puts(blocks[i].name);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: engine_state_fresh OUT\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    const StateBlock& b = blocks[i];
    std::fputs(b.name, out);
    std::fputc(0, out);
    for (int shift = 0; shift < 32; shift += 8)
      std::fputc(static_cast<int>(b.size >> shift) & 0xFF, out);
    std::fwrite(b.data, 1, b.size, out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
