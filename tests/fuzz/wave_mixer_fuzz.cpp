// A wave file of arbitrary bytes, played on the scene channel, looped, and as an effect at a
// volume and pan from the input's first bytes, then mixed for a while. Both ways agree on
// whether it plays (they read the same header), a wave that plays is in the mix at once,
// and no header or sample bytes may crash the reader or the mix.
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/mixer.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_scratch_dir();
  std::filesystem::create_directories("assets/sounds");
  platform_use_headless(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform_silence();
  platform_clear_effects();
  fuzz_write_file("assets/sounds/case.wav", data, size);
  const int scene = platform_play_sound("assets\\sounds\\case.wav", 1);
  FUZZ_CHECK(scene == mixer_scene_busy(), "a scene sound that starts is in the mix");
  const int32_t slot = platform_load_effect("assets\\sounds\\case.wav");
  FUZZ_CHECK((slot >= 0) == (scene == 1) || platform_sound_failure() == SOUND_FAILURE_TOO_LONG,
             "the effect bank and the scene channel take the same waves");
  const int32_t volume = size > 8 ? data[8] % 101 : 100;
  const int32_t pan = size > 9 ? data[9] % 201 - 100 : 0;
  if (slot >= 0)
    FUZZ_CHECK(platform_play_effect(slot, volume, pan) == 0, "the first channel is free");
  int16_t out[MIX_BLOCK_FRAMES * 2];
  for (int block = 0; block < 32 && mixer_busy(); ++block) mixer_render(out, MIX_BLOCK_FRAMES);
  platform_silence();
  return 0;
}
