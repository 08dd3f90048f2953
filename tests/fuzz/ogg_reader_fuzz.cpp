// A music track of arbitrary bytes, played on the music channel and mixed for a while,
// looping as it goes. A track is either refused with a reason (and the music channel stays
// silent) or it plays; nothing it holds may crash the decoder or the mix, hang it, or make
// it allocate.
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/mixer.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_scratch_dir();
  std::filesystem::create_directories("assets/music");
  platform_use_headless(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform_silence();
  fuzz_write_file("assets/music/track.ogg", data, size);
  const int plays = platform_play_music("assets\\music\\track.ogg", 0);
  FUZZ_CHECK(plays == 1 || platform_sound_failure() == SOUND_FAILURE_NOT_VORBIS ||
                 platform_sound_failure() == SOUND_FAILURE_TOO_LONG,
             "a track plays or is refused as no Ogg Vorbis");
  FUZZ_CHECK((platform_music_file()[0] != 0) == (plays == 1), "the music channel names what plays");
  int16_t out[MIX_BLOCK_FRAMES * 2];
  for (int block = 0; block < 64 && mixer_busy(); ++block) mixer_render(out, MIX_BLOCK_FRAMES);
  platform_silence();
  return 0;
}
