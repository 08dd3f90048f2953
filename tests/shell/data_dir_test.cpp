// Where the game binary reads its levels from, by where it lies: the build tree's rule (the
// current directory) for a lone binary, the data directory for an installed layout and for
// an unpacked archive, and a level named on the command line that the data directory lacks
// read where it was named; and where it writes screenshots and recordings: an installed
// game into the user's data directory, every other one into the current directory. Each
// case copies the game into a small tree and runs it there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A level whose spawn column tells which file the game loaded.
void write_level(const fs::path& path, uint16_t spawn_column) {
  fs::create_directories(path.parent_path());
  LevelBuilder level;
  level.spawn_x = spawn_column;
  write_file(path, level.bytes());
}

constexpr int32_t CELL_CENTRE = 32;
int32_t column_of(long long x) { return static_cast<int32_t>((x - CELL_CENTRE) / 64); }
constexpr int32_t BUILT_IN = 2;  // the built-in level's start column

// INSTALLED_HERE: a game installed into one folder with installed.txt (the Windows
// installer's layout).
enum Layout { INSTALLED, UNPACKED, LONE, INSTALLED_WITHOUT_ASSETS, INSTALLED_HERE };

// The game placed as the layout has it; returns its path. The data directory holds map.dat
// (spawn column 3) and level2.dat (4).
fs::path place_game(Layout layout, const fs::path& root) {
  const fs::path binary = fs::path(MUROV_BINARY);
  fs::path dir, data;
  switch (layout) {
    case INSTALLED:
    case INSTALLED_WITHOUT_ASSETS:
      dir = root / "usr" / "games";
      data = root / "usr" / "share" / "games" / "murov";
      break;
    case UNPACKED:
    case INSTALLED_HERE:
      dir = data = root / "murov-1.0";
      break;
    case LONE:  // assets beside it, but no mark: a build tree
      dir = data = root / "bin";
      break;
  }
  fs::create_directories(dir);
  fs::create_directories(data);
  if (layout == UNPACKED) write_file(dir / "portable.txt", "marks an unpacked archive\n");
  if (layout == INSTALLED_HERE) write_file(dir / "installed.txt", "marks an installed game\n");
  if (layout != INSTALLED_WITHOUT_ASSETS) {
    write_level(data / "assets" / "map.dat", 3);
    write_level(data / "assets" / "level2.dat", 4);
  }
  const fs::path game = dir / binary.filename();
  fs::copy_file(binary, game);
  return game;
}

TEST(DataDirectory, TheGameReadsItsLevelsFromWhereItLies) {
  struct Case {
    const char* what;
    Layout layout;
    const char* level;  // the command line's level, "" for none
    int32_t column;     // the spawn column of the level loaded
    bool named_here;    // level_path became the named file's absolute path
  };
  const Case cases[] = {
      {"installed: the start level", INSTALLED, "", 3, false},
      {"installed: a shipped level by name, over the current directory's", INSTALLED, "level2.dat",
       4, false},
      {"installed: a level in the current directory", INSTALLED, "mine.dat", 8, true},
      {"installed: one further down", INSTALLED, "sub/deep.dat", 9, true},
      {"installed: the current directory's assets folder", INSTALLED, "assets/own.dat", 7, true},
      {"installed: a name in neither place", INSTALLED, "own.dat", BUILT_IN, false},
      {"unpacked: the start level", UNPACKED, "", 3, false},
      {"installed in one folder: the start level", INSTALLED_HERE, "", 3, false},
      {"installed in one folder: a shipped level by name", INSTALLED_HERE, "level2.dat", 4, false},
      {"unpacked: a level in the current directory", UNPACKED, "mine.dat", 8, true},
      {"a lone binary reads the current directory", LONE, "", 5, false},
      {"a lone binary: assets beside it are not its data", LONE, "level2.dat", 6, false},
      {"installed without assets: the current directory", INSTALLED_WITHOUT_ASSETS, "", 5, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path game = place_game(c.layout, dir.path());
    // The current directory has levels of its own.
    const fs::path here = fs::path(dir.path()) / "play";
    write_level(here / "assets" / "map.dat", 5);
    write_level(here / "assets" / "level2.dat", 6);
    write_level(here / "assets" / "own.dat", 7);
    write_level(here / "mine.dat", 8);
    write_level(here / "sub" / "deep.dat", 9);
    fs::current_path(here);

    const std::string args = std::string(c.level) + " --headless --frames 1 --dump-state s.json";
    const CommandRun run = run_binary(game.string(), args);
    ASSERT_EQ(run.exit_code, 0) << c.what << ": " << run.all();
    const std::string json = read_file("s.json");
    EXPECT_EQ(column_of(json_player_number(json, "x")), c.column) << c.what;
    const std::string level_path = json_string(json, "level_path");
    if (c.named_here) {
      EXPECT_TRUE(fs::path(level_path).is_absolute()) << c.what << ": " << level_path;
      EXPECT_TRUE(fs::equivalent(level_path, here / c.level)) << c.what << ": " << level_path;
    } else {
      EXPECT_EQ(level_path, c.level) << c.what;
    }
  }
}

// The environment that puts the user's data directory at dir/data/murov.
std::string user_data_env(const fs::path& dir) {
#if defined(_WIN32)
  return "APPDATA=" + shell_quote((dir / "data").string());
#else
  return "XDG_DATA_HOME=" + shell_quote((dir / "data").string()) +
         " XDG_CONFIG_HOME=" + shell_quote((dir / "config").string());
#endif
}

TEST(DataDirectory, AnInstalledGameWritesForThePlayerIntoTheUsersDataDirectory) {
  struct Case {
    const char* what;
    Layout layout;
    const char* options;
    bool in_user_dir;  // the screenshot and the recording; else in the current directory
  };
  const Case cases[] = {
      {"installed", INSTALLED, "", true}, {"installed, --portable", INSTALLED, "--portable", false},
      {"unpacked", UNPACKED, "", false},  {"installed in one folder", INSTALLED_HERE, "", true},
      {"a lone binary", LONE, "", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path game = place_game(c.layout, dir.path());
    const fs::path here = fs::path(dir.path()) / "play";
    fs::create_directories(here);
    fs::current_path(here);
    write_file("shot.demo", "2: W\nF12\n");
    const std::string env = user_data_env(dir.path());
    const CommandRun run = run_binary(
        game.string(),
        std::string(c.options) + " --headless --playdemo shot.demo --record rec.demo", env);
    ASSERT_EQ(run.exit_code, 0) << c.what << ": " << run.all();
    const fs::path user_dir = fs::path(dir.path()) / "data" / "murov";
    const fs::path written = c.in_user_dir ? user_dir : here;
    const fs::path not_written = c.in_user_dir ? here : user_dir;
    for (const char* name : {"screenshot.bmp", "rec.demo"}) {
      EXPECT_TRUE(fs::exists(written / name)) << c.what << ": " << name;
      EXPECT_FALSE(fs::exists(not_written / name)) << c.what << ": " << name;
    }
    if (!c.in_user_dir) continue;
    // The recording plays again from anywhere by its name.
    fs::remove("shot.demo");
    const CommandRun again =
        run_binary(game.string(), "--headless --playdemo rec.demo --dump-state s.json", env);
    ASSERT_EQ(again.exit_code, 0) << c.what << ": " << again.all();
    EXPECT_EQ(json_number(read_file("s.json"), "frame"), 3) << c.what;
  }
}

#if !defined(_WIN32)
// A directory path of exactly length bytes under base, in parts a file system takes.
std::string dir_of_length(const std::string& base, size_t length) {
  std::string path = base;
  while (path.size() < length) {
    const size_t left = length - path.size();  // '/' and the part
    size_t part = left - 1;
    // At most 200 bytes a part, and never a single byte left over for the next one.
    if (part > 200) part = left - 201 == 1 ? 150 : 200;
    path += "/" + std::string(part, 'd');
  }
  return path;
}

// An installed game whose user data directory and "screenshot.bmp" join to a path that
// just fits the game's path buffers, and to one a byte too long: the first screenshot goes
// into the user's directory, the second into the current one, and neither run writes past
// a buffer (which the sanitizer build would report).
TEST(DataDirectory, AUserFilePathThatJustFitsIsTakenOneByteMoreIsNot) {
  struct Case {
    const char* what;
    size_t path_length;  // of the user's directory and the file's name joined
    bool in_user_dir;
  };
  const size_t limit = PLATFORM_DIR_SIZE - 1;  // the terminator takes the last byte
  const Case cases[] = {
      {"just fits", limit, true},
      {"a byte too long", limit + 1, false},
  };
  const std::string name = "screenshot.bmp";
  const std::string suffix = "/murov/";
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path game = place_game(INSTALLED, dir.path());
    const fs::path here = fs::path(dir.path()) / "play";
    fs::create_directories(here);
    fs::current_path(here);
    write_file("shot.demo", "2: W\nF12\n");
    const std::string data_home =
        dir_of_length(dir.path() + "/data", c.path_length - name.size() - suffix.size());
    ASSERT_EQ(data_home.size() + suffix.size() + name.size(), c.path_length);
    const CommandRun run = run_binary(game.string(), "--headless --playdemo shot.demo",
                                      "XDG_DATA_HOME=" + shell_quote(data_home));
    ASSERT_EQ(run.exit_code, 0) << c.what << ": " << run.all();
    EXPECT_EQ(fs::exists(data_home + suffix + name), c.in_user_dir) << c.what;
    EXPECT_EQ(fs::exists(here / name), !c.in_user_dir) << c.what;
  }
}
#endif

}  // namespace
