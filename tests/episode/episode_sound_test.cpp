// An episode's sound with the game's sound on: the shipped episode sounds as the bare game
// does, effect for effect and sample for sample; an episode's own effect replaces the
// game's of its name while the others stay the game's, and nothing else of the game's
// assets stands in for a file the episode lacks; a level's music is the manifest's track,
// else the one its music file beside it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "sound/sound_run.h"
#include "support/small_episode.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t PORTAL_TILE = 10;

std::string tone(const char* name) {
  return read_file(fs::path(MUROV_SOURCE_DIR) / "tests" / "sound" / "fixtures" / name);
}

// The episode of files in the folder ep/, played with the game's sound.
SoundRun run_episode(const EpisodeFileMap& files, const std::string& demo) {
  fs::remove_all("ep");
  write_files("ep", files);
  return run_demo_with_sound(demo, "--episode ep --game");
}

EpisodeFileMap one_level(const LevelBuilder& level) {
  return {{"episode.ini", "name=Sound\nauthor=Tests\nversion=1\nstart=a.dat\n"},
          {"a.dat", level.bytes()}};
}

}  // namespace

TEST(EpisodeSound, TheShippedEpisodeSoundsAsTheBareGame) {
  TempDir dir;
  const fs::path build = fs::path(MUROV_BINARY).parent_path();
  const fs::path here = fs::current_path();
  const std::string demo =
      shell_quote((fs::path(MUROV_SOURCE_DIR) / "content" / "demos" / "playthrough.demo").string());
  // Played by its name, from the game's own episodes/, with a user data directory that
  // holds none.
  fs::create_directories("data");
  for (const char* run : {"bare", "episode"}) {
    const std::string episode = std::string(run) == "episode" ? "--episode station " : "";
    const CommandRun played =
        run_binary(MUROV_BINARY,
                   episode + "--game --headless --playdemo " + demo + " --sound-log " +
                       shell_quote((here / (std::string(run) + ".log")).string()) +
                       " --sound-out " + shell_quote((here / (std::string(run) + ".wav")).string()),
                   "cd " + shell_quote(build.string()) + " && " + user_data_env(here / "data"));
    ASSERT_EQ(played.exit_code, 0) << run << ": " << played.all();
    EXPECT_EQ(played.err, "") << run;
  }
  const std::string bare = read_file("bare.log");
  // The whole route: every level's track, shots and the last level's ending scene.
  for (const char* heard :
       {" 9 checkpoint.ogg ", " 9 laboratory.ogg ", " 9 catacombs.ogg ", " 9 armoury.ogg ",
        " 9 surface.ogg ", " pistol ", " door_open ", " enemy_death ", " 8 ending.wav "}) {
    EXPECT_NE(bare.find(heard), std::string::npos) << heard << " is not in\n" << bare;
  }
  EXPECT_EQ(read_file("episode.log"), bare);
  const std::string wave = read_file("bare.wav");
  EXPECT_GT(wave.size(), 44u + 10000u * 768 * 4);
  EXPECT_TRUE(read_file("episode.wav") == wave) << "the mixed output differs";
}

TEST(EpisodeSound, AnEpisodesOwnEffectReplacesTheGamesAndNothingElseFallsBack) {
  TempDir dir;
  write_effect_waves();  // the game's effects, each its own constant
  EpisodeFileMap files = one_level(LevelBuilder());
  files["sounds/pistol.wav"] = constant_wave_file(7000, 3072);
  files["sounds/knife.wav"] = "RIFF, but no wave";
  // Use with nothing in reach in frame 1, a shot in 7, the knife chosen in 23 and swung in
  // 24: the game's use_nothing, the episode's pistol, and nothing for the knife, whose
  // file in the episode does not play and is not replaced by the game's.
  const SoundRun run = run_episode(files, "E\n5: -\nSPACE\n15: -\n1\nCTRL\n5: -\n");
  ASSERT_EQ(run.command.exit_code, 0) << run.command.all();
  ASSERT_EQ(run.lines.size(), 2u) << read_file("sound.log");
  EXPECT_EQ(run.lines[0].name, "use_nothing");
  EXPECT_EQ(run.lines[0].frame, 1u);
  EXPECT_EQ(run.lines[1].name, "pistol");
  EXPECT_EQ(run.lines[1].frame, 7u);
  EXPECT_TRUE(frames_hold(run, 1, 4, effect_value(SOUND_USE_NOTHING)));
  EXPECT_TRUE(frames_hold(run, 5, 6, 0));
  EXPECT_TRUE(frames_hold(run, 7, 10, 7000));
  EXPECT_TRUE(frames_hold(run, 11, 29, 0));
  EXPECT_NE(run.command.err.find("knife.wav does not play: it is not a wave file"),
            std::string::npos)
      << run.command.err;
  EXPECT_EQ(run.command.err.find("pistol"), std::string::npos) << run.command.err;

  // A scene's sound and a music file that only the game's assets hold are not the
  // episode's: the scene is silent and the level has no music.
  write_file("assets/sounds/only_game.wav", constant_wave_file(1234, 3072));
  write_file("assets/a.music", "music=only_game.ogg\n");
  write_file("assets/music/only_game.ogg", tone("tone_a.ogg"));
  LevelBuilder scene;
  scene.scene_flags = 1;
  scene.event(0, SCENE_PLAY_SOUND, 0).event(5, SCENE_END).text("only_game.wav");
  const SoundRun silent = run_episode(one_level(scene), "10: -\n");
  ASSERT_EQ(silent.command.exit_code, 0) << silent.command.all();
  EXPECT_TRUE(silent.lines.empty()) << read_file("sound.log");
  EXPECT_TRUE(frames_hold(silent, 1, 10, 0));
}

TEST(EpisodeSound, ALevelsMusicIsTheManifestsTrackElseTheOneItsMusicFileNames) {
  TempDir dir;
  write_effect_waves();
  LevelBuilder a;
  a.tile(4, 2, PORTAL_TILE).portal(4, 2, "b.dat", 10, 10);
  EpisodeFileMap files = one_level(a);
  files["b.dat"] = LevelBuilder().bytes();
  files["music/x.ogg"] = tone("tone_a.ogg");
  files["music/y.ogg"] = tone("tone_b.ogg");
  files["a.music"] = "music=y.ogg\n";  // the manifest's key wins over it
  files["b.music"] = "music=y.ogg\n";
  const std::string manifest = files["episode.ini"];
  files["episode.ini"] = manifest + "music.a.dat=music/x.ogg\n";
  // The player walks into the portal in frame 32 (3 units a frame from x = 160).
  const std::string walk = "40: W\n";
  const SoundRun run = run_episode(files, walk);
  ASSERT_EQ(run.command.exit_code, 0) << run.command.all();
  EXPECT_EQ(run.command.err, "");
  ASSERT_EQ(run.named("x.ogg").size(), 1u) << read_file("sound.log");
  EXPECT_EQ(run.named("x.ogg")[0].frame, 1u);
  EXPECT_EQ(run.named("x.ogg")[0].channel, 9);
  ASSERT_EQ(run.named("y.ogg").size(), 1u) << read_file("sound.log");
  EXPECT_EQ(run.named("y.ogg")[0].frame, 32u);

  // A track the manifest names that the episode lacks is named and the level is silent:
  // the music file beside it does not stand in.
  files["episode.ini"] = manifest + "music.a.dat=music/gone.ogg\n";
  const SoundRun gone = run_episode(files, walk);
  ASSERT_EQ(gone.command.exit_code, 0) << gone.command.all();
  EXPECT_NE(gone.command.err.find("gone.ogg does not play: the file is missing"), std::string::npos)
      << gone.command.err;
  EXPECT_TRUE(frames_hold(gone, 1, 31, 0));
  ASSERT_EQ(gone.lines.size(), 2u) << read_file("sound.log");
  EXPECT_EQ(gone.lines[0].name, "portal");
  EXPECT_EQ(gone.lines[1].name, "y.ogg");
}
