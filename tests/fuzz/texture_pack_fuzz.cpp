// load_texture_pack on arbitrary file bytes. The bank starts from the procedural set
// each time; afterwards it is either untouched or exactly the pack's slots over the
// procedural set, the portal texture always procedural. Whether the file is a pack is
// decided here from the format (magic "MVTX", version 1, 1..16 slots, the exact size).
#include <cstring>
#include <filesystem>
#include <vector>

#include "assets/texture_bank.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t SLOT_BYTES = TEXTURE_TEXELS * 4;

std::vector<uint32_t> procedural_slots;
std::vector<uint32_t> procedural_portal;

uint32_t u16_at(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }

// The number of slots the bytes carry as a pack, or 0 when they are no pack.
uint32_t pack_slots(const uint8_t* data, size_t size) {
  if (size < 8 || std::memcmp(data, "MVTX", 4) != 0 || u16_at(data + 4) != 1) return 0;
  const uint32_t count = u16_at(data + 6);
  if (count < 1 || count > 16 || size != 8 + count * SLOT_BYTES) return 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_scratch_dir();
  std::filesystem::create_directories("assets/textures");
  build_textures();
  procedural_slots.assign(&texture_bank.slots[0][0],
                          &texture_bank.slots[0][0] + 16 * TEXTURE_TEXELS);
  procedural_portal.assign(texture_bank.portal, texture_bank.portal + TEXTURE_TEXELS);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memcpy(texture_bank.slots, procedural_slots.data(), sizeof texture_bank.slots);
  texture_bank_changed();
  fuzz_write_file("assets/textures/texturepack.bin", data, size);
  const int installed = load_texture_pack();

  const uint32_t count = pack_slots(data, size);
  FUZZ_CHECK(installed == (count > 0 ? 1 : 0), "a pack is installed exactly when it is one");
  // Texels are little-endian words, so on this host the file's bytes are the texels.
  const uint8_t* bank = reinterpret_cast<const uint8_t*>(texture_bank.slots);
  FUZZ_CHECK(std::memcmp(bank, data + 8, count * SLOT_BYTES) == 0 || count == 0,
             "the pack's slots hold its texels");
  FUZZ_CHECK(
      std::memcmp(bank + count * SLOT_BYTES,
                  reinterpret_cast<const uint8_t*>(procedural_slots.data()) + count * SLOT_BYTES,
                  (16 - count) * SLOT_BYTES) == 0,
      "every other slot stays procedural");
  FUZZ_CHECK(std::memcmp(texture_bank.portal, procedural_portal.data(), SLOT_BYTES) == 0,
             "the portal texture stays procedural");
  return 0;
}
