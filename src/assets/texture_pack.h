// The texture pack file: its layout and the checks a pack must pass before any of its
// texels are installed. The engine's loader and the texture pack tool run the same checks,
// so a pack the tool accepts is a pack the game installs.
#pragma once

#include <cstdint>

#include "assets/texture_bank.h"

constexpr uint8_t TEXTURE_PACK_MAGIC[4] = {'M', 'V', 'T', 'X'};
constexpr uint32_t TEXTURE_PACK_VERSION = 1;
constexpr uint32_t TEXTURE_PACK_HEADER_BYTES = 8;  // magic, version u16, count u16
constexpr uint32_t TEXTURE_PACK_SLOT_BYTES = TEXTURE_TEXELS * 4;

// The checks in the order they are made; the first that fails decides.
enum TexturePackCheck : uint32_t {
  TEXTURE_PACK_OK = 0,
  TEXTURE_PACK_CHECK_MAGIC,    // the first 4 bytes must arrive and be "MVTX"
  TEXTURE_PACK_CHECK_VERSION,  // the next 2 must arrive and hold 1
  TEXTURE_PACK_CHECK_COUNT,    // the next 2 must arrive and hold 1..16
  TEXTURE_PACK_CHECK_SIZE,     // the file must be exactly count * 65536 + 8 bytes
  TEXTURE_PACK_CHECK_TEXELS,   // every texel byte must arrive
};

struct TexturePackCheckResult {
  TexturePackCheck check = TEXTURE_PACK_OK;
  uint32_t value = 0;      // the offending value: the magic's 4 bytes as a little-endian
                           // word, the version, the count or the file size
  uint32_t truncated = 0;  // 1: the file ended before the checked field (value is 0)
  uint32_t count = 0;      // the slot count once the count check has passed
};

struct TexturePackLoad {
  int32_t present = 0;            // a file was there to be read
  TexturePackCheckResult result;  // TEXTURE_PACK_CHECK_TEXELS when the slots fell short
};

// Checks a pack's header: `header` holds the first `header_bytes` bytes of the file (only
// the first 8 are looked at) and `file_size` is the whole file's size (0xFFFFFFFF when it
// cannot be had). Returns 1 when the header and size checks pass; *result names the
// first failing check, or gives the slot count.
int check_texture_pack_header(const uint8_t* header, uint32_t header_bytes, uint32_t file_size,
                              TexturePackCheckResult* result);

// The bytes of a pack of all TEXTURE_SLOTS slots, as the loader reads it: the header, then
// every slot's texels in order as little-endian words. texels holds TEXTURE_SLOTS *
// TEXTURE_TEXELS of them, out TEXTURE_PACK_FULL_BYTES bytes.
constexpr uint32_t TEXTURE_PACK_FULL_BYTES =
    TEXTURE_PACK_HEADER_BYTES + TEXTURE_SLOTS * TEXTURE_PACK_SLOT_BYTES;
void encode_texture_pack(const uint32_t* texels, uint8_t* out);

// One line that says what a check requires, e.g. "the count must be 1..16".
const char* texture_pack_check_text(TexturePackCheck check);
