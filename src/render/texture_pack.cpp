// The texture pack: a file of up to sixteen slots of texels that replaces a prefix of
// the procedural slots, installed only after the whole file has been checked.
#include <bit>
#include <cstring>

#include "platform/platform.h"
#include "render/texture_bank.h"

// Pack texels are little-endian words, read straight into the staging area.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint8_t PACK_MAGIC[4] = {'M', 'V', 'T', 'X'};
constexpr uint32_t PACK_VERSION = 1;
constexpr uint32_t PACK_HEADER_BYTES = 8;
constexpr uint32_t SLOT_BYTES = TEXTURE_TEXELS * 4;

// Reads exactly n bytes; 0 when the read fails or the file ends first.
int read_exact(int32_t file, void* buffer, uint32_t n) {
  uint32_t got = 0;
  return platform_file_read(file, buffer, n, &got) && got == n;
}

// Checks the header and reads the texels into staging; returns the slot count, 0 on failure.
uint32_t read_pack(int32_t file) {
  uint8_t magic[4];
  if (!read_exact(file, magic, 4) || std::memcmp(magic, PACK_MAGIC, 4) != 0) return 0;
  uint8_t word[2];
  if (!read_exact(file, word, 2) || (word[0] | word[1] << 8) != PACK_VERSION) return 0;
  if (!read_exact(file, word, 2)) return 0;
  const uint32_t count = static_cast<uint32_t>(word[0] | word[1] << 8);
  if (count < 1 || count > TEXTURE_SLOTS) return 0;
  if (platform_file_size(file) != count * SLOT_BYTES + PACK_HEADER_BYTES) return 0;
  if (!read_exact(file, texture_bank.staging, count * SLOT_BYTES)) return 0;
  return count;
}

}  // namespace

int load_texture_pack() { return load_texture_pack_file(TEXTURE_PACK_PATH); }

int load_texture_pack_file(const char* path) {
  const int32_t file = platform_file_open_read(path);
  if (file == PLATFORM_NO_FILE) return 0;
  const uint32_t count = read_pack(file);
  platform_file_close(file);
  if (count == 0) return 0;
  std::memcpy(texture_bank.slots, texture_bank.staging, count * SLOT_BYTES);
  return 1;
}
