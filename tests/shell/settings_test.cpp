// The settings file: its text read and written, damaged text named by its line, and the
// real binary with a window (on SDL's dummy video driver) keeping the settings from run
// to run in the user's settings directory, under the command line and the project file,
// while a headless run leaves them alone; a file in the old place, the data directory, is
// moved, and the window's place is written once it is the user's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/settings.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

TEST(SettingsText, ValuesGoThroughTheTextAndDamagedTextNamesItsLine) {
  SettingValues values;
  values.minimap = 0;
  values.debug_hud = 1;
  values.mouse = 0;
  values.mouse_sensitivity = 55;
  values.volume = 30;
  values.effects_volume = 40;
  values.music_volume = 0;
  values.scene_volume = 90;
  values.fewer_flashes = 1;
  values.window_x = -20;
  values.window_y = 300;
  values.window_w = 800;
  values.window_h = 600;
  values.fullscreen = 1;
  char text[SETTINGS_MAX_BYTES];
  const uint32_t length = compose_settings(values, text, sizeof text);
  ASSERT_GT(length, 0u);
  SettingValues read;
  char why[120] = "";
  ASSERT_EQ(parse_settings(text, length, &read, why, sizeof why), 1) << why;
  EXPECT_TRUE(read == values) << text;

  // Comments, blank lines, blanks around the parts, CRLF and names of a later version.
  const std::string friendly = "# mine\r\n\r\n  volume = 70\r\nsparkles=3\nminimap=0";
  ASSERT_EQ(parse_settings(friendly.data(), static_cast<uint32_t>(friendly.size()), &read, why,
                           sizeof why),
            1)
      << why;
  EXPECT_EQ(read.volume, 70);
  EXPECT_EQ(read.minimap, 0);
  EXPECT_EQ(read.debug_hud, 0) << "the built-in value where the text names none";

  // The window's place is written as far as it is named, and read back with what it names.
  struct Named {
    uint32_t names;
    bool x, w;  // window_x= and window_w= in the text
  };
  for (const Named& n :
       {Named{0, false, false}, Named{SETTINGS_NAME_POSITION, true, false},
        Named{SETTINGS_NAME_SIZE, false, true}, Named{SETTINGS_NAME_PLACE, true, true}}) {
    const uint32_t n_length = compose_settings(values, text, sizeof text, n.names);
    ASSERT_GT(n_length, 0u);
    const std::string written(text, n_length);
    EXPECT_EQ(written.find("\nwindow_x=-20\n") != std::string::npos, n.x) << written;
    EXPECT_EQ(written.find("\nwindow_y=300\n") != std::string::npos, n.x) << written;
    EXPECT_EQ(written.find("\nwindow_w=800\n") != std::string::npos, n.w) << written;
    EXPECT_EQ(written.find("\nwindow_h=600\n") != std::string::npos, n.w) << written;
    EXPECT_NE(written.find("\nfullscreen=1\n"), std::string::npos) << written;
    uint32_t names = 99;
    ASSERT_EQ(parse_settings(text, n_length, &read, why, sizeof why, &names), 1) << why;
    EXPECT_EQ(names, n.names) << written;
  }

  struct Case {
    std::string text;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {"minimap=1\nvolume 50\n", "line 2: not name=value"},
      {"volume=101\n", "line 1: volume must be a number from 0 to 100"},
      {"volume=\n", "line 1: volume must be a number from 0 to 100"},
      {"music_volume=200\n", "line 1: music_volume must be a number from 0 to 100"},
      {"window_w=12\n", "line 1: window_w must be a number from 64 to 16384"},
      {"minimap=yes\n", "line 1: minimap must be a number from 0 to 1"},
      {"mouse_sensitivity=99999999999\n", "line 1: mouse_sensitivity must be a number from 1 to 1000"},
      {std::string("minimap=1\n\0\0\0", 13), "line 2: not text"},
      {std::string(SETTINGS_MAX_BYTES + 1, '#'), "longer than 4096 bytes"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(
        parse_settings(c.text.data(), static_cast<uint32_t>(c.text.size()), &read, why, sizeof why),
        0)
        << c.text;
    EXPECT_STREQ(why, c.why) << c.text;
  }
}

// The game with a window (on SDL's dummy video driver, which shows nothing, on Linux),
// its data directory in data/ of the test's folder and its settings directory in config/
// (Windows keeps the settings in the data directory).
CommandRun windowed(const TempDir& dir, const std::string& args) {
#if defined(_WIN32)
  return run_murov(args, "APPDATA=" + shell_quote(dir.path() + "\\data"));
#else
  return run_murov(args, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" +
                             shell_quote(dir.path() + "/data") +
                             " XDG_CONFIG_HOME=" + shell_quote(dir.path() + "/config"));
#endif
}

#if defined(_WIN32)
const std::string SETTINGS_DIR = "data/murov";
#else
const std::string SETTINGS_DIR = "config/murov";
#endif
const std::string SETTINGS_FILE = SETTINGS_DIR + "/settings.ini";

TEST(SettingsFile, AWindowedGameKeepsItsSettingsFromRunToRun) {
  TempDir dir;
  // Minimap off and the volume down twice, in the first run.
  write_file("keys.demo", "M\n-\nMINUS\n-\nMINUS\n");
  CommandRun first = windowed(dir, "--playdemo keys.demo");
  ASSERT_EQ(first.exit_code, 0) << first.all();
  const std::string file = read_file(SETTINGS_FILE);
  EXPECT_NE(file.find("\nminimap=0\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\nvolume=80\n"), std::string::npos) << file;

  // The next run starts with them; a keyword speaks for its own run only.
  CommandRun second = windowed(dir, "debug-hud --frames 2 --dump-state second.json");
  ASSERT_EQ(second.exit_code, 0) << second.all();
  const std::string dump = read_file("second.json");
  EXPECT_EQ(json_number(dump, "minimap_on"), 0);
  EXPECT_EQ(json_number(dump, "hud_debug"), 1);
  EXPECT_NE(dump.find("\"sound\": {\"file\": \"\", \"loop\": 0, \"volume\": 80}"),
            std::string::npos)
      << dump;
  EXPECT_NE(read_file(SETTINGS_FILE).find("\ndebug_hud=0\n"), std::string::npos);

  // A setting the run changes is kept, also against the keyword's value.
  write_file("hud.demo", "F1\n");
  ASSERT_EQ(windowed(dir, "debug-hud --playdemo hud.demo").exit_code, 0);
  EXPECT_NE(read_file(SETTINGS_FILE).find("\ndebug_hud=0\n"), std::string::npos);
  write_file("project.murovproj", "MouseTurn=0\n");
  ASSERT_EQ(windowed(dir, "clean-hud --playdemo hud.demo").exit_code, 0);
  const std::string after = read_file(SETTINGS_FILE);
  EXPECT_NE(after.find("\ndebug_hud=1\n"), std::string::npos) << after;
  EXPECT_NE(after.find("\nmouse=1\n"), std::string::npos)
      << "MouseTurn=0 is the project's, not a setting";

  // A headless run starts from the built-in settings and writes none.
  const std::string before = read_file(SETTINGS_FILE);
  CommandRun headless = run_murov("--headless --playdemo keys.demo --dump-state headless.json");
  ASSERT_EQ(headless.exit_code, 0) << headless.all();
  EXPECT_EQ(json_number(read_file("headless.json"), "minimap_on"), 0) << "M pressed once";
  EXPECT_EQ(read_file(SETTINGS_FILE), before);
}

TEST(SettingsFile, ADamagedFileIsIgnoredWithOneLineAndWrittenAnew) {
  TempDir dir;
  std::filesystem::create_directories(SETTINGS_DIR);
  write_file(SETTINGS_FILE, "minimap=0\nvolume=loud\n");
  CommandRun run = windowed(dir, "--frames 2 --dump-state state.json");
  EXPECT_EQ(run.exit_code, 0) << run.all();
  EXPECT_EQ(run.err, "murov: the settings file " + dir.path() +
                         host_path_text("/" + SETTINGS_FILE) +
                         " is damaged (line 2: volume must be a number from 0 to 100); the "
                         "built-in settings are used\n");
  EXPECT_EQ(json_number(read_file("state.json"), "minimap_on"), 1);
  std::string fresh = read_file(SETTINGS_FILE);
  EXPECT_NE(fresh.find("\nvolume=100\n"), std::string::npos) << fresh;
}

TEST(SettingsFile, SettingsThatCannotBeWrittenAreSaidAndTheExitCodeStays) {
  struct Case {
    const char* what;
    void (*lay_out)();
  };
  const Case cases[] = {
      {"a file where the settings directory should be",
       [] { write_file(SETTINGS_DIR.substr(0, SETTINGS_DIR.find('/')), "a file"); }},
      // The temporary file is written, but cannot take the settings file's name.
      {"a folder where the settings file should be",
       [] { std::filesystem::create_directories(SETTINGS_FILE); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.lay_out();
    CommandRun run = windowed(dir, "--frames 2");
    EXPECT_EQ(run.exit_code, 0) << c.what;
    EXPECT_EQ(run.err, "murov: the settings could not be written to " + dir.path() +
                           host_path_text("/" + SETTINGS_FILE) + "\n")
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(SETTINGS_FILE + ".new"))
        << c.what << ": the temporary file is left behind";
  }
}

TEST(SettingsFile, ARecordingPlaysBackWithTheSettingsItWasMadeWith) {
  struct Case {
    const char* settings;  // the settings file of the recording game
    const char* set_line;  // the recording's SET line; "" for none
    const char* sound;     // the replay's dump
    long long minimap_on;
  };
  // clang-format off
  const Case cases[] = {
      {"volume=0\n", "SET volume=0\n", "{\"file\": \"\", \"loop\": 0, \"volume\": 0}", 1},
      {"volume=40\nminimap=0\n", "SET minimap=0 volume=40\n",
       "{\"file\": \"\", \"loop\": 0, \"volume\": 40}", 0},
      {"volume=100\n", "", "{\"file\": \"\", \"loop\": 0}", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(SETTINGS_DIR);
    write_file(SETTINGS_FILE, c.settings);
    const CommandRun recording = windowed(dir, "--frames 3 --record rec.demo");
    ASSERT_EQ(recording.exit_code, 0) << c.settings << recording.all();
    const std::string recorded = read_file("rec.demo");
    if (c.set_line[0] == 0) {
      EXPECT_EQ(recorded.find("SET"), std::string::npos) << recorded;
    } else {
      EXPECT_NE(recorded.find(std::string("\n") + c.set_line), std::string::npos) << recorded;
    }
    const CommandRun replay = run_murov("--headless --playdemo rec.demo --dump-state replay.json");
    ASSERT_EQ(replay.exit_code, 0) << replay.all();
    const std::string dump = read_file("replay.json");
    EXPECT_EQ(json_value(dump, "sound"), c.sound) << c.settings;
    EXPECT_EQ(json_number(dump, "minimap_on"), c.minimap_on) << c.settings;
  }
}

TEST(SettingsFile, APortableGameKeepsThemInTheCurrentDirectory) {
  TempDir dir;
  write_file("keys.demo", "M\n");
  ASSERT_EQ(windowed(dir, "--portable --playdemo keys.demo").exit_code, 0);
  EXPECT_NE(read_file("settings.ini").find("\nminimap=0\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("data"));
  EXPECT_FALSE(std::filesystem::exists("config"));
}

// A window that nobody moved or resized leaves its place out of the file, so the next game
// opens it where the screen it finds lets it; a place the file names is written back.
TEST(SettingsFile, TheWindowsPlaceIsWrittenOnlyOnceItIsTheUsers) {
  struct Case {
    const char* file;  // the settings file before the game
    bool position, size;
  };
  const Case cases[] = {
      {"", false, false},
      {"window_x=300\nwindow_y=200\n", true, false},
      {"window_w=960\n", false, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(SETTINGS_DIR);
    write_file(SETTINGS_FILE, c.file);
    const CommandRun run = windowed(dir, "--frames 2");
    ASSERT_EQ(run.exit_code, 0) << run.all();
    const std::string after = read_file(SETTINGS_FILE);
    EXPECT_EQ(after.find("window_x=") != std::string::npos, c.position) << c.file << after;
    EXPECT_EQ(after.find("window_y=") != std::string::npos, c.position) << c.file << after;
    EXPECT_EQ(after.find("window_w=") != std::string::npos, c.size) << c.file << after;
    EXPECT_EQ(after.find("window_h=") != std::string::npos, c.size) << c.file << after;
    EXPECT_NE(after.find("\nfullscreen=0\n"), std::string::npos) << after;
  }
}

#if !defined(_WIN32)
// Settings written by an older game lie in the data directory: the next game reads them
// from there once and moves the file into the settings directory ($XDG_CONFIG_HOME/murov,
// else ~/.config/murov). When the settings directory cannot be made, the file stays where
// it was and both paths are named.
TEST(SettingsFile, AFileInTheOldPlaceIsReadOnceAndMovedToTheSettingsDirectory) {
  struct Case {
    const char* what;
    const char* config_home;  // XDG_CONFIG_HOME in the test's folder; "" for none
    const char* new_file;     // where the file should go
    bool blocked;             // a file stands where the settings directory goes
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", "config", "config/murov/settings.ini", false},
      {"HOME alone", "", "home/.config/murov/settings.ini", false},
      {"a file in the way", "config", "config/murov/settings.ini", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string old_file = dir.path() + "/home/.local/share/murov/settings.ini";
    std::filesystem::create_directories(dir.path() + "/home/.local/share/murov");
    write_file(old_file, "minimap=0\nvolume=40\n");
    if (c.blocked) write_file("config", "not a directory");
    std::string env =
        "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME SDL_VIDEODRIVER=dummy "
        "SDL_AUDIODRIVER=dummy HOME=" +
        shell_quote(dir.path() + "/home");
    if (c.config_home[0] != 0) {
      env += " XDG_CONFIG_HOME=" + shell_quote(dir.path() + "/" + c.config_home);
    }
    const CommandRun run = run_murov("--frames 2 --dump-state state.json", env);
    ASSERT_EQ(run.exit_code, 0) << c.what << run.all();
    const std::string dump = read_file("state.json");
    EXPECT_EQ(json_number(dump, "minimap_on"), 0) << c.what << ": the old file was not read";
    if (c.blocked) {
      EXPECT_NE(run.err.find("murov: the settings file " + old_file + " could not be moved to " +
                             dir.path() + "/" + c.new_file + "\n"),
                std::string::npos)
          << run.err;
      EXPECT_TRUE(std::filesystem::exists(old_file)) << c.what;
      continue;
    }
    EXPECT_EQ(run.err, "") << c.what;
    EXPECT_FALSE(std::filesystem::exists(old_file)) << c.what << ": the old file stayed";
    const std::string moved = read_file(c.new_file);
    EXPECT_NE(moved.find("\nminimap=0\n"), std::string::npos) << c.what << moved;
    EXPECT_NE(moved.find("\nvolume=40\n"), std::string::npos) << c.what << moved;
  }
}
#endif

}  // namespace

namespace {

TEST(VolumeKeys, MinusAndEqualsStepTheVolumeByATenthWithAToast) {
  TempDir dir;
  struct Case {
    const char* keys;
    int volume;  // -1: at 100, where the dump does not name it
    const char* toast;
    long long colour;
  };
  const Case cases[] = {
      {"MINUS\n-\nMINUS\n", 80, "ГРОМКОСТЬ: 80%", 0x00FFFF},
      {"MINUS\n-\nEQUALS\n-\nEQUALS\n", -1, "ГРОМКОСТЬ: 100%", 0x00FFFF},
      {"11: MINUS\n", 90, "ГРОМКОСТЬ: 90%", 0x00FFFF},  // held: one step
      {"MINUS\n-\nMINUS\n-\nMINUS\n-\nMINUS\n-\nMINUS\n-\nMINUS\n-\nMINUS\n-\nMINUS\n-\nMINUS\n-\n"
       "MINUS\n-\nMINUS\n",
       0, "ГРОМКОСТЬ: 0%", 0x808080},
  };
  for (const Case& c : cases) {
    write_file("volume.demo", c.keys);
    const CommandRun r = run_murov("--headless --playdemo volume.demo --dump-state state.json");
    ASSERT_EQ(r.exit_code, 0) << r.all();
    const std::string dump = read_file("state.json");
    const std::string sound = json_value(dump, "sound");
    if (c.volume < 0) {
      EXPECT_EQ(sound, "{\"file\": \"\", \"loop\": 0}") << c.keys;
    } else {
      EXPECT_EQ(sound,
                "{\"file\": \"\", \"loop\": 0, \"volume\": " + std::to_string(c.volume) + "}")
          << c.keys;
    }
    EXPECT_EQ(json_string(dump, "toast_text"), c.toast) << c.keys;
    EXPECT_EQ(json_number(dump, "toast_colour"), c.colour) << c.keys;
  }
}

}  // namespace
