// The texture pack: a file of up to sixteen slots of texels that replaces a prefix of
// the procedural slots, installed only after the whole file has been checked.
#include "assets/texture_pack.h"

#include <bit>
#include <cstring>

#include "platform/platform.h"

// Pack texels are little-endian words, read straight into the staging area.
static_assert(std::endian::native == std::endian::little);

namespace {

// Returns 0 so that a check can refuse in one return statement; count keeps the 0 that
// check_texture_pack_header gave it.
int fail(TexturePackCheckResult* result, TexturePackCheck check, uint32_t value) {
  result->check = check;
  result->value = value;
  return 0;
}

int fail_short(TexturePackCheckResult* result, TexturePackCheck check) {
  result->truncated = 1;
  return fail(result, check, 0);
}

// Low byte first, so the bytes 01 00 read as 1 and 00 01 as 256.
uint32_t word16(const uint8_t* at) { return static_cast<uint32_t>(at[0] | at[1] << 8); }

}  // namespace

// Clears *result, then takes the fields in file order, testing before each read that its bytes
// arrived. A 5-byte file with the right magic is therefore refused at the version, with truncated
// set, and header[5] is not read.
int check_texture_pack_header(const uint8_t* header, uint32_t header_bytes, uint32_t file_size,
                              TexturePackCheckResult* result) {
  *result = TexturePackCheckResult{};
  if (header_bytes < 4) return fail_short(result, TEXTURE_PACK_CHECK_MAGIC);
  if (std::memcmp(header, TEXTURE_PACK_MAGIC, 4) != 0) {
    return fail(result, TEXTURE_PACK_CHECK_MAGIC, word16(header) | word16(header + 2) << 16);
  }
  if (header_bytes < 6) return fail_short(result, TEXTURE_PACK_CHECK_VERSION);
  if (word16(header + 4) != TEXTURE_PACK_VERSION) {
    return fail(result, TEXTURE_PACK_CHECK_VERSION, word16(header + 4));
  }
  if (header_bytes < 8) return fail_short(result, TEXTURE_PACK_CHECK_COUNT);
  const uint32_t count = word16(header + 6);
  // The range is settled before count is multiplied below, which bounds the product: 16 slots need
  // 1,048,584 bytes, far from wrapping 32 bits.
  if (count < 1 || count > TEXTURE_SLOTS) return fail(result, TEXTURE_PACK_CHECK_COUNT, count);
  // Equality also refuses trailing bytes: count 2 needs exactly 131,080. An unknown size of
  // 0xFFFFFFFF matches no count and is refused here too.
  if (file_size != count * TEXTURE_PACK_SLOT_BYTES + TEXTURE_PACK_HEADER_BYTES) {
    return fail(result, TEXTURE_PACK_CHECK_SIZE, file_size);
  }
  result->count = count;
  return 1;
}

// The numbers in these texts are written out by hand, so they have to be changed together with the
// constants they describe.
const char* texture_pack_check_text(TexturePackCheck check) {
  switch (check) {
    case TEXTURE_PACK_OK:
      return "ok";
    case TEXTURE_PACK_CHECK_MAGIC:
      return "the file must begin with the 4 bytes MVTX";
    case TEXTURE_PACK_CHECK_VERSION:
      return "the version (a 16-bit word after the magic) must be 1";
    case TEXTURE_PACK_CHECK_COUNT:
      return "the slot count (a 16-bit word after the version) must be 1..16";
    case TEXTURE_PACK_CHECK_SIZE:
      return "the file size must be exactly count * 65536 + 8 bytes";
    case TEXTURE_PACK_CHECK_TEXELS:
      return "every texel byte must be readable";
  }
  return "unknown check";
}

int load_texture_pack(TexturePackLoad* outcome) {
  TexturePackLoad local;
  // With a local to write to, the code below can fill in the outcome without testing for null
  // again.
  if (outcome == nullptr) outcome = &local;
  *outcome = TexturePackLoad{};
  const int32_t file = platform_file_open_read(TEXTURE_PACK_PATH);
  if (file == PLATFORM_NO_FILE) return 0;
  outcome->present = 1;
  uint8_t header[TEXTURE_PACK_HEADER_BYTES];
  uint32_t got = 0;
  // A failed read counts as no bytes at all, so it is reported as a truncated magic.
  if (!platform_file_read(file, header, sizeof header, &got)) got = 0;
  TexturePackCheckResult& result = outcome->result;
  int ok = check_texture_pack_header(header, got, platform_file_size(file), &result);
  if (ok) {
    // Staging first, so a failed read leaves every slot as the procedural build left it.
    const uint32_t bytes = result.count * TEXTURE_PACK_SLOT_BYTES;
    // This read carries on behind the 8 header bytes. Success alone is not enough: got must equal
    // bytes, or a shorter read would install stale staging texels.
    ok = platform_file_read(file, texture_bank.staging, bytes, &got) && got == bytes;
    if (!ok) result.check = TEXTURE_PACK_CHECK_TEXELS;
  }
  platform_file_close(file);
  if (!ok) return 0;
  // Both arrays have the same slot layout, so one copy replaces a prefix: count 3 overwrites slots
  // 0..2 and leaves 3..15 as they were.
  std::memcpy(texture_bank.slots, texture_bank.staging, result.count * TEXTURE_PACK_SLOT_BYTES);
  texture_bank_changed();
  return 1;
}

void encode_texture_pack(const uint32_t* texels, uint8_t* out) {
  std::memcpy(out, TEXTURE_PACK_MAGIC, 4);
  const uint32_t words[2] = {TEXTURE_PACK_VERSION, TEXTURE_SLOTS};
  for (int32_t i = 0; i < 2; ++i) {
    // The version lands in bytes 4 and 5, the slot count in bytes 6 and 7, each low byte first as
    // word16 reads them.
    out[4 + 2 * i] = static_cast<uint8_t>(words[i]);
    out[5 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
  }
  uint8_t* p = out + TEXTURE_PACK_HEADER_BYTES;
  for (int32_t i = 0; i < TEXTURE_SLOTS * TEXTURE_TEXELS; ++i, p += 4) {
    // Shifting fixes the byte order whatever the host's is: texel 0x00852215 becomes 15 22 85 00.
    for (int32_t b = 0; b < 4; ++b) p[b] = static_cast<uint8_t>(texels[i] >> (8 * b));
  }
}
