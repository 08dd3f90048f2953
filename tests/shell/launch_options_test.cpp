// Launch options: the case-blind substring search, the project file's weapon keys, the
// command line's level path and keywords, and what a real start-up makes of them.
#include "shell/launch_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "shell/main_loop.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// The two complete weapon modes used as start and expected values. They agree with each other in
// hud_debug, which is 0 in both, and -1 as the last value means no weapon is chosen.
constexpr GameOptions WEAPONS_ON = {1, 0, 1, 1, 1};
constexpr GameOptions WEAPONS_OFF = {0, 0, 0, 0, -1};

// Leaves hud_debug out on purpose of the comparison: the tests check it separately, as weapon keys
// must not touch it.
bool same_weapon_mode(const GameOptions& a, const GameOptions& b) {
  return a.weapons_enabled == b.weapons_enabled && a.weapons_shown == b.weapons_shown &&
         a.crosshair_on == b.crosshair_on && a.current_weapon == b.current_weapon;
}

// Names the mode for failure messages. "mixed" means the four fields match neither mode, as when a
// switch changed some of them but not the rest.
const char* mode_name(const GameOptions& o) {
  if (same_weapon_mode(o, WEAPONS_ON)) return "on";
  if (same_weapon_mode(o, WEAPONS_OFF)) return "off";
  return "mixed";
}

// Folding must be limited to A-Z and a-z. Upper and lower case differ by 0x20, but so do '['
// (0x5B) and '{' (0x7B), '@' (0x40) and '`' (0x60), and the Cyrillic bytes 0xC0 and 0xE0, and
// these pairs have to stay different. In "aaab" the search for "aab" fails at offset 0 on the
// third letter and must go on from offset 1, where it matches.
TEST(LaunchOptions, ContainsTextFoldsOnlyAsciiLetters) {
  struct Case {
    const char* text;
    const char* word;
    int expected;
  };
  const Case cases[] = {
      {"GameMode=0", "gamemode=0", 1},
      {"xxGAMEMODE=0yy", "GameMode=0", 1},
      {"Hello", "hello", 1},
      {"abc", "", 1},  // an empty word is in every non-empty text
      {"", "", 0},     // but not in an empty one
      {nullptr, "a", 0},
      {"", "a", 0},
      {"ab", "abc", 0},  // the text ends first
      {"actio", "action", 0},
      {"transaction.dat", "action", 1},
      {"aaab", "aab", 1},  // a failed start does not skip the next one
      {"\xC0\xE0", "\xE0", 1},
      {"\xC0", "\xE0", 0},  // Cyrillic letters are compared unchanged
      {"[", "{", 0},        // 0x5B is no letter
      {"@", "`", 0},
      {"Z", "z", 1},
      {"A", "a", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contains_text(c.text, c.word), c.expected)
        << (c.text ? c.text : "(null)") << " / " << c.word;
  }
}

// Gives each test its own directory for the project file. The engine is reset on both sides
// because options and world are globals that the plain tests in the same program use as well. As a
// member, dir exists before SetUp runs and is removed after TearDown.
class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine_for_test(); }
  void TearDown() override { reset_engine_for_test(); }
  TempDir dir;
};

TEST_F(ProjectFile, WeaponKeysOfTheFirst1023Bytes) {
  struct Case {
    const char* name;
    std::string contents;  // "<none>": no file
    GameOptions start;
    GameOptions expected;
  };
  // "GameMode=0" has 10 characters, so 1013 bytes of padding put its last one exactly at byte
  // 1023. One more byte of padding pushes the 0 past the limit, and the cut key "GameMode="
  // matches nothing.
  const std::string pad1013(1013, 'x');
  const Case cases[] = {
      {"lower-case GameMode=0", "[game]\ngamemode=0\n", WEAPONS_ON, WEAPONS_OFF},
      {"ShowWeapons=0", "SHOWWEAPONS=0", WEAPONS_ON, WEAPONS_OFF},
      {"GameMode=10 holds GameMode=1", "GameMode=10", WEAPONS_OFF, WEAPONS_ON},
      {"GameMode=1", "  GameMode=1  ", WEAPONS_OFF, WEAPONS_ON},
      {"off keys win over GameMode=1", "GameMode=1\nShowWeapons=0\n", WEAPONS_ON, WEAPONS_OFF},
      {"other values change nothing", "GameMode=2 ShowWeapons=1", WEAPONS_OFF, WEAPONS_OFF},
      {"key ending at byte 1023", pad1013 + "GameMode=0", WEAPONS_ON, WEAPONS_OFF},
      {"key beyond byte 1023", pad1013 + "xGameMode=0", WEAPONS_ON, WEAPONS_ON},
      {"key far beyond", std::string(5000, ' ') + "GameMode=1", WEAPONS_OFF, WEAPONS_OFF},
      {"empty file", "", WEAPONS_OFF, WEAPONS_OFF},
      {"no file", "<none>", WEAPONS_OFF, WEAPONS_OFF},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(PROJECT_FILE);
    if (c.contents != "<none>") write_file(PROJECT_FILE, c.contents);
    options = c.start;
    // Both start modes have 0 here, so the 1 is a marker: it shows that reading the file leaves
    // the HUD option alone.
    options.hud_debug = 1;
    read_project_file();
    EXPECT_TRUE(same_weapon_mode(options, c.expected)) << c.name << ": " << mode_name(options);
    EXPECT_EQ(options.hud_debug, 1) << c.name;
  }
}

// The program name is skipped first, quoted or not, then blanks and tabs, then one argument is
// taken. An unquoted argument ends at a blank, a tab or a quote, so a"b" gives a; a quoted one
// ends at the closing quote or the end of the line. An argument that starts with a dash leaves the
// path empty unless it begins with "--preview:", in exactly that case.
TEST(LaunchOptions, FirstArgumentBecomesTheLevelPath) {
  struct Case {
    const char* line;
    std::string level_path;
  };
  // The longest accepted path has 258 characters. One of 259 is dropped whole, not shortened, so a
  // cut name can't open some other file.
  const std::string a258(258, 'a');
  const std::string a259(259, 'a');
  const std::string line258 = "murov " + a258;
  const std::string line259 = "murov " + a259;
  // The quoted lengths count the blank inside: 250 + 1 + 8 = 259 is too long, 250 + 1 + 7 = 258
  // just fits.
  const std::string quoted259 =
      "murov \"" + std::string(250, 'b') + " " + std::string(8, 'c') + "\"";
  const std::string quoted258 =
      "murov \"" + std::string(250, 'b') + " " + std::string(7, 'c') + "\"";
  // Some rows point into the strings above through c_str(), so those strings must stay alive and
  // unchanged while the table is used.
  const Case cases[] = {
      {"murov", ""},
      {"", ""},
      {"murov ", ""},
      {"murov level2.dat", "level2.dat"},
      {"murov level2.dat more args", "level2.dat"},
      {"murov  \t level2.dat", "level2.dat"},
      {"murov level2.dat\tnext", "level2.dat"},
      {"murov a\"b\"", "a"},
      {"\"C:\\Program Files\\murov.exe\" \"my level.dat\" --headless", "my level.dat"},
      {"\"C:\\Program Files\\murov.exe\"level.dat", "level.dat"},
      {"\"/opt/my games/murov\" \tmaps/a.dat", "maps/a.dat"},
      {"\"unterminated program name level.dat", ""},
      {"murov \"open quote runs to the end", "open quote runs to the end"},
      {"murov \"\"", ""},
      {"murov -abc", ""},
      {"murov --headless --frames 10", ""},
      {"murov -", ""},
      {"murov --preview:MurovPreview_42", "--preview:MurovPreview_42"},
      {"murov --preview:", "--preview:"},
      {"murov --preview", ""},
      {"murov --Preview:x", ""},
      {"murov \"--preview:name with space\"", "--preview:name with space"},
      {"murov /abs/level.dat", "/abs/level.dat"},
      {line258.c_str(), a258},
      {line259.c_str(), ""},
      {quoted258.c_str(), quoted258.substr(7, 258)},
      {quoted259.c_str(), ""},
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    // An old path is put in first, so an expected "" proves that the parser empties the field and
    // does not merely leave it alone.
    std::strcpy(world.level_path, "previous.dat");
    parse_command_line_text(c.line);
    EXPECT_EQ(std::string(world.level_path), c.level_path) << c.line;
  }
  reset_engine_for_test();
}

// Keywords are looked for as substrings of the whole line, program path and level name included,
// so "transaction" and "actionless" both count as "action". All that are found are applied in a
// fixed order and the last one wins: "action" comes after "adventure" and "noweapons", and
// "clean-hud" after "debug-hud". "noweapon" lacks its final s and does nothing.
TEST(LaunchOptions, KeywordsActAnywhereInTableOrder) {
  struct Case {
    const char* line;
    GameOptions start;
    GameOptions expected_weapons;
    int32_t expected_hud;
  };
  const Case cases[] = {
      {"murov", WEAPONS_OFF, WEAPONS_OFF, 0},
      {"murov action", WEAPONS_OFF, WEAPONS_ON, 0},
      {"murov --noweapons", WEAPONS_ON, WEAPONS_OFF, 0},
      {"murov /adventure", WEAPONS_ON, WEAPONS_OFF, 0},
      {"murov adventure action", WEAPONS_ON, WEAPONS_ON, 0},
      {"murov action adventure", WEAPONS_ON, WEAPONS_ON, 0},  // the table's order, not the line's
      {"murov action noweapons", WEAPONS_OFF, WEAPONS_ON, 0},
      {"murov debug-hud", WEAPONS_ON, WEAPONS_ON, 1},
      {"murov --DEBUG-HUD", WEAPONS_ON, WEAPONS_ON, 1},
      {"murov debug-hud clean-hud", WEAPONS_ON, WEAPONS_ON, 0},
      {"murov clean-hud debug-hud", WEAPONS_ON, WEAPONS_ON, 0},
      {"/games/action/murov", WEAPONS_OFF, WEAPONS_ON, 0},
      {"murov maps/transaction.dat", WEAPONS_OFF, WEAPONS_ON, 0},
      {"murov debughud actionless", WEAPONS_OFF, WEAPONS_ON, 0},
      {"murov noweapon", WEAPONS_ON, WEAPONS_ON, 0},
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    // Has to follow the reset, which would otherwise wipe out the start mode.
    options = c.start;
    parse_command_line_text(c.line);
    EXPECT_TRUE(same_weapon_mode(options, c.expected_weapons))
        << c.line << ": " << mode_name(options);
    EXPECT_EQ(options.hud_debug, c.expected_hud) << c.line;
  }
  reset_engine_for_test();
}

// The order of the calls makes the priority: both write the same fields, so the one that runs
// later wins. A line without a keyword writes none of them, and the file's choice stays.
TEST_F(ProjectFile, CommandLineWinsOverTheProjectFile) {
  write_file(PROJECT_FILE, "GameMode=0");
  read_project_file();
  parse_command_line_text("murov action");
  EXPECT_TRUE(same_weapon_mode(options, WEAPONS_ON));

  options = GameOptions{};
  read_project_file();
  parse_command_line_text("murov level.dat");
  EXPECT_TRUE(same_weapon_mode(options, WEAPONS_OFF));
}

TEST(LaunchOptions, ParsesTheProcessCommandLineUnchanged) {
  reset_engine_for_test();
  char program[] = "/opt/murov";
  // The blank is inside a single argument. It must still be one argument after the parser has
  // worked on the line as text, or the path would end at "my".
  char level[] = "my level.dat";
  char headless[] = "--headless";
  char word[] = "debug-hud";
  char* argv[] = {program, level, headless, word};
  platform_set_args(4, argv);
  parse_command_line();
  EXPECT_STREQ(world.level_path, "my level.dat");
  EXPECT_EQ(options.hud_debug, 1);
  // Takes this command line away again, so that later tests do not start with it.
  platform_set_args(0, nullptr);
  reset_engine_for_test();
}

// Words that belong to the run options, and the values after them, must not act as keywords, while
// the rest of the line still does. The level path follows another rule: it looks at the first
// argument of the full line, so "--frames 1 level.dat" gives an empty path even though the first
// two words are run options.
TEST(LaunchOptions, KeywordsAreNotTakenFromTheRunOptionsOrTheirValues) {
  struct Case {
    std::vector<std::string> args;  // after the program path
    GameOptions start;
    GameOptions expected_weapons;
    int32_t expected_hud;
    const char* level_path;
  };
  // clang-format off
  const Case cases[] = {
      {{"--headless", "--frames", "1", "--dump-state", "action.json"}, WEAPONS_OFF, WEAPONS_OFF,
       0, ""},
      {{"--playdemo", "adventure.demo"}, WEAPONS_ON, WEAPONS_ON, 0, ""},
      {{"--record", "noweapons.demo"}, WEAPONS_ON, WEAPONS_ON, 0, ""},
      {{"--timedemo", "debug-hud.demo"}, WEAPONS_ON, WEAPONS_ON, 0, ""},
      {{"--dump-state", "my action dump.json", "--tick-start", "7"}, WEAPONS_OFF, WEAPONS_OFF, 0,
       ""},
      // A value is taken out whatever it looks like, a keyword with dashes too.
      {{"--dump-state", "--action"}, WEAPONS_OFF, WEAPONS_OFF, 0, ""},
      // The game's own arguments still act, before and after the run options.
      {{"level.dat", "--dump-state", "adventure.json", "action"}, WEAPONS_OFF, WEAPONS_ON, 0,
       "level.dat"},
      {{"maps/action.dat", "--playdemo", "clean-hud.demo"}, WEAPONS_OFF, WEAPONS_ON, 0,
       "maps/action.dat"},
      {{"--debug-hud", "--frames", "2", "--record", "clean-hud.demo"}, WEAPONS_ON, WEAPONS_ON, 1,
       ""},
      {{"--headless", "noweapons"}, WEAPONS_ON, WEAPONS_OFF, 0, ""},
      {{"--game", "--sound-log", "action.log", "--headless", "--sound-out", "debug-hud.wav"},
       WEAPONS_OFF, WEAPONS_OFF, 0, ""},
      // The level path is still the first argument of the whole line: an option first
      // leaves it empty, as before.
      {{"--frames", "1", "level.dat"}, WEAPONS_ON, WEAPONS_ON, 0, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    reset_engine_for_test();
    std::vector<std::string> words = {"/opt/murov"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so the vector must be complete before this
    // loop and must not grow or change afterwards.
    for (std::string& w : words) argv.push_back(w.data());
    const int argc = static_cast<int>(argv.size());
    platform_set_args(argc, argv.data());
    // Has to run before parse_command_line(), since it works out which words are run options and
    // leaves the others in run_options.game_line. If it fails, the checks below mean nothing, so
    // the test stops.
    ASSERT_EQ(parse_run_options(argc, argv.data()), RUN_OPTIONS_OK) << words.back();
    // Set after the run options are parsed, so that nothing but parse_command_line() stands
    // between this start mode and the result.
    options = c.start;
    parse_command_line();
    std::string line;
    for (const std::string& w : c.args) line += w + " ";
    EXPECT_TRUE(same_weapon_mode(options, c.expected_weapons))
        << line << ": " << mode_name(options);
    EXPECT_EQ(options.hud_debug, c.expected_hud) << line;
    EXPECT_STREQ(world.level_path, c.level_path) << line;
  }
  // The program's own path still counts.
  reset_engine_for_test();
  char program[] = "/games/action/murov";
  char dump[] = "--dump-state";
  char file[] = "noweapons.json";
  char* argv[] = {program, dump, file};
  platform_set_args(3, argv);
  ASSERT_EQ(parse_run_options(3, argv), RUN_OPTIONS_OK);
  options = WEAPONS_OFF;
  parse_command_line();
  EXPECT_TRUE(same_weapon_mode(options, WEAPONS_ON)) << mode_name(options);
  // The weapon check alone could not show that the file name was taken out, because "action" wins
  // over "noweapons" even when both are present. The remaining line shows it directly.
  EXPECT_STREQ(run_options.game_line, "/games/action/murov");
  reset_engine_for_test();
}

// --- Start-up, in process and as the real program ------------------------------------

TEST_F(ProjectFile, StartUpLoadsTheNamedLevelWithTheLaunchOptions) {
  // The level path is given without a folder. Start-up looks for it under assets, so the file has
  // to be written there.
  std::filesystem::create_directories("assets");
  LevelBuilder level;
  level.spawn_x = 5;
  level.spawn_y = 7;
  write_file("assets/named level.dat", level.bytes());
  write_file(PROJECT_FILE, "ShowWeapons=0");
  char program[] = "murov";
  char name[] = "named level.dat";
  char* argv[] = {program, name};
  platform_set_args(2, argv);
  ASSERT_EQ(start_up(), 1);
  EXPECT_STREQ(world.level_path, "named level.dat");
  // A cell is 64 units wide and the player starts in its middle: cell 5 gives 352 and cell 7 gives
  // 480.
  EXPECT_EQ(player.x, 5 * 64 + 32);
  EXPECT_EQ(player.y, 7 * 64 + 32);
  // The line holds no keyword, so the project file's choice must come through start-up unchanged.
  EXPECT_TRUE(same_weapon_mode(options, WEAPONS_OFF));
  platform_set_args(0, nullptr);
}

// Runs the real program and reads its state dump. The values come from three sources that must not
// disturb each other: the level file gives portals, entities and scene, the project file switches
// weapons off, and the command line turns on the debug HUD.
TEST(LaunchOptionsBinary, DumpShowsTheLevelOptionsPortalsEntitiesAndScene) {
  TempDir dir;
  std::filesystem::create_directories("assets");
  LevelBuilder level;
  level.version = 4;
  level.spawn_x = 3;
  level.spawn_y = 4;
  level.tile(9, 9, TILE_PORTAL).portal(9, 9, "Next Level.dat", 1, 2, 128, 1);
  level.entity(100, 200, 12, 0x8000, 0x04030201);
  level.text("hi").event(0, SCENE_SHOW_SUBTITLE, 0, 0).event(5, SCENE_END);
  write_file("assets/my level.dat", level.bytes());
  write_file(PROJECT_FILE, "GameMode=0");

  // The quotes keep the blank in the level name inside one argument, and the name stands first
  // because no later argument is taken as the path. One frame is enough for the entity to make its
  // first step.
  const CommandRun run =
      run_murov("\"my level.dat\" debug-hud --headless --frames 1 --dump-state s.json");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  const std::string json = read_file("s.json");
  EXPECT_NE(json.find("\"level_path\": \"my level.dat\""), std::string::npos) << json;
  EXPECT_EQ(json_number(json, "weapons_enabled"), 0);
  EXPECT_EQ(json_number(json, "current_weapon"), -1);
  EXPECT_EQ(json_number(json, "hud_debug"), 1);
  EXPECT_EQ(json_number(json, "portal_count"), 1);
  // Compared as one piece of text, so the order of the fields and the line layout count too. The
  // values appear in the order in which portal() received them.
  EXPECT_NE(json.find("\"portals\": [\n    {\"cell_x\": 9, \"cell_y\": 9, \"level_name\": "
                      "\"Next Level.dat\", \"dest_x\": 1, \"dest_y\": 2, \"dest_angle\": 128, "
                      "\"fade\": 1, \"spare\": 0}\n  ]"),
            std::string::npos)
      << json;
  // Behaviour 0x04030201: an enemy of health 2, speed 3 and sight 4 cells; the player at
  // (224, 288) is in sight, so its first frame steps it 3 along both axes. distance2 is
  // the sprite pass's, from the frame drawn: (103 - 224)^2 + (203 - 288)^2.
  EXPECT_NE(json.find("\"entities\": [\n    {\"x\": 103, \"y\": 203, \"texture\": 12, \"scale\": "
                      "32768, \"distance2\": 21866, \"behaviour\": 67305985, \"kind\": 1, "
                      "\"health\": 2, \"state\": 1, \"timer\": 0, \"speed\": 3, "
                      "\"sight_range\": 256}\n  ]"),
            std::string::npos)
      << json;
  // The subtitle and the end mark are two events, but they need just one text.
  EXPECT_EQ(json_number(json, "scene_event_count"), 2);
  EXPECT_EQ(json_number(json, "scene_text_count"), 1);
  EXPECT_EQ(json_number(json, "scene_flags"), 0);
  EXPECT_EQ(json_number(json, "scene_pending"), 0);
  // Needs the lookup inside the player's part of the dump, because entities have an "x" as well.
  // Cell 3 gives 3 * 64 + 32 = 224.
  EXPECT_EQ(json_player_number(json, "x"), 3 * 64 + 32);

  // A dump file named after a keyword switches nothing: weapons stay off, as the project
  // file has them.
  const CommandRun named = run_murov("--headless --frames 1 --dump-state action.json");
  ASSERT_EQ(named.exit_code, 0) << named.all();
  EXPECT_EQ(json_number(read_file("action.json"), "weapons_enabled"), 0);
  EXPECT_EQ(json_number(read_file("action.json"), "current_weapon"), -1);

  // Without a usable first argument the game plays assets/map.dat, else the default level.
  const CommandRun no_level = run_murov("--headless --frames 1 --dump-state d.json");
  ASSERT_EQ(no_level.exit_code, 0) << no_level.all();
  // The level built above has one portal, so an empty list proves that some other level was
  // loaded.
  EXPECT_NE(read_file("d.json").find("\"portals\": []"), std::string::npos);
  std::filesystem::copy_file("assets/my level.dat", "assets/map.dat");
  // The leading dash makes the first argument useless as a path, so the game falls back to
  // assets/map.dat. That file is now a copy of the level with one portal, which tells it apart
  // from the default level.
  run_murov("-xyz --headless --frames 1 --dump-state m.json");
  EXPECT_EQ(json_number(read_file("m.json"), "portal_count"), 1);
}

// A file name may hold any byte; the dump shows it as valid JSON all the same: UTF-8 stays
// as it is, every other byte becomes the code point of its value, and control bytes are
// escaped.
TEST(LaunchOptionsBinary, DumpWritesALevelPathOfAnyBytesAsValidJson) {
  TempDir dir;
  // Bytes are judged by whole sequences. E2 82 AC is complete and stays, while E2 82 without its
  // third byte becomes two separate escapes. C0 AF (overlong), ED A0 80 (a surrogate) and F4 90 80
  // 80 (beyond U+10FFFF) have the shape of UTF-8 but are not valid, so each of their bytes is
  // escaped; F0 9F 98 80 right after is valid and kept.
  struct Case {
    const char* path;  // the first argument's bytes
    const char* json;  // the dumped string, as written
  };
  // clang-format off
  const Case cases[] = {
      {"caf\xE9.dat", "caf\\u00e9.dat"},                 // a Latin-1 letter
      {"\xC3\xBC\xE2\x82\xAC.dat", "\xC3\xBC\xE2\x82\xAC.dat"},  // UTF-8 kept: two and three bytes
      {"a\x80\xBF.dat", "a\\u0080\\u00bf.dat"},          // continuation bytes alone
      {"b\xE2\x82.dat", "b\\u00e2\\u0082.dat"},          // a sequence cut short
      {"c\xC0\xAF\xED\xA0\x80.dat", "c\\u00c0\\u00af\\u00ed\\u00a0\\u0080.dat"},  // overlong, surrogate
      {"d\xF4\x90\x80\x80\xF0\x9F\x98\x80.dat", "d\\u00f4\\u0090\\u0080\\u0080\xF0\x9F\x98\x80.dat"},
      {"e\x01\t\n\x1F.dat", "e\\u0001\\u0009\\u000a\\u001f.dat"},  // control bytes
  };
  // clang-format on
  for (const Case& c : cases) {
    // Quoting is needed because one path contains a tab and a line feed, which would split the
    // argument. No such level exists in the new directory, yet the run must end with code 0 and
    // still report the path it was given.
    const CommandRun run =
        run_murov(shell_quote(c.path) + " --headless --frames 1 --dump-state s.json");
    ASSERT_EQ(run.exit_code, 0) << run.all();
    // The value is compared in its raw written form, quotes included. Decoding it first would hide
    // whether a byte was escaped or copied.
    EXPECT_EQ(json_value(read_file("s.json"), "level_path"), std::string("\"") + c.json + "\"")
        << c.json;
  }
}
}  // namespace
