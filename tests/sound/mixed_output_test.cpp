// The wave output of headless runs, frame by frame (frame F's 768 sample frames are the
// output's F-th block): the same bytes from two runs, silence where nothing sounds, a shot
// from its frame on, the scene channel's rules heard in the mix, and each level's music:
// looped without a gap, held by the pause menu, crossfaded on a portal, and nothing but a
// line on standard error for a track that does not decode. The effects are constants
// (sound/sound_run.h) and the music the test tracks, decoded here for the expected samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sound/sound_run.h"
#include "support/decoded_track.h"

namespace {

constexpr uint8_t SOUND = 6, END = 0, PORTAL_TILE = 10;
constexpr uint32_t FRAME = 768;

class MixedOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    write_effect_waves();
    std::filesystem::create_directories("assets/music");
    track_ = read_file(std::string(MUROV_SOURCE_DIR) + "/tests/sound/fixtures/tone_a.ogg");
    write_file("assets/music/a.ogg", track_);
    write_file("assets/music/c.ogg", track_);
  }
  TempDir dir_;
  std::string track_;
};

TEST_F(MixedOutput, TwoRunsGiveTheSameBytesSilenceIsZeroAndAShotSoundsFromItsFrame) {
  LevelBuilder level;
  const std::string demo = "4: -\nCTRL\n10: -\n";
  const SoundRun first = run_with_sound(level, demo);
  const SoundRun second = run_with_sound(level, demo);
  ASSERT_EQ(first.command.exit_code, 0) << first.command.all();
  // 15 frames of 768 stereo 16-bit sample frames behind a 44-byte header.
  ASSERT_EQ(first.wave.size(), 44u + 15 * FRAME * 4);
  EXPECT_EQ(first.wave.substr(0, 4), "RIFF");
  EXPECT_EQ(first.wave, second.wave);
  EXPECT_TRUE(frames_hold(first, 1, 4, 0));
  // The pistol's constant from the first sample of frame 5, for its 3072 sample frames.
  EXPECT_TRUE(frames_hold(first, 5, 8, effect_value(SOUND_PISTOL)));
  EXPECT_TRUE(frames_hold(first, 9, 15, 0));
  // A run in which nothing sounds is zero throughout, with the game's sound or without.
  for (const char* options : {"--game", ""}) {
    const SoundRun quiet = run_with_sound(level, "20: W\n", options);
    ASSERT_EQ(quiet.samples.size(), 20u * FRAME * 2) << options;
    EXPECT_TRUE(frames_hold(quiet, 1, 20, 0)) << options;
  }
}

TEST_F(MixedOutput, TheSceneChannelReplacesLoopsAndStopsInTheMix) {
  write_file("assets/sounds/a.wav", constant_wave_file(1111, 4800));  // 6.25 frames, looped
  write_file("assets/sounds/b.wav", constant_wave_file(2222, 5 * FRAME));
  // Clock t runs in frame t + 1: a loop from frame 1, replaced by a one-shot of 5 frames in
  // 11, silence, the loop again from 21, and the scene's end in 31 silences it.
  LevelBuilder level;
  level.scene_flags = 1;
  level.event(0, SOUND, 0, 0, 0, 1)
      .event(10, SOUND, 1)
      .event(20, SOUND, 0, 0, 0, 1)
      .event(30, END)
      .text("a.wav")
      .text("b.wav");
  for (const char* options : {"", "--game"}) {
    const SoundRun run = run_with_sound(level, "40: -\n", options);
    ASSERT_EQ(run.command.exit_code, 0) << run.command.all();
    EXPECT_TRUE(frames_hold(run, 1, 10, 1111)) << options;
    EXPECT_TRUE(frames_hold(run, 11, 15, 2222)) << options;
    EXPECT_TRUE(frames_hold(run, 16, 20, 0)) << options;
    EXPECT_TRUE(frames_hold(run, 21, 30, 1111)) << options;
    EXPECT_TRUE(frames_hold(run, 31, 40, 0)) << options;
  }
  // Tab in frame 6 stops the scene and its sound.
  LevelBuilder skipped;
  skipped.scene_flags = 1;
  skipped.event(0, SOUND, 0, 0, 0, 1).event(100, END).text("a.wav");
  const SoundRun run = run_with_sound(skipped, "5: -\nTAB\n5: -\n");
  EXPECT_TRUE(frames_hold(run, 1, 5, 1111));
  EXPECT_TRUE(frames_hold(run, 6, 11, 0));
}

TEST_F(MixedOutput, ALevelsMusicLoopsWithoutAGapAndHoldsWhilePaused) {
  const std::vector<int16_t> track = decode_track(track_);
  ASSERT_GT(track.size(), 0u);
  write_file("assets/sound.music", "# a test level's music\nmusic=a.ogg\n");
  LevelBuilder level;
  // Esc in frame 41 opens the pause menu, Esc in 81 closes it.
  const SoundRun run = run_with_sound(level, "40: -\nESC\n39: -\nESC\n40: -\n");
  ASSERT_EQ(run.command.exit_code, 0) << run.command.all();
  ASSERT_EQ(run.lines.size(), 1u) << read_file("sound.log");
  EXPECT_EQ(run.lines[0].frame, 1u);
  EXPECT_EQ(run.lines[0].channel, 9);
  EXPECT_EQ(run.lines[0].name, "a.ogg");
  // 40 frames are 30,720 sample frames: the track (24,000 of them) once and on again.
  const size_t playing = 40 * FRAME * 2;
  ASSERT_GT(playing, track.size());
  for (size_t i = 0; i < playing; ++i) ASSERT_EQ(run.samples[i], track[i % track.size()]) << i;
  EXPECT_TRUE(frames_hold(run, 41, 80, 0));
  for (size_t i = 0; i < playing; ++i) {
    ASSERT_EQ(run.samples[80 * FRAME * 2 + i], track[(playing + i) % track.size()]) << i;
  }
}

TEST_F(MixedOutput, APortalCrossfadesIntoTheNextLevelsMusic) {
  const std::vector<int16_t> track = decode_track(track_);
  write_file("assets/sound.music", "music=a.ogg\n");
  write_file("assets/next.music", "music=c.ogg\n");
  LevelBuilder next;
  write_file("assets/next.dat", next.bytes());
  LevelBuilder level;
  level.tile(4, 2, PORTAL_TILE).portal(4, 2, "next.dat", 10, 10);
  // The player walks into the portal in frame 32 and the next level is in at once.
  const SoundRun run = run_with_sound(level, "40: W\n80: -\n");
  ASSERT_EQ(run.command.exit_code, 0) << run.command.all();
  ASSERT_EQ(run.named("c.ogg").size(), 1u) << read_file("sound.log");
  EXPECT_EQ(run.named("c.ogg")[0].frame, 32u);
  EXPECT_EQ(run.named("c.ogg")[0].channel, 9);
  // No gap around the change; once the 60 frames of the fade are over, the new track alone
  // (the portal's effect long over), from its first sample in frame 32.
  for (uint32_t f = 28; f <= 40; ++f) EXPECT_FALSE(run.silent_frame(f)) << f;
  const size_t start = 31 * FRAME * 2;
  for (size_t i = start + 61 * FRAME * 2; i < run.samples.size(); ++i) {
    ASSERT_EQ(run.samples[i], track[(i - start) % track.size()]) << i;
  }
}

TEST_F(MixedOutput, ALoadPlaysTheLoadedLevelsMusicFromItsStart) {
  const std::vector<int16_t> track = decode_track(track_);
  write_file("assets/sound.music", "music=a.ogg\n");
  write_file("assets/next.music", "music=c.ogg\n");
  // A quicksave in the first level (the end of frame 1), and the same track again goes on.
  const SoundRun saved = run_with_sound(LevelBuilder(), "F5\n10: -\nF9\n5: -\n");
  ASSERT_EQ(saved.command.exit_code, 0) << saved.command.all();
  EXPECT_EQ(saved.named("a.ogg").size(), 1u) << read_file("sound.log");
  for (size_t i = 0; i < saved.samples.size(); ++i) {
    ASSERT_EQ(saved.samples[i], track[i % track.size()]) << i;
  }
  // Started in the next level and continued from that save: the save's level's track from
  // its first sample, in the frame after the saved one.
  const SoundRun continued =
      run_with_sound(LevelBuilder(), "10: -\n", "--game --continue", "next.dat");
  ASSERT_EQ(continued.command.exit_code, 0) << continued.command.all();
  ASSERT_EQ(continued.named("c.ogg").size(), 1u) << read_file("sound.log");
  ASSERT_EQ(continued.named("a.ogg").size(), 1u) << read_file("sound.log");
  EXPECT_EQ(continued.named("a.ogg")[0].frame, 2u);
  for (size_t i = 0; i < continued.samples.size(); ++i) {
    ASSERT_EQ(continued.samples[i], track[i % track.size()]) << i;
  }
}

TEST_F(MixedOutput, ATrackThatDoesNotDecodeIsNamedAndPlaysNothing) {
  write_file("assets/music/broken.ogg", "OggS" + std::string(400, 'x'));
  write_file("assets/sound.music", "music=broken.ogg\n");
  const SoundRun run = run_with_sound(LevelBuilder(), "10: -\n");
  ASSERT_EQ(run.command.exit_code, 0) << run.command.all();
  EXPECT_NE(run.command.err.find("broken.ogg does not play: it is not an Ogg Vorbis file"),
            std::string::npos)
      << run.command.err;
  EXPECT_TRUE(run.lines.empty()) << read_file("sound.log");
  EXPECT_TRUE(frames_hold(run, 1, 10, 0));
  // A music file that is damaged is named too, and the level is silent.
  write_file("assets/sound.music", "music\n");
  const SoundRun damaged = run_with_sound(LevelBuilder(), "10: -\n");
  EXPECT_NE(damaged.command.err.find("sound.music is damaged (line 1 is not name=value)"),
            std::string::npos)
      << damaged.command.err;
  EXPECT_TRUE(frames_hold(damaged, 1, 10, 0));
}

}  // namespace
