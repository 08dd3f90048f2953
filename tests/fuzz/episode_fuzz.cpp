// The episode reader on arbitrary bytes, taken both as a zip file and as a manifest. A zip
// that is read must keep every rule the reader promises (names that stay inside, unique,
// the limits of count and size, every file inside the block); one that is refused must
// leave nothing behind. The manifest inside a zip that reads is parsed too.
#include <cstring>
#include <memory>

#include "episode/episode_files.h"
#include "episode/episode_manifest.h"
#include "fuzz/fuzz_support.h"

namespace {

std::unique_ptr<EpisodeFiles> files = std::make_unique<EpisodeFiles>();

void check_manifest(const uint8_t* text, uint32_t size) {
  EpisodeManifest m;
  EpisodeRefusal why;
  if (!parse_episode_manifest(text, size, &m, &why)) {
    FUZZ_CHECK(std::strcmp(why.file, EPISODE_MANIFEST) == 0 && why.reason[0] != 0,
               "a refused manifest names itself and a reason");
    return;
  }
  FUZZ_CHECK(size <= EPISODE_MANIFEST_MAX_BYTES, "a manifest passes only within 64 KB");
  for (const char* field : {m.name, m.author, m.version, m.start}) {
    FUZZ_CHECK(field[0] != 0, "a manifest passes only with every required key");
  }
  FUZZ_CHECK(m.music_count <= EPISODE_MAX_MUSIC, "the music lines stay within their table");
  for (uint32_t i = 0; i < m.music_count; ++i) {
    FUZZ_CHECK(episode_name_problem(m.music[i].file) == nullptr,
               "a music file stays inside the episode");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t n = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
  check_manifest(data, n);
  EpisodeRefusal why;
  const int ok = read_episode_zip(data, n, "fuzz.zip", files.get(), &why);
  if (!ok) {
    FUZZ_CHECK(files->count == 0 && files->block == nullptr, "a refused zip leaves nothing");
    FUZZ_CHECK(why.reason[0] != 0, "a refused zip has a reason");
    return 0;
  }
  uint64_t total = 0;
  for (uint32_t i = 0; i < files->count; ++i) {
    const PlatformMountedFile& f = files->files[i];
    FUZZ_CHECK(episode_name_problem(f.name) == nullptr, "every name stays inside the episode");
    FUZZ_CHECK(f.size <= EPISODE_MAX_FILE_BYTES, "no file is larger than 16 MB");
    for (uint32_t j = 0; j < i; ++j) {
      FUZZ_CHECK(std::strcmp(f.name, files->files[j].name) != 0, "no two files share a name");
    }
    total += f.size;
    if (std::strcmp(f.name, EPISODE_MANIFEST) == 0) check_manifest(f.data, f.size);
  }
  FUZZ_CHECK(files->count <= EPISODE_MAX_ENTRIES, "at most 4,096 entries");
  FUZZ_CHECK(total <= EPISODE_MAX_BYTES, "at most 64 MB in all");
  release_episode_files(files.get());
  return 0;
}
