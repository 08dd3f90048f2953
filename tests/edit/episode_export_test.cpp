// export_episode: a level in the editor becomes an episode package that check-episode
// accepts and the game plays, gathered from the level's folder; a level that leads to a
// missing destination is refused with the problem named and nothing written; a level of an
// episode's zip file is read only, shown with the episode's pack, and leaves as a new version.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "episode/episode_files.h"
#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/episode_export.h"
#include "support/run_binary.h"
#include "support/small_episode.h"

namespace fs = std::filesystem;

namespace {

// A short Ogg Vorbis track that decodes.
std::string track() {
  return read_file(fs::path(MUROV_SOURCE_DIR) / "tests" / "sound" / "fixtures" / "tone_a.ogg");
}

// The small episode's levels and files as an author's folder, the start level open in a
// session and changed there, unsaved; b.dat's music file beside it names a track kept in
// ../music, as the shipped sources keep theirs.
void author_folder(EditSession& session) {
  EpisodeFileMap files = small_episode();
  files.erase("episode.ini");
  files["b.music"] = "music=b.ogg\n";
  write_files("work", files);
  fs::create_directories("music");
  write_file("music/b.ogg", track());
  write_file("work/notes.txt", "the author's own notes, no part of the episode");
  std::string out, error;
  ASSERT_TRUE(session.run("open work/a.dat", out, error)) << error;
  ASSERT_TRUE(session.run("tile 8 8 2", out, error)) << error;
}

}  // namespace

TEST(EpisodeExport, AnExportIsAPackageCheckEpisodeAcceptsAndTheGamePlays) {
  TempDir dir;
  EditSession session;
  author_folder(session);
  std::string out, error;
  ASSERT_TRUE(session.run(
      R"(export_episode out.zip name "Два зала" start a.dat author "An Author" version "2.1")", out,
      error))
      << error;
  const CommandRun check = run_binary(MUROV_LEVEL_BINARY, "check-episode out.zip");
  EXPECT_EQ(check.exit_code, 0) << check.all();
  EXPECT_EQ(check.out, "ok\n");
  // The game plays it: the unsaved wall is in it, and the pack, sound and second level.
  write_file("walk.demo", "60: -\n");
  const CommandRun play = run_binary(
      MUROV_BINARY, "--episode out.zip --headless --playdemo walk.demo --dump-state s.json");
  EXPECT_EQ(play.exit_code, 0) << play.all();
  EXPECT_EQ(play.err, "");
  const std::string dump = read_file("s.json");
  EXPECT_NE(dump.find("\"level_path\": \"a.dat\""), std::string::npos);
  auto files = std::make_unique<EpisodeFiles>();
  EpisodeRefusal why;
  ASSERT_TRUE(read_episode_files("out.zip", files.get(), &why)) << why.reason;
  std::set<std::string> names;
  for (uint32_t i = 0; i < files->count; ++i) names.insert(files->files[i].name);
  EXPECT_EQ(names, (std::set<std::string>{"a.dat", "b.dat", "b.music", "episode.ini", "music/b.ogg",
                                          "sounds/hum.wav", "textures/texturepack.bin"}));
  const PlatformMountedFile* start = find_episode_file(*files, "a.dat");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->data[38 + 8 * 32 + 8], 2);  // the wall painted in the editor
  release_episode_files(files.get());
  // The same line the window issues for the same fields.
  EpisodeExport e;
  ASSERT_TRUE(parse_export_episode(
      export_episode_line(EpisodeExport{"x y.zip", "N \"q\"", "a.dat", "A", "3", "D"}), e, error))
      << error;
  EXPECT_EQ(e.out, "x y.zip");
  EXPECT_EQ(e.name, "N \"q\"");
  EXPECT_EQ(e.description, "D");
}

TEST(EpisodeExport, AnExportOfALevelWithAMissingDestinationIsRefused) {
  TempDir dir;
  EditSession session;
  author_folder(session);
  std::string out, error;
  ASSERT_TRUE(session.run("set portal 0 level_name \"gone.dat\"", out, error)) << error;
  EXPECT_FALSE(session.run(R"(export_episode out.zip name "N" start a.dat)", out, error));
  EXPECT_NE(error.find("a.dat: portal 0 leads to gone.dat, which the episode does not hold"),
            std::string::npos)
      << error;
  EXPECT_FALSE(fs::exists("out.zip"));
  for (const char* bad : {"export_episode", "export_episode out.zip start a.dat",
                          "export_episode out.zip name \"N start a.dat",
                          "export_episode out.zip name N start a.dat colour red"}) {
    EXPECT_FALSE(session.run(bad, out, error)) << bad;
    EXPECT_NE(error.find("usage: export_episode"), std::string::npos) << bad << ": " << error;
  }
}

TEST(EpisodeExport, ALevelOfAnEpisodeOpensReadOnlyAndLeavesAsANewVersion) {
  TempDir dir;
  EpisodeFileMap files = small_episode();
  files["episode.ini"] += "name_en=Small\nmusic.a.dat=music/a.ogg\n";
  files["music/a.ogg"] = track();
  write_file("small.zip", episode_zip(files));
  EditSession session;
  std::string out, error;
  ASSERT_TRUE(session.run("open small.zip b.dat", out, error)) << error;
  ASSERT_NE(session.episode(), nullptr);
  EXPECT_EQ(session.episode()->level, "b.dat");
  ASSERT_TRUE(session.run("open small.zip", out, error)) << error;
  EXPECT_EQ(session.episode()->level, "a.dat");  // the start level
  EXPECT_TRUE(session.textures_custom());        // the episode's pack
  ASSERT_TRUE(session.run("tile 8 8 2", out, error)) << error;
  EXPECT_FALSE(session.run("save", out, error));
  EXPECT_NE(error.find("read from the episode small.zip"), std::string::npos) << error;
  EXPECT_EQ(read_file("small.zip"), episode_zip(files));  // untouched

  ASSERT_TRUE(session.run(
      R"(export_episode small-1.1.zip name "Малый эпизод" start a.dat author "Tests" version "1.1")",
      out, error))
      << error;
  auto packed = std::make_unique<EpisodeFiles>();
  EpisodeRefusal why;
  ASSERT_TRUE(read_episode_files("small-1.1.zip", packed.get(), &why)) << why.reason;
  for (const char* same : {"b.dat", "sounds/hum.wav", "textures/texturepack.bin", "music/a.ogg"}) {
    const PlatformMountedFile* f = find_episode_file(*packed, same);
    ASSERT_NE(f, nullptr) << same;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->data), f->size), files[same]) << same;
  }
  const PlatformMountedFile* start = find_episode_file(*packed, "a.dat");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->data[38 + 8 * 32 + 8], 2);
  const PlatformMountedFile* ini = find_episode_file(*packed, "episode.ini");
  ASSERT_NE(ini, nullptr);
  const std::string manifest(reinterpret_cast<const char*>(ini->data), ini->size);
  EXPECT_NE(manifest.find("version=1.1\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("name_en=Small\n"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("music.a.dat=music/a.ogg\n"), std::string::npos) << manifest;
  release_episode_files(packed.get());

  struct Case {
    const char* version;
    const char* next;
  };
  for (const Case& c : {Case{"1.0", "1.1"}, Case{"2", "3"}, Case{"1.9", "1.10"},
                        Case{"beta", "beta.1"}, Case{"", ".1"}}) {
    EXPECT_EQ(next_episode_version(c.version), c.next) << c.version;
  }
  EXPECT_FALSE(session.run("open small.zip c.dat", out, error));
  EXPECT_NE(error.find("holds no level c.dat"), std::string::npos) << error;
}

// A level of an episode is shown as the game plays the episode: with the episode's pack over
// the built-in set, or the built-in set alone, never with a pack beside the zip file. Saved
// as a file of its own, it takes the pack of its new folder.
TEST(EpisodeExport, ALevelOfAnEpisodeShowsTheEpisodesPackUntilItIsSavedOut) {
  TempDir dir;
  EditSession built_in;
  built_in.new_level();  // no pack here: the built-in set
  const std::vector<uint32_t> plain(built_in.texels(), built_in.texels() + ALL_TEXELS);
  std::string folder_pack = std::string("MVTX\x01\x00\x01\x00", 8);
  for (uint32_t i = 0; i < TEXTURE_SLOT_TEXELS; ++i) folder_pack += le32(0xFF000000u | i);
  fs::create_directories("levels/textures");
  write_file("levels/textures/texturepack.bin", folder_pack);
  EpisodeFileMap files = small_episode();
  const std::string episode_pack = files["textures/texturepack.bin"];
  write_file("levels/small.zip", episode_zip(files));
  files.erase("textures/texturepack.bin");
  write_file("levels/bare.zip", episode_zip(files));
  const auto texels = [](const EditSession& s) {
    return std::vector<uint32_t>(s.texels(), s.texels() + ALL_TEXELS);
  };

  EditSession session;
  std::string out, error;
  ASSERT_TRUE(session.run("open levels/bare.zip", out, error)) << error;
  EXPECT_FALSE(session.textures_custom());
  EXPECT_EQ(session.slot_source(), SlotSource::BUILT_IN);
  EXPECT_EQ(session.texture_pack_path(), "");
  EXPECT_EQ(texels(session), plain);

  ASSERT_TRUE(session.run("open levels/small.zip", out, error)) << error;
  std::vector<uint32_t> shown = plain;
  std::memcpy(shown.data(), episode_pack.data() + 8, 4 * TEXTURE_SLOT_TEXELS * 4);
  EXPECT_EQ(texels(session), shown);
  EXPECT_EQ(session.slot_source(), SlotSource::OTHER_PACK);
  EXPECT_NE(session.texture_pack_path().find("small.zip"), std::string::npos);

  // Saved beside the zip file: the pack there is the level's now.
  ASSERT_TRUE(session.run("save levels/mine.txt", out, error)) << error;
  EXPECT_EQ(session.episode(), nullptr);
  shown = plain;
  std::memcpy(shown.data(), folder_pack.data() + 8, TEXTURE_SLOT_TEXELS * 4);
  EXPECT_EQ(texels(session), shown);
  EXPECT_EQ(session.texture_pack_path(),
            (fs::path("levels") / "textures" / "texturepack.bin").string());
}

// A level that has no file yet stands for level.dat, the start the window's dialog offers.
TEST(EpisodeExport, ANewLevelLeavesAsLevelDat) {
  TempDir dir;
  EditSession session;
  std::string out, error;
  ASSERT_TRUE(session.run("tile 8 8 2", out, error)) << error;
  ASSERT_TRUE(session.run(R"(export_episode new.zip name "New" start level.dat)", out, error))
      << error;
  const CommandRun check = run_binary(MUROV_LEVEL_BINARY, "check-episode new.zip");
  EXPECT_EQ(check.exit_code, 0) << check.all();
  auto files = std::make_unique<EpisodeFiles>();
  EpisodeRefusal why;
  ASSERT_TRUE(read_episode_files("new.zip", files.get(), &why)) << why.reason;
  const PlatformMountedFile* start = find_episode_file(*files, "level.dat");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->data[38 + 8 * 32 + 8], 2);
  release_episode_files(files.get());
}
