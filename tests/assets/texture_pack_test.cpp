// The texture pack: a valid pack replaces a prefix of the slots; every malformed pack is
// refused whole and leaves the bank exactly as the procedural build left it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "assets/texture_bank.h"
#include "support/temp_dir.h"

#if defined(__linux__)
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <thread>
#endif

namespace {

constexpr uint32_t SLOT_BYTES = TEXTURE_TEXELS * 4;

// The procedural slots and portal texture, kept for comparison.
struct ProceduralCopy {
  uint32_t slots[TEXTURE_SLOTS][TEXTURE_TEXELS];
  uint32_t portal[TEXTURE_TEXELS];
};
ProceduralCopy procedural;

// Pack texels unlike any procedural one, with the transparent key and a non-zero top byte
// among them to show they are taken unchanged.
uint32_t pack_texel(uint32_t slot, uint32_t i) {
  if (i == 5) return TEXTURE_TRANSPARENT_KEY;
  if (i == 6) return 0xFF000000u;
  return (slot + 1) << 24 | (i * 37 + slot);
}

struct PackLayout {
  char magic[5] = "MVTX";
  uint16_t version = 1;
  uint16_t count = 1;
  uint32_t texel_slots = 1;  // slots of texels that follow the header
  int32_t size_change = 0;   // bytes added (+) or cut (-) at the end
};

std::vector<uint8_t> pack_bytes(const PackLayout& p) {
  std::vector<uint8_t> bytes(p.magic, p.magic + 4);
  for (uint16_t word : {p.version, p.count}) {
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  for (uint32_t s = 0; s < p.texel_slots; ++s) {
    for (uint32_t i = 0; i < TEXTURE_TEXELS; ++i) {
      const uint32_t t = pack_texel(s, i);
      for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(t >> (8 * k)));
    }
  }
  if (p.size_change > 0) bytes.insert(bytes.end(), static_cast<size_t>(p.size_change), 0);
  if (p.size_change < 0) bytes.resize(bytes.size() - static_cast<size_t>(-p.size_change));
  return bytes;
}

void write_file(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

const char* const kPackFile = "assets/textures/texturepack.bin";

class TexturePackTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::create_directories("assets/textures"));
    build_textures();
    std::memcpy(procedural.slots, texture_bank.slots, sizeof procedural.slots);
    std::memcpy(procedural.portal, texture_bank.portal, sizeof procedural.portal);
  }
  void TearDown() override {
    texture_bank = TextureBank{};
    texture_bank_changed();
  }
  static int slot_is_procedural(int32_t slot) {
    return std::memcmp(texture_bank.slots[slot], procedural.slots[slot], SLOT_BYTES) == 0;
  }
  static int bank_is_procedural() {
    return std::memcmp(texture_bank.slots, procedural.slots, sizeof procedural.slots) == 0 &&
           std::memcmp(texture_bank.portal, procedural.portal, sizeof procedural.portal) == 0;
  }

 private:
  TempDir dir_;
};

TEST_F(TexturePackTest, ValidPackReplacesPrefixOfSlots) {
  for (uint16_t count : {1, 3, 16}) {
    SCOPED_TRACE(testing::Message() << "count " << count);
    build_textures();
    write_file(kPackFile, pack_bytes({.count = count, .texel_slots = count}));
    EXPECT_EQ(load_texture_pack(), 1);
    for (int32_t slot = 0; slot < TEXTURE_SLOTS; ++slot) {
      if (slot < count) {
        for (uint32_t i = 0; i < TEXTURE_TEXELS; ++i) {
          ASSERT_EQ(texture_bank.slots[slot][i], pack_texel(static_cast<uint32_t>(slot), i))
              << "slot " << slot << " texel " << i;
        }
      } else {
        EXPECT_TRUE(slot_is_procedural(slot)) << "slot " << slot;
      }
    }
    EXPECT_EQ(std::memcmp(texture_bank.portal, procedural.portal, sizeof procedural.portal), 0)
        << "the portal texture is never replaced";
  }
}

TEST_F(TexturePackTest, MissingPackChangesNothing) {
  EXPECT_EQ(load_texture_pack(), 0);
  EXPECT_TRUE(bank_is_procedural());
}

TEST_F(TexturePackTest, DirectoryInPlaceOfPackChangesNothing) {
  ASSERT_TRUE(std::filesystem::create_directory(kPackFile));
  EXPECT_EQ(load_texture_pack(), 0);
  EXPECT_TRUE(bank_is_procedural());
}

struct BadPackCase {
  const char* what;
  PackLayout layout;
};

const BadPackCase kBadPacks[] = {
    {"empty file", {.texel_slots = 0, .size_change = -8}},
    {"magic cut short", {.texel_slots = 0, .size_change = -5}},
    {"version cut short", {.texel_slots = 0, .size_change = -3}},
    {"count cut short", {.texel_slots = 0, .size_change = -1}},
    {"wrong magic", {.magic = "MVTY"}},
    {"lower-case magic", {.magic = "mvtx"}},
    {"level file magic", {.magic = "MURV"}},
    {"version 0", {.version = 0}},
    {"version 2", {.version = 2}},
    {"version 1 read big-endian", {.version = 0x0100}},
    {"count 0", {.count = 0, .texel_slots = 0}},
    {"count 17 with 17 slots", {.count = 17, .texel_slots = 17}},
    {"count 256 read big-endian", {.count = 0x0100, .texel_slots = 1}},
    {"header only", {.count = 3, .texel_slots = 0}},
    {"one byte short", {.count = 3, .texel_slots = 3, .size_change = -1}},
    {"one byte over", {.count = 3, .texel_slots = 3, .size_change = 1}},
    {"one slot short", {.count = 16, .texel_slots = 15}},
    {"one slot over", {.count = 2, .texel_slots = 3}},
};

TEST_F(TexturePackTest, MalformedPackLeavesProceduralBank) {
  for (const BadPackCase& c : kBadPacks) {
    SCOPED_TRACE(c.what);
    write_file(kPackFile, pack_bytes(c.layout));
    EXPECT_EQ(load_texture_pack(), 0);
    EXPECT_TRUE(bank_is_procedural());
  }
}

#if defined(__linux__)
// Holds every later read() of the calling thread until the thread that owns the returned
// descriptor has seen it and let it go on; -1 when the system refuses such a filter.
int hold_reads() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_read, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return static_cast<int>(
      syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// A pack whose file is cut short after its size was checked, while its texels are read
// (another program writing it anew, say): the read finds fewer bytes than the size said,
// and the pack is refused. The game's reads run on a thread of their own under a filter
// that holds each one until this thread has let it go on; before the read of the texels
// this thread cuts the file to the header and 1000 bytes.
TEST_F(TexturePackTest, APackCutShortWhileItIsReadIsRefused) {
  write_file(kPackFile, pack_bytes({.count = 2, .texel_slots = 2}));
  std::promise<int> listener_made;
  std::atomic<bool> done{false};
  int loaded = -1;
  std::thread game([&] {
    const int listener = hold_reads();
    listener_made.set_value(listener);
    if (listener >= 0) loaded = load_texture_pack();
    done = true;
  });
  const int listener = listener_made.get_future().get();
  if (listener < 0) {
    game.join();
    GTEST_SKIP() << "this system holds no reads for a test (seccomp user notification)";
  }
  bool cut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) {
      if (done) break;
      continue;
    }
    seccomp_notif request = {};
    if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) continue;
    if (request.data.args[2] == 2 * SLOT_BYTES && !cut) {
      std::filesystem::resize_file(kPackFile, 8 + 1000);
      cut = true;
    }
    seccomp_notif_resp go_on = {};
    go_on.id = request.id;
    go_on.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &go_on);
  }
  close(listener);  // a read still held now fails, so the thread can end
  game.join();
  EXPECT_TRUE(cut) << "the texels were never read";
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(bank_is_procedural());
}
#endif

}  // namespace
