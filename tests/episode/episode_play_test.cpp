// Playing an episode: from a folder, from a zip file and installed by name it plays frame for
// frame as the same files copied into assets/ do; one that cannot be used ends the game with
// code 2 and one line before any window; a save loads only into its own episode.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_binary.h"
#include "support/small_episode.h"

namespace fs = std::filesystem;

namespace {

// The player walks into the portal to b.dat, takes a screenshot of its packed walls, walks
// back through the fading portal and starts the scene, whose sound plays at the end.
constexpr const char* WALK = "40: W\n10: -\n20: RIGHT\nF12\n-\n20: LEFT\n40: W\n40: -\nC\n5: -\n";

struct Played {
  std::string dump;
  std::string screenshot;
};

Played play(const std::string& where, const std::string& args, const std::string& env = "") {
  const fs::path dir = fs::current_path() / where;
  fs::create_directories(dir);
  write_file(dir / "walk.demo", WALK);
  const CommandRun run =
      run_binary(MUROV_BINARY, args + " --headless --playdemo walk.demo --dump-state s.json",
                 "cd " + shell_quote(dir.string()) + " && " + env);
  EXPECT_EQ(run.exit_code, 0) << where << ": " << run.all();
  EXPECT_EQ(run.err, "") << where << " " << args;
  return {read_file(dir / "s.json"), read_file(dir / "screenshot.bmp")};
}

}  // namespace

TEST(EpisodePlay, AFolderAZipAndAnInstalledEpisodePlayAsTheSameFilesInAssets) {
  TempDir dir;
  const EpisodeFileMap files = small_episode();
  EpisodeFileMap assets;
  for (const auto& [name, bytes] : files) assets["assets/" + name] = bytes;
  write_files("bare", assets);
  write_files("episode", files);
  write_file("small.zip", episode_zip(files));
  fs::create_directories("data/murov/episodes");
  write_file("data/murov/episodes/small.zip", episode_zip(files));

  const Played bare = play("bare", "a.dat");
  // Half way the player stands in b.dat, whose portal leads back to a.dat.
  const Played half = play("bare", "a.dat --frames 70");
  EXPECT_NE(half.dump.find("\"portal_count\": 1"), std::string::npos) << half.dump;
  EXPECT_NE(half.dump.find("\"level_name\": \"a.dat\""), std::string::npos) << half.dump;
  // The run went where it should: through the portal and back, the scene's sound playing.
  EXPECT_NE(bare.dump.find("\"level_path\": \"a.dat\""), std::string::npos);
  const size_t sound = bare.dump.find("\"sound\": {\"file\": \"assets");
  EXPECT_TRUE(sound != std::string::npos && bare.dump.find("hum.wav", sound) != std::string::npos)
      << bare.dump;
  ASSERT_FALSE(bare.screenshot.empty());
  const Played folder =
      play("bare", "--episode " + shell_quote((fs::current_path() / "episode").string()));
  const Played zip = play("bare", "--episode ../small.zip");
  // Named, from the user's data directory, in a run whose current directory holds nothing.
  const Played installed =
      play("elsewhere", "--episode small", user_data_env(fs::current_path() / "data"));
  for (const Played* p : {&folder, &zip, &installed}) {
    EXPECT_EQ(p->dump, bare.dump);
    EXPECT_TRUE(p->screenshot == bare.screenshot);
  }
  // Without the pack the walls are the built-in ones: the pack was the episode's.
  write_file("episode/textures/texturepack.bin", "");
  fs::remove("episode/textures/texturepack.bin");
  const Played unpacked = play("bare", "--episode ../episode");
  EXPECT_TRUE(unpacked.screenshot != bare.screenshot);
}

TEST(EpisodePlay, AnEpisodeThatCannotBeUsedEndsTheGameWithOneLineAndCode2) {
  LevelBuilder walled_in;  // the spawn cell is a wall
  walled(walled_in);
  walled_in.tile(2, 2, 1);
  struct Case {
    const char* what;
    EpisodeFileMap change;  // files put in (an empty text takes one out)
    bool zipped;
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"no manifest", {{"episode.ini", ""}}, false, "episode.ini", "has no episode.ini"},
      {"a missing key",
       {{"episode.ini", "name=x\nversion=1\nstart=a.dat\n"}},
       true,
       "episode.ini",
       "author is missing"},
      {"a start level missing", {{"a.dat", ""}}, false, "a.dat", "is not in the episode"},
      {"a start level the loader refuses",
       {{"a.dat", walled_in.bytes()}},
       true,
       "a.dat",
       "the loader refuses the start level: start"},
      {"a start that is no level name",
       {{"episode.ini", "name=x\nauthor=y\nversion=1\nstart=a\n"}, {"a", "x"}},
       false,
       "episode.ini",
       "start must name a level file"},
      {"a name that leaves the episode", {{"../up.dat", "x"}}, true, "../up.dat", "leads out"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EpisodeFileMap files = small_episode();
    for (const auto& [name, bytes] : c.change) {
      if (bytes.empty()) {
        files.erase(name);
      } else {
        files[name] = bytes;
      }
    }
    std::string episode = "e";
    if (c.zipped) {
      std::vector<ZipEntry> entries;
      for (const auto& [name, bytes] : files) entries.push_back(stored_entry(name, bytes));
      write_file("e.zip", zip_file(entries));
      episode = "e.zip";
    } else {
      write_files("e", files);
    }
    const auto before =
        std::distance(fs::recursive_directory_iterator("."), fs::recursive_directory_iterator());
    // Not headless and without a display: a game that got as far as its window would say
    // that there is no display and end with code 1.
    const CommandRun run =
        run_binary(MUROV_BINARY, "--episode " + episode, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.exit_code, 2) << c.what << ": " << run.all();
    EXPECT_EQ(run.out, "") << c.what;
    const std::string line =
        "murov: the episode " + episode + " cannot be played: " + c.file + ": ";
    EXPECT_EQ(run.err.rfind(line, 0), 0u) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    EXPECT_EQ(
        std::distance(fs::recursive_directory_iterator("."), fs::recursive_directory_iterator()),
        before)
        << c.what << ": something was written";
  }
  TempDir dir;
  const CommandRun missing = run_binary(MUROV_BINARY, "--episode nowhere --headless");
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("no installed episode of that name"), std::string::npos)
      << missing.err;
  write_files("e", small_episode());
  const CommandRun beside = run_binary(MUROV_BINARY, "a.dat --episode e --headless");
  EXPECT_EQ(beside.exit_code, 2);
  EXPECT_NE(beside.err.find("name no level beside it"), std::string::npos) << beside.err;
}

TEST(EpisodePlay, ASaveLoadsOnlyIntoItsEpisodeAndTheVersionOfItsLevels) {
  TempDir dir;
  EpisodeFileMap files = small_episode();
  write_files("one", files);
  // The same levels in another version: its saves load.
  files["episode.ini"] = "name=Малый эпизод\nauthor=Tests\nversion=1.1\nstart=a.dat\n";
  write_files("same_levels", files);
  // Another version whose second level changed, and another episode.
  EpisodeFileMap changed = files;
  LevelBuilder b;
  walled(b);
  b.tile(12, 10, TILE_PORTAL).portal(12, 10, "a.dat", 3, 2, 0, 1);
  changed["b.dat"] = b.bytes();
  write_files("changed", changed);
  EpisodeFileMap other = files;
  other["episode.ini"] = "name=Другой\nauthor=Tests\nversion=1.0\nstart=a.dat\n";
  write_files("other", other);
  EpisodeFileMap bare;
  for (const auto& [name, bytes] : small_episode()) bare["assets/" + name] = bytes;
  write_files(".", bare);

  write_file("save.demo", "50: -\nF5\n");
  ASSERT_EQ(run_binary(MUROV_BINARY, "--episode one --headless --playdemo save.demo").exit_code, 0);
  ASSERT_TRUE(fs::exists("saves/quick1.sav"));
  struct Case {
    const char* what;
    const char* args;
    const char* said;  // "" for a save that loads
  };
  const Case cases[] = {
      {"the same episode", "--episode one", ""},
      {"another version with the same levels", "--episode same_levels", ""},
      {"a version whose levels changed", "--episode changed",
       "it is a save of a version of this episode whose levels differ"},
      {"another episode", "--episode other", "it is a save of another episode"},
      {"the bare game", "a.dat", "it is a save of another episode"},
  };
  for (const Case& c : cases) {
    const CommandRun run =
        run_binary(MUROV_BINARY, std::string(c.args) + " --headless --continue --frames 1");
    EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.all();
    if (c.said[0] == 0) {
      EXPECT_EQ(run.err, "") << c.what;
    } else {
      EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
    }
  }
}
