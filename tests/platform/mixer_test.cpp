// The mixer in-process, headless: a voice's gain from its volume, its kind's and the master
// volume and its pan; the resampling of a wave at another rate; which channel a new effect
// takes when all eight are busy; music that loops without a gap, crossfades, pauses and
// gives way to the scene channel; and the files that play nothing, with the reason. The
// expected samples are worked out by hand from the rules in platform/mixer.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "platform/platform.h"
#include "support/decoded_track.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

std::string frames16(const std::vector<int16_t>& samples) {
  std::string s;
  for (int16_t v : samples) s += le16(static_cast<uint16_t>(v));
  return s;
}

// A 48 kHz stereo wave of n frames, every frame (left, right).
std::string constant_wave(int16_t left, int16_t right, uint32_t n) {
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i < n; ++i) {
    samples.push_back(left);
    samples.push_back(right);
  }
  return wave_file(16, 2, 48000, frames16(samples));
}

std::vector<int16_t> render(uint32_t frames) {
  std::vector<int16_t> out(frames * 2);
  for (uint32_t at = 0; at < frames; at += MIX_BLOCK_FRAMES) {
    const uint32_t n = frames - at < MIX_BLOCK_FRAMES ? frames - at : MIX_BLOCK_FRAMES;
    mixer_render(out.data() + 2 * at, n);
  }
  return out;
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_for_test();
    std::filesystem::create_directories("assets/sounds");
    std::filesystem::create_directories("assets/music");
    tone_a_ = read_file(std::string(MUROV_SOURCE_DIR) + "/tests/sound/fixtures/tone_a.ogg");
    tone_b_ = read_file(std::string(MUROV_SOURCE_DIR) + "/tests/sound/fixtures/tone_b.ogg");
    write_file("assets/music/a.ogg", tone_a_);
    write_file("assets/music/b.ogg", tone_b_);
  }
  void TearDown() override { reset_engine_for_test(); }
  TempDir dir_;
  std::string tone_a_, tone_b_;
};

TEST_F(Mixer, AVoiceIsScaledByItsVolumeItsKindsTheMasterAndItsPan) {
  write_file("assets/sounds/c.wav", constant_wave(12000, -12000, 4800));
  const int32_t slot = platform_load_effect("assets\\sounds\\c.wav");
  ASSERT_EQ(slot, 0);
  struct Case {
    int32_t volume, kind, master, pan;
    int16_t left, right;
  };
  // gain = volume * kind * master * 65536 / 1e6, the pan taking from the far side only.
  const Case cases[] = {
      {100, 100, 100, 0, 12000, -12000},  // unchanged
      {50, 100, 100, 0, 6000, -6000},     // gain 32768
      {100, 50, 50, 0, 3000, -3000},      // gain 16384
      {100, 100, 100, -100, 12000, 0},    // full left
      {100, 100, 100, 40, 7199, -12000},  // left gain 39321
      {80, 100, 100, -30, 9599, -6720},   // gain 52428, right 36699; shifts round down
      {100, 100, 0, 0, 0, 0},             // the master volume at 0
  };
  for (const Case& c : cases) {
    platform_stop_effects();
    platform_set_kind_volume(SOUND_KIND_EFFECTS, c.kind);
    platform_set_volume(c.master);
    ASSERT_EQ(platform_play_effect(slot, c.volume, c.pan), 0);
    const std::vector<int16_t> out = render(16);
    EXPECT_EQ(out[20], c.left) << c.volume << " " << c.kind << " " << c.master << " " << c.pan;
    EXPECT_EQ(out[21], c.right) << c.volume << " " << c.kind << " " << c.master << " " << c.pan;
  }
}

TEST_F(Mixer, AWaveAtAnotherRateIsInterpolatedTo48kHzAndEnds) {
  // 24 kHz mono: each source frame lasts two output frames, the second halfway to the next;
  // the last one goes halfway to silence, then the sound has ended.
  write_file("assets/sounds/ramp.wav", wave_file(16, 1, 24000, frames16({0, 1000, 2000, 3000})));
  const int32_t slot = platform_load_effect("assets\\sounds\\ramp.wav");
  ASSERT_EQ(platform_play_effect(slot, 100, 0), 0);
  const std::vector<int16_t> out = render(10);
  const int16_t expected[10] = {0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 0};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_EQ(out[2 * i + 1], expected[i]) << i;  // mono on both sides
  }
  EXPECT_EQ(mixer_busy(), 0);
}

TEST_F(Mixer, EightBusyChannelsAndANewEffectTakesTheQuietestTheOldestOfThose) {
  write_file("assets/sounds/long.wav", constant_wave(100, 100, 48000));
  write_file("assets/sounds/short.wav", constant_wave(100, 100, 10));
  const int32_t long_slot = platform_load_effect("assets\\sounds\\long.wav");
  const int32_t short_slot = platform_load_effect("assets\\sounds\\short.wav");
  const int32_t volumes[8] = {50, 30, 80, 30, 90, 100, 60, 70};
  for (int32_t c = 0; c < 8; ++c) EXPECT_EQ(platform_play_effect(long_slot, volumes[c], 0), c);
  struct Case {
    int32_t volume;
    int32_t channel;
  };
  const Case ninth_and_after[] = {
      {100, 1},  // the quieter, older one of the two at 30
      {100, 3},  // the other one at 30
      {100, 0},  // then the one at 50
      {10, 6},   // a quiet one takes the place all the same, of the one at 60
      {100, 6},  // and is the quietest now
  };
  for (const Case& c : ninth_and_after)
    EXPECT_EQ(platform_play_effect(long_slot, c.volume, 0), c.channel);
  // A channel whose sound has ended is free again, the lowest first.
  platform_stop_effects();
  EXPECT_EQ(platform_play_effect(short_slot, 100, 0), 0);
  EXPECT_EQ(platform_play_effect(long_slot, 100, 0), 1);
  render(20);
  EXPECT_EQ(platform_play_effect(long_slot, 100, 0), 0);
}

TEST_F(Mixer, MusicLoopsWithoutAGapAndPausesWhereItIs) {
  const std::vector<int16_t> track = decode_track(tone_a_);
  ASSERT_GT(track.size(), 2000u);
  const uint32_t length = static_cast<uint32_t>(track.size() / 2);
  ASSERT_EQ(platform_play_music("assets\\music\\a.ogg", 0), 1);
  EXPECT_EQ(platform_music_file(), host_path_text("assets/music/a.ogg"));
  // Two and a half times through: the track again and again, sample for sample.
  std::vector<int16_t> out = render(length * 5 / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], track[i % track.size()]) << "sample " << i << " of a track of " << length;
  }
  // Paused, it is silent and holds its place; then it goes on from there.
  platform_pause_game_sound(1);
  for (int16_t v : render(3000)) ASSERT_EQ(v, 0);
  platform_pause_game_sound(0);
  out = render(1000);
  const size_t at = (static_cast<size_t>(length) * 5 / 2) * 2;
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], track[(at + i) % track.size()]) << i;
}

TEST_F(Mixer, ANewTrackFadesInOverTheOldAndThenPlaysAlone) {
  const std::vector<int16_t> a = decode_track(tone_a_);
  ASSERT_EQ(platform_play_music("assets\\music\\b.ogg", 0), 1);
  render(1000);
  const int32_t fade_frames = 5;
  ASSERT_EQ(platform_play_music("assets\\music\\a.ogg", fade_frames), 1);
  EXPECT_EQ(platform_music_file(), host_path_text("assets/music/a.ogg"));
  const uint32_t fade = fade_frames * SOUND_FRAME_SAMPLES;
  const std::vector<int16_t> out = render(fade + 2000);
  // During the fade both sound; none of it is silent for long.
  uint32_t silent_run = 0, longest = 0;
  for (uint32_t i = 0; i < fade; ++i) {
    silent_run = out[2 * i] == 0 && out[2 * i + 1] == 0 ? silent_run + 1 : 0;
    longest = silent_run > longest ? silent_run : longest;
  }
  EXPECT_LT(longest, 4u);
  // After it only the new track, from where it has got to.
  for (uint32_t i = 2 * fade; i < out.size(); ++i) ASSERT_EQ(out[i], a[i % a.size()]) << i;
  EXPECT_EQ(mixer.voices[MIX_MUSIC_VOICE].kind + mixer.voices[MIX_MUSIC_VOICE + 1].kind,
            VOICE_MUSIC);  // the old track's voice has ended
}

TEST_F(Mixer, TheMusicGivesWayToTheSceneChannelAndComesBack) {
  const std::vector<int16_t> a = decode_track(tone_a_);
  write_file("assets/sounds/scene.wav", constant_wave(1000, -1000, 48000));
  platform_music_gives_way(1);
  ASSERT_EQ(platform_play_music("assets\\music\\a.ogg", 0), 1);
  ASSERT_EQ(platform_play_sound("assets\\sounds\\scene.wav", 1), 1);
  // 16 frames down; then the scene sound alone.
  std::vector<int16_t> out = render(16 * SOUND_FRAME_SAMPLES + 500);
  for (uint32_t i = 16 * SOUND_FRAME_SAMPLES; i < 16 * SOUND_FRAME_SAMPLES + 500; ++i) {
    ASSERT_EQ(out[2 * i], 1000) << i;
    ASSERT_EQ(out[2 * i + 1], -1000) << i;
  }
  // Without the scene sound it comes back over 32 frames, to the track as it is.
  platform_stop_sound();
  render(32 * SOUND_FRAME_SAMPLES);
  const uint32_t played = 48 * SOUND_FRAME_SAMPLES + 500;
  out = render(1000);
  for (uint32_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], a[(2 * played + i) % a.size()]) << i;
}

TEST_F(Mixer, FilesThatDoNotPlaySayWhyAndLeaveTheMusicPlaying) {
  write_file("assets/music/broken.ogg", "OggS and nothing a decoder can use");
  write_file("assets/sounds/text.wav", "not a wave");
  ASSERT_EQ(platform_play_music("assets\\music\\a.ogg", 0), 1);
  struct Case {
    const char* path;
    int32_t failure;
  };
  const Case tracks[] = {
      {"assets\\music\\broken.ogg", SOUND_FAILURE_NOT_VORBIS},
      {"assets\\music\\missing.ogg", SOUND_FAILURE_OPEN},
      {"", SOUND_FAILURE_PATH},
  };
  for (const Case& c : tracks) {
    EXPECT_EQ(platform_play_music(c.path, 0), 0) << c.path;
    EXPECT_EQ(platform_sound_failure(), c.failure) << c.path;
    EXPECT_EQ(platform_music_file(), host_path_text("assets/music/a.ogg")) << c.path;
  }
  const Case effects[] = {
      {"assets\\sounds\\text.wav", SOUND_FAILURE_NOT_PLAYABLE},
      {"assets\\sounds\\missing.wav", SOUND_FAILURE_OPEN},
  };
  for (const Case& c : effects) {
    EXPECT_EQ(platform_load_effect(c.path), -1) << c.path;
    EXPECT_EQ(platform_sound_failure(), c.failure) << c.path;
  }
  // The bank holds SOUND_MAX_EFFECTS files; one more is refused.
  write_file("assets/sounds/c.wav", constant_wave(1, 1, 10));
  for (int32_t i = 0; i < SOUND_MAX_EFFECTS; ++i)
    ASSERT_EQ(platform_load_effect("assets\\sounds\\c.wav"), i);
  EXPECT_EQ(platform_load_effect("assets\\sounds\\c.wav"), -1);
  EXPECT_EQ(platform_sound_failure(), SOUND_FAILURE_TOO_LONG);
}

}  // namespace
