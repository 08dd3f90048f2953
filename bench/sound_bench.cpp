// The mixer's cost per game frame (768 sample frames), headless: ten busy channels (eight
// effects at freedoom's 22 kHz, the scene's wave at 11 kHz, and the music), nine without the
// music, and the music's decoding alone. Each benchmark also gives its share of one core at
// 60 frames a second (percent_of_a_core). Run from the build directory, where
// assets/ holds the shipped sounds and music.
#include <benchmark/benchmark.h>

#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/vorbis_decoder.h"
#include "shell/engine_state.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

void report_share(benchmark::State& state) {
  // Seconds per frame over the 1/60 s a frame has, in percent.
  state.counters["percent_of_a_core"] =
      benchmark::Counter(FRAME_SECONDS / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// Every effect channel busy with a long sound, the scene's loop, and the music if asked.
void start_channels(benchmark::State& state, bool music) {
  reset_engine_state();
  platform_use_headless(1);
  const int32_t slot = platform_load_effect("assets\\sounds\\enemy_death.wav");  // 1.7 s
  if (slot < 0 || !platform_play_sound("assets\\sounds\\wind.wav", 1) ||
      (music && !platform_play_music("assets\\music\\checkpoint.ogg", 0))) {
    state.SkipWithError("run it from the build directory, with the shipped assets");
  }
  for (int32_t c = 0; c < SOUND_EFFECT_CHANNELS; ++c) platform_play_effect(slot, 80, c * 20 - 70);
}

void keep_effects_busy(int32_t slot_count) {
  for (int32_t c = 0; c < SOUND_EFFECT_CHANNELS; ++c) {
    if (mixer.voices[c].kind == VOICE_IDLE && slot_count > 0) platform_play_effect(0, 80, 0);
  }
}

void mix_frames(benchmark::State& state, bool music) {
  start_channels(state, music);
  int16_t out[SOUND_FRAME_SAMPLES * 2];
  for (auto _ : state) {
    mixer_render(out, SOUND_FRAME_SAMPLES);
    benchmark::DoNotOptimize(out);
    state.PauseTiming();
    keep_effects_busy(mixer.effect_count);
    state.ResumeTiming();
  }
  report_share(state);
  platform_silence();
}

void BM_MixTenBusyChannels(benchmark::State& state) { mix_frames(state, true); }
void BM_MixNineBusyChannelsWithoutMusic(benchmark::State& state) { mix_frames(state, false); }

void BM_DecodeMusicFrame(benchmark::State& state) {
  reset_engine_state();
  if (vorbis_open_file(0, "assets\\music\\checkpoint.ogg") != VORBIS_OPENED) {
    state.SkipWithError("run it from the build directory, with the shipped music");
    return;
  }
  int16_t out[SOUND_FRAME_SAMPLES * 2];
  for (auto _ : state) {
    uint32_t got = 0;
    while (got < SOUND_FRAME_SAMPLES) {
      const uint32_t n = vorbis_read(0, out, SOUND_FRAME_SAMPLES - got);
      if (n == 0) vorbis_rewind(0);
      got += n;
    }
    benchmark::DoNotOptimize(out);
  }
  report_share(state);
  vorbis_close(0);
}

BENCHMARK(BM_MixTenBusyChannels);
BENCHMARK(BM_MixNineBusyChannelsWithoutMusic);
BENCHMARK(BM_DecodeMusicFrame);

}  // namespace
