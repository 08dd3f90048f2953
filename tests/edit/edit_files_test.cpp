// Opening and saving: a level file the editor writes is the one murov-level build makes of
// the same level, byte for byte; a source keeps the comments of what is still in the level
// and loses those of what was deleted; what the loader refuses is not written as a level
// file, and as a source only with allow_invalid; an older file survives a refused save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/level_source_file.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string LEVELS = std::string(MUROV_SOURCE_DIR) + "/content/levels/";

std::string run_ok(EditSession& session, const std::string& line) {
  std::string out, error;
  EXPECT_TRUE(session.run(line, out, error)) << line << ": " << error;
  return out;
}

TEST(EditFiles, LevelFilesAreWhatMurovLevelBuilds) {
  TempDir dir;
  for (const char* name : {"map", "level2"}) {
    const std::string source = LEVELS + name + ".txt";
    const CommandRun built =
        run_binary(MUROV_LEVEL_BINARY, "build " + shell_quote(source) + " -o built.dat");
    ASSERT_EQ(built.exit_code, 0) << built.all();
    EditSession session;
    std::string error;
    ASSERT_TRUE(session.open(source, error)) << error;
    run_ok(session, "save from_source.dat");
    EXPECT_EQ(read_file("from_source.dat"), read_file("built.dat")) << name;
    // A level file opened and saved again, and its source written and built.
    ASSERT_TRUE(session.open("built.dat", error)) << error;
    run_ok(session, "save again.dat");
    run_ok(session, "save again.txt");
    EXPECT_EQ(read_file("again.dat"), read_file("built.dat")) << name;
    ASSERT_EQ(run_binary(MUROV_LEVEL_BINARY, "build again.txt -o rebuilt.dat").exit_code, 0);
    EXPECT_EQ(read_file("rebuilt.dat"), read_file("built.dat")) << name;
  }
}

TEST(EditFiles, SourcesKeepTheCommentsOfWhatIsStillThere) {
  TempDir dir;
  // The shipped start level is written back as it was, every comment in its place.
  EditSession session;
  std::string error;
  ASSERT_TRUE(session.open(LEVELS + "map.txt", error)) << error;
  run_ok(session, "save map.txt");
  EXPECT_EQ(read_file("map.txt"), read_file(LEVELS + "map.txt"));

  write_file(
      "small.txt",
      "# A small level.\n"
      "version 5\n"
      "spawn 2 2 0    # the start\n"
      "\n"
      "map\n"
      "################################  # top\n" +
          [] {
            std::string rows;
            for (int i = 0; i < 30; ++i) rows += "#..............................#\n";
            return rows;
          }() +
          "################################\n"
          "\n"
          "# The guard of the door.\n"
          "entity cell 5 5 texture 13 kind enemy   # guard\n"
          "# A barrel in the corner.\n"
          "entity cell 6 6 texture 11 kind barrel\n"
          "lightmap_rect 1 1 4 4 0x404040   # the start room\n"
          "# the end\n");
  ASSERT_TRUE(session.open("small.txt", error)) << error;
  run_ok(session, "delete entity 0");
  run_ok(session, "entity cell 9 9 texture 14   # a new medkit");
  run_ok(session, "save small.txt");
  const std::string saved = read_file("small.txt");
  for (const char* kept : {"# A small level.\n", "spawn 2 2 0    # the start\n",
                           "################################  # top\n",
                           "# A barrel in the corner.\nentity cell 6 6 texture 11 kind barrel\n",
                           "lightmap_rect 1 1 4 4 0x404040   # the start room\n",
                           "entity cell 9 9 texture 14   # a new medkit\n", "# the end\n"}) {
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\nin:\n" << saved;
  }
  EXPECT_EQ(saved.find("guard"), std::string::npos) << saved;
  // Undo brings the deleted thing back with its comment.
  run_ok(session, "undo 2");
  run_ok(session, "save small2.txt");
  EXPECT_NE(read_file("small2.txt")
                .find("# The guard of the door.\nentity cell 5 5 texture 13 "
                      "kind enemy   # guard\n"),
            std::string::npos);
}

TEST(EditFiles, WhatTheLoaderRefusesIsNotWrittenAsALevelFile) {
  TempDir dir;
  EditSession session;
  run_ok(session, "save good.dat");
  run_ok(session, "save good.txt");
  const std::string good_dat = read_file("good.dat"), good_txt = read_file("good.txt");
  run_ok(session, "tile 2 2 1");  // a wall on the spawn
  std::string out, error;
  EXPECT_FALSE(session.run("save good.dat", out, error));
  EXPECT_EQ(error,
            "good.dat: not written, the loader refuses this level: start: start.cell: the start "
            "cell's tile code must be 0, 6 or 10 (value 1)");
  EXPECT_EQ(read_file("good.dat"), good_dat);  // the older file as it was
  // allow_invalid writes a source the loader refuses, never a level file the game refuses.
  EXPECT_FALSE(session.run("save good.dat allow_invalid", out, error));
  EXPECT_EQ(error.substr(0, 55), "good.dat: not written, the loader refuses this level: s");
  EXPECT_EQ(read_file("good.dat"), good_dat);
  EXPECT_FALSE(session.run("save other.dat allow_invalid", out, error));
  EXPECT_FALSE(fs::exists("other.dat"));
  EXPECT_EQ(session.path(), "good.txt");  // a refused save keeps the current file
  EXPECT_FALSE(session.run("save good.txt", out, error));
  EXPECT_NE(error.find("not written, the loader refuses this level"), std::string::npos);
  EXPECT_EQ(read_file("good.txt"), good_txt);
  EXPECT_TRUE(session.dirty());
  run_ok(session, "save good.txt allow_invalid");
  EXPECT_FALSE(session.dirty());
  const std::string saved = read_file("good.txt");
  EXPECT_NE(saved.find("\nallow_invalid\n"), std::string::npos);
  ASSERT_EQ(run_binary(MUROV_LEVEL_BINARY, "build good.txt -o invalid.dat").exit_code, 0);
  // Nor does a source's own allow_invalid statement make a level file of it.
  EditSession reopened;
  ASSERT_TRUE(reopened.open("good.txt", error)) << error;
  EXPECT_TRUE(reopened.level().allow_invalid);
  EXPECT_FALSE(reopened.run("save reopened.dat", out, error));
  EXPECT_FALSE(fs::exists("reopened.dat"));
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    EXPECT_NE(e.path().extension(), ".tmp") << "a temporary file was left: " << e.path();
  }
}

TEST(EditFiles, AutosavesGoBesideTheFileAndRestore) {
  TempDir dir;
  EditSession session;
  run_ok(session, "save level.txt");
  EXPECT_EQ(session.autosave_path(), "level.txt.autosave.txt");
  run_ok(session, "tile 9 9 4");
  std::string error;
  ASSERT_TRUE(session.write_autosave(error)) << error;
  EditSession later;
  ASSERT_TRUE(later.open("level.txt", error));
  ASSERT_TRUE(later.restore_autosave(later.autosave_path(), error)) << error;
  EXPECT_EQ(later.level().level.tiles[9 * 32 + 9], 4);
  EXPECT_EQ(later.path(), "level.txt");
  EXPECT_TRUE(later.dirty());
  run_ok(later, "save");
  EXPECT_FALSE(fs::exists("level.txt.autosave.txt"));  // a save makes the autosave stale
}

// A new level autosaves in the editor's part of the user's data directory under a name of
// its own; once it is saved under a name its autosave is beside that file, and the new
// level's one is stale and goes.
TEST(EditFiles, SavingANewLevelRemovesItsAutosave) {
  TempDir dir;
  ScopedEnv env;
  env.set("XDG_DATA_HOME", dir.path() + "/data");
  const std::string folder = dir.path() + "/data/murov/murov-edit/";
  for (const char* name : {"first.txt", "first.dat"}) {
    EditSession session;
    const std::string new_autosave = session.autosave_path();
    EXPECT_EQ(new_autosave.rfind(folder + "new-level-", 0), 0u) << new_autosave;
    run_ok(session, "tile 9 9 4");
    std::string error;
    ASSERT_TRUE(session.write_autosave(error)) << error;
    ASSERT_TRUE(fs::exists(new_autosave)) << name;
    run_ok(session, std::string("save ") + name);
    EXPECT_FALSE(fs::exists(new_autosave)) << name;
    EXPECT_EQ(session.autosave_path(), std::string(name) + ".autosave.txt");
    // Another new level's autosave is its own, and a failed save leaves it alone.
    EditSession other;
    EXPECT_NE(other.autosave_path(), new_autosave);
    run_ok(other, "tile 2 2 1");
    ASSERT_TRUE(other.write_autosave(error)) << error;
    std::string out;
    EXPECT_FALSE(other.run(std::string("save refused.dat"), out, error));
    EXPECT_TRUE(fs::exists(other.autosave_path())) << name;
    EXPECT_EQ(EditSession::newest_new_level_autosave(), other.autosave_path());
    other.remove_autosave();
    EXPECT_EQ(EditSession::newest_new_level_autosave(), "");
  }
}

// The autosave offered at start stops being offered once its changes are gone: restored
// and undone (the window removes the autosave of a level without unsaved changes at exit),
// or discarded.
TEST(EditFiles, ARestoredAutosaveGoesWithItsChanges) {
  TempDir dir;
  ScopedEnv env;
  env.set("XDG_DATA_HOME", dir.path() + "/data");
  std::string error;
  {
    EditSession crashed;
    run_ok(crashed, "tile 9 9 4");
    ASSERT_TRUE(crashed.write_autosave(error)) << error;
  }
  const std::string offer = EditSession::newest_new_level_autosave();
  ASSERT_NE(offer, "");
  EditSession next;
  ASSERT_TRUE(next.restore_autosave(offer, error)) << error;
  EXPECT_EQ(next.autosave_path(), offer);  // the restored level autosaves into it
  EXPECT_TRUE(next.dirty());
  ASSERT_TRUE(next.undo());
  EXPECT_FALSE(next.dirty());
  next.remove_autosave();
  EXPECT_EQ(EditSession::newest_new_level_autosave(), "");
  // A level opened with an autosave beside it: discarding the changes removes it.
  run_ok(next, "save level.txt");
  run_ok(next, "tile 3 3 2");
  ASSERT_TRUE(next.write_autosave(error)) << error;
  ASSERT_TRUE(fs::exists("level.txt.autosave.txt"));
  next.remove_autosave();
  EXPECT_FALSE(fs::exists("level.txt.autosave.txt"));
}

}  // namespace
