// The save loader on arbitrary files: the bytes as they come, or a real save of a running
// game with byte edits of its payload and the checksum made right again (so that many
// inputs pass the checks and reach the install). A refused file leaves the game byte for
// byte as it was, and so does one that names another episode or other levels than the
// game plays; a loaded one installs exactly the file's blocks, and the game then runs
// frames on them without any sanitizer report. Which files pass is decided by a model of
// the header written here from the format's description, with a CRC-32 of its own.
#include <cstddef>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "shell/engine_state.h"
#include "shell/main_loop.h"
#include "shell/save_game.h"

namespace {

std::vector<uint8_t> reference;  // a save of the started game, the edits' base
std::vector<uint8_t> started;    // the started game's saved blocks

uint32_t crc32_of(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

uint32_t u32(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// The saved blocks as they are now, in table order.
std::vector<uint8_t> saved_blocks() {
  std::vector<uint8_t> bytes;
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks[i].saved == nullptr) continue;
    const auto* data = static_cast<const uint8_t*>(blocks[i].data);
    bytes.insert(bytes.end(), data, data + blocks[i].size);
  }
  return bytes;
}

void put_back(const std::vector<uint8_t>& bytes) {
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  size_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (blocks[i].saved == nullptr) continue;
    std::memcpy(blocks[i].data, bytes.data() + at, blocks[i].size);
    at += blocks[i].size;
  }
}

// A whole save of this build by the format's description.
bool model_accepts(const std::vector<uint8_t>& file) {
  if (file.size() != reference.size()) return false;
  if (std::memcmp(file.data(), "MVSV", 4) != 0) return false;
  for (size_t at : {4, 12, 16}) {
    if (u32(file.data() + at) != u32(reference.data() + at)) return false;
  }
  return u32(file.data() + 20) == crc32_of(file.data() + 24, file.size() - 24);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_scratch_dir();
  platform_use_headless(1);
  platform_set_args(0, nullptr);
  start_up();
  for (int i = 0; i < 3; ++i) run_frame();
  reference.resize(SAVE_MAX_BYTES);
  reference.resize(compose_save(reference.data(), SAVE_MAX_BYTES, 1));
  started = saved_blocks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > SAVE_MAX_BYTES) return 0;
  std::vector<uint8_t> file;
  if (data[0] % 2 == 0) {
    file.assign(data + 1, data + size);
  } else {
    // Edits of three bytes each: a payload offset, and the new byte (the offset's second
    // byte) or, with the top bit of the third, the old byte inverted.
    file = reference;
    const size_t payload = reference.size() - SAVE_HEADER_SIZE;
    for (size_t i = 1; i + 3 <= size; i += 3) {
      const size_t offset = size_t{data[i]} | size_t{data[i + 1]} << 8 |
                            static_cast<size_t>(data[i + 2] & 0x7F) << 16;
      uint8_t& byte = file[SAVE_HEADER_SIZE + offset % payload];
      byte = (data[i + 2] & 0x80) != 0 ? static_cast<uint8_t>(~byte) : data[i + 1];
    }
    const uint32_t crc = crc32_of(file.data() + SAVE_HEADER_SIZE, payload);
    for (int i = 0; i < 4; ++i) file[20 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  put_back(started);
  platform_stop_sound();
  fuzz_write_file("fuzz.sav", file.data(), file.size());
  const int32_t result = load_save_file("fuzz.sav");
  const bool accepted = model_accepts(file);
  if (!accepted) {
    FUZZ_CHECK(result != SAVE_LOADED, "a file the model refuses is refused");
    FUZZ_CHECK(saved_blocks() == started, "a refused save changes nothing");
    return 0;
  }
  // The episode the save names, against the one the game plays (the reference's).
  const size_t extras = file.size() - sizeof(SaveExtras);
  const char* name =
      reinterpret_cast<const char*>(file.data() + extras + offsetof(SaveExtras, episode_name));
  const char* playing =
      reinterpret_cast<const char*>(reference.data() + extras + offsetof(SaveExtras, episode_name));
  const size_t name_size = sizeof(SaveExtras::episode_name);
  const bool same_episode =
      std::memchr(name, 0, name_size) != nullptr && std::strncmp(name, playing, name_size) == 0;
  const size_t levels = extras + offsetof(SaveExtras, episode_levels);
  const bool same_levels = std::memcmp(file.data() + levels, reference.data() + levels,
                                       sizeof(SaveExtras::episode_levels)) == 0;
  if (!same_episode || !same_levels) {
    FUZZ_CHECK(result == (same_episode ? SAVE_OTHER_LEVELS : SAVE_OTHER_EPISODE),
               "a save of another episode or of other levels is refused as such");
    FUZZ_CHECK(saved_blocks() == started, "a save of another episode changes nothing");
    return 0;
  }
  FUZZ_CHECK(result == SAVE_LOADED || result == SAVE_UNFIT, "a whole save is loaded or unfit");
  if (result == SAVE_UNFIT) {
    FUZZ_CHECK(saved_blocks() == started, "an unfit save changes nothing");
    return 0;
  }
  const std::vector<uint8_t> blocks(file.begin() + SAVE_HEADER_SIZE,
                                    file.end() - sizeof(SaveExtras));
  FUZZ_CHECK(saved_blocks() == blocks, "a loaded save installs exactly its blocks");
  for (int i = 0; i < 4; ++i) run_frame();
  return 0;
}
