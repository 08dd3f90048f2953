// murov-level check-episode and pack-episode: the shipped episode passes, each fault of an
// episode is one line naming its file, and a packed episode holds what its start level
// reaches and nothing else, the same bytes every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "episode/episode_files.h"
#include "murov_level/level_tool.h"
#include "support/small_episode.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

ToolRun level_tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = run_level_tool(args, out, err);
  return {code, out.str(), err.str()};
}

// A short Ogg Vorbis track that decodes.
std::string track() {
  return read_file(fs::path(MUROV_SOURCE_DIR) / "tests" / "sound" / "fixtures" / "tone_a.ogg");
}

}  // namespace

TEST(CheckEpisode, TheShippedEpisodeAndTheSmallOneAreOk) {
  const fs::path shipped = fs::path(MUROV_BINARY).parent_path() / "episodes" / "station.zip";
  const ToolRun run = level_tool({"check-episode", shipped.string()});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "ok\n");
  TempDir dir;
  write_files("e", small_episode());
  EXPECT_EQ(level_tool({"check-episode", "e"}).out, "ok\n");
}

TEST(CheckEpisode, EachFaultIsOneLineNamingItsFile) {
  LevelBuilder walled_in;
  walled(walled_in);
  walled_in.tile(2, 2, 1);
  LevelBuilder to_nowhere;  // a's portal to a level the episode lacks
  walled(to_nowhere);
  to_nowhere.tile(4, 2, TILE_PORTAL).portal(4, 2, "c.dat", 10, 10);
  LevelBuilder into_wall;  // b's portal arrives in a's wall
  walled(into_wall);
  into_wall.tile(12, 10, TILE_PORTAL).portal(12, 10, "a.dat", 0, 0);
  std::string empty_pack = std::string("MVTX\x01\x00\x00\x00", 8);
  const std::string music = "name=x\nauthor=y\nversion=1\nstart=a.dat\nmusic.a.dat=music/a.ogg\n";
  const std::string music_elsewhere =
      "name=x\nauthor=y\nversion=1\nstart=a.dat\nmusic.z.dat=music/a.ogg\n";
  struct Case {
    EpisodeFileMap change;  // an empty text takes a file out
    std::string line;
  };
  const Case cases[] = {
      {{{"a.dat", walled_in.bytes()}},
       "a.dat: the loader refuses it as the start level: start: start.cell"},
      {{{"a.dat", to_nowhere.bytes()}},
       "a.dat: portal 0 leads to c.dat, which the episode does not hold"},
      {{{"b.dat", into_wall.bytes()}},
       "b.dat: portal 0 leads to a.dat, which refuses the arrival at cell (0, 0): start: "
       "start.cell"},
      {{{"sounds/hum.wav", ""}},
       "a.dat: event 0 plays sounds/hum.wav, which the episode does not hold"},
      {{{"sounds/hum.wav", "RIFF, but no wave"}},
       "a.dat: event 0 plays sounds/hum.wav, which is not a wave file the game plays"},
      {{{"textures/texturepack.bin", empty_pack}}, "textures/texturepack.bin: the slot count"},
      {{{"episode.ini", music}}, "episode.ini: music.a.dat: music/a.ogg is not in the episode"},
      {{{"episode.ini", music}, {"music/a.ogg", "RIFF"}}, "music/a.ogg: it is not an Ogg file"},
      {{{"episode.ini", music}, {"music/a.ogg", "OggS" + std::string(400, 'x')}},
       "music/a.ogg: it is not an Ogg Vorbis file that decodes"},
      {{{"episode.ini", music_elsewhere}, {"music/a.ogg", track()}},
       "episode.ini: music.z.dat names a level the episode does not hold"},
      // The music file beside a level, and the track it names in music/.
      {{{"b.music", "# b\nmusic\n"}}, "b.music: it is damaged: line 2 is not name=value"},
      {{{"b.music", "music=../a.ogg\n"}},
       "b.music: it is damaged: line 1: music names no .ogg file of the music folder"},
      {{{"a.music", "music=gone.ogg\n"}},
       "a.music: music names music/gone.ogg, which the episode does not hold"},
      {{{"a.music", "music=a.ogg\n"}, {"music/a.ogg", "OggS" + std::string(400, 'x')}},
       "music/a.ogg: it is not an Ogg Vorbis file that decodes"},
      {{{"c.dat", "MURV"}}, "c.dat: the loader refuses it: file: file.header_read"},
      {{{"episode.ini", "name=x\nauthor=y\nstart=a.dat\n"}},
       "episode.ini: the key version is missing"},
      {{{"../up.dat", "x"}}, "../up.dat: a name that leads out of the episode"},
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
    std::vector<ZipEntry> entries;
    for (const auto& [name, bytes] : files) entries.push_back(deflated_entry(name, bytes));
    write_file("e.zip", zip_file(entries));
    const ToolRun run = level_tool({"check-episode", "e.zip"});
    EXPECT_EQ(run.code, 1) << c.line;
    EXPECT_EQ(run.out.rfind(c.line, 0), 0u) << c.line << "\ngot: " << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
}

TEST(PackEpisode, APackHoldsWhatTheStartLevelReachesAndIsTheSameEveryTime) {
  TempDir dir;
  EpisodeFileMap files = small_episode();
  write_files("src", files);
  write_file("src/notes.txt", "not part of it");
  write_file("src/sounds/unused.wav", files["sounds/hum.wav"]);
  // a.dat's music is its music file's track, b.dat's the manifest's; the music file of a
  // level the episode does not hold and a track no level plays stay behind.
  write_file("src/a.music", "music=a.ogg\n");
  write_file("src/c.music", "music=c.ogg\n");
  fs::create_directories("src/music");
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "unused.ogg"}) {
    write_file(fs::path("src") / "music" / name, track());
  }
  write_file("src/episode.ini", files["episode.ini"] + "music.b.dat=music/b.ogg\n");
  ASSERT_EQ(level_tool({"pack-episode", "src", "-o", "one.zip"}).code, 0);
  ASSERT_EQ(level_tool({"pack-episode", "src", "-o", "two.zip"}).code, 0);
  EXPECT_EQ(read_file("one.zip"), read_file("two.zip"));
  const ToolRun check = level_tool({"check-episode", "one.zip"});
  EXPECT_EQ(check.out, "ok\n");
  // The game reads back the files the start level reaches, and not the others.
  auto packed = std::make_unique<EpisodeFiles>();
  EpisodeRefusal why;
  ASSERT_TRUE(read_episode_files("one.zip", packed.get(), &why)) << why.reason;
  std::set<std::string> names;
  for (uint32_t i = 0; i < packed->count; ++i) names.insert(packed->files[i].name);
  release_episode_files(packed.get());
  EXPECT_EQ(names,
            (std::set<std::string>{"a.dat", "a.music", "b.dat", "episode.ini", "music/a.ogg",
                                   "music/b.ogg", "sounds/hum.wav", "textures/texturepack.bin"}));

  // A level that leads nowhere is named and nothing is written.
  LevelBuilder to_nowhere;
  walled(to_nowhere);
  to_nowhere.tile(4, 2, TILE_PORTAL).portal(4, 2, "c.dat", 10, 10);
  write_file("src/a.dat", to_nowhere.bytes());
  const ToolRun refused = level_tool({"pack-episode", "src", "-o", "three.zip"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("a.dat: portal 0 leads to c.dat, which the episode does not hold"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists("three.zip"));
}
