// The game from the title played headless from demos: the language the locale gives, a new
// game on each difficulty, a save to a named slot loaded back, a damaged slot and one of
// another version listed as such and refused, death and each of the death menu's three
// choices, the tally after a portal, the questions before quitting, the digits that choose
// no weapon while the game menu shows, the episodes New game lists, the first-time toasts
// and a secret found, and the menus chosen with the mouse's pointer. The levels are small
// ones written here; the shipped start level's intro has a test of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "assets/texture_bank.h"
#include "level/entity_kinds.h"
#include "state/world_state.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/screen_pixels.h"
#include "support/temp_dir.h"

#if !defined(_WIN32)
#include "support/scoped_env.h"
#endif

namespace {

// The keys of the menus, as a demo holds them: a key and a frame without it, so that the
// next press is a press of its own.
std::string press(const std::string& key) { return key + "\n-\n"; }
const std::string NEW_GAME = press("RETURN");  // the title's first entry, New game
const std::string NORMAL = press("RETURN");    // the difficulty list starts on Normal
const std::string EASY = press("UP") + press("RETURN");
const std::string HARD = press("DOWN") + press("RETURN");

// Screens as the dump names them (frontend/front_end.h).
constexpr int SCREEN_NONE = 0;
constexpr int SCREEN_TITLE = 1;
constexpr int SCREEN_EPISODES = 2;
constexpr int SCREEN_DIFFICULTY = 3;
constexpr int SCREEN_GAME_MENU = 4;
constexpr int SCREEN_LOAD = 5;
constexpr int SCREEN_CONFIRM = 13;
constexpr int SCREEN_DEATH = 14;
constexpr int SCREEN_TALLY = 15;

constexpr uint32_t ENEMY_HEALTH_60 = KIND_ENEMY | (60u << 8);

// A walled room of 32x32 cells with its spawn at (2, 2) facing east.
LevelBuilder room() {
  LevelBuilder b;
  for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
  return b;
}

int32_t centre(int32_t cell) { return cell * 64 + 32; }

// start.dat: an ammunition pack under the spawn, two guards far off (health 60 and the
// default 100), a medkit and a key, a portal three cells east of the spawn into next.dat
// (which holds four guards around its arrival) and one into far.dat that fades.
void write_levels() {
  LevelBuilder start = room();
  start.entity(centre(2), centre(2), TEXTURE_SLOT_AMMO_PACK)
      .entity(centre(25), centre(25), TEXTURE_SLOT_ENEMY, 0x10000, ENEMY_HEALTH_60)
      .entity(centre(27), centre(25), TEXTURE_SLOT_ENEMY)
      .entity(centre(20), centre(10), TEXTURE_SLOT_MEDKIT)
      .entity(centre(22), centre(10), 6, 0x10000, KIND_KEY);
  start.tile(5, 2, TILE_PORTAL).portal(5, 2, "next.dat", 10, 10, 0, 0);
  start.tile(2, 5, TILE_PORTAL).portal(2, 5, "far.dat", 10, 10, 0, 1);
  LevelBuilder next = room();
  for (int32_t dx : {-40, 40}) next.entity(centre(10) + dx, centre(10), TEXTURE_SLOT_ENEMY);
  for (int32_t dy : {-40, 40}) next.entity(centre(10), centre(10) + dy, TEXTURE_SLOT_ENEMY);
  LevelBuilder distant = room();
  std::filesystem::create_directories("assets");
  write_file("assets/start.dat", start.bytes());
  write_file("assets/next.dat", next.bytes());
  write_file("assets/far.dat", distant.bytes());
}

struct TitleRun {
  int exit_code = -1;
  std::string dump;
  std::string err;
  // The group of the game from the title, and a number of it.
  std::string front_end() const { return json_value(dump, "front_end"); }
  long long screen() const { return json_number(front_end(), "screen"); }
  long long fe(const char* name) const { return json_number(front_end(), name); }
};

// The game from the title on start.dat (or level), headless, in the language given, with
// the demo's frames.
TitleRun play(const std::string& demo, const std::string& level = "start.dat",
              const std::string& language = "0") {
  write_file("run.demo", "SET language=" + language + "\n" + demo);
  std::filesystem::remove("state.json");
  const CommandRun r =
      run_murov(level + " --title --headless --playdemo run.demo --dump-state state.json");
  return TitleRun{r.exit_code, read_file("state.json"), r.err};
}

long long entity_number(const std::string& dump, size_t index, const char* name) {
  return json_number(json_item(json_value(dump, "entities"), index), name);
}

class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override { write_levels(); }
  TempDir dir_;
};

TEST_F(FrontEnd, TheTitleShowsFirstAndNewGameStartsOnTheDifficultyChosen) {
  const TitleRun title = play("20: -\n");
  ASSERT_EQ(title.exit_code, 0) << title.err;
  EXPECT_EQ(title.screen(), SCREEN_TITLE);
  EXPECT_EQ(title.fe("in_game"), 0);
  EXPECT_EQ(json_number(title.dump, "difficulty"), 1);

  const TitleRun choosing = play("10: -\n" + NEW_GAME + "5: -\n");
  EXPECT_EQ(choosing.screen(), SCREEN_DIFFICULTY);
  EXPECT_EQ(choosing.fe("selected"), 1) << "Normal is chosen at first";

  // Enemy health and the rounds of the pack under the spawn, by the README's factors.
  struct Case {
    const char* name;
    std::string keys;
    int difficulty;
    int health_60;
    int health_100;
    int ammo;
  };
  const Case cases[] = {
      {"easy", EASY, 0, 30, 50, 50 + 40},
      {"normal", NORMAL, 1, 60, 100, 50 + 20},
      {"hard", HARD, 2, 90, 150, 50 + 10},
  };
  for (const Case& c : cases) {
    const TitleRun r = play("10: -\n" + NEW_GAME + c.keys + "10: -\n");
    ASSERT_EQ(r.exit_code, 0) << c.name << r.err;
    EXPECT_EQ(r.screen(), SCREEN_NONE) << c.name;
    EXPECT_EQ(r.fe("in_game"), 1) << c.name;
    EXPECT_EQ(json_number(r.dump, "difficulty"), c.difficulty) << c.name;
    EXPECT_EQ(entity_number(r.dump, 1, "health"), c.health_60) << c.name;
    EXPECT_EQ(entity_number(r.dump, 2, "health"), c.health_100) << c.name;
    EXPECT_EQ(json_number(json_value(r.dump, "stats"), "ammo"), c.ammo) << c.name;
  }
}

#if !defined(_WIN32)
// With no language named (by a demo or the settings file) the game starts in the locale's:
// the first of LC_ALL, LC_MESSAGES and LANG that is set decides, Russian for "ru".
TEST_F(FrontEnd, TheLanguageAtFirstFollowsTheLocale) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    int language;  // 0 Russian, 1 English
  };
  const Case cases[] = {
      {"", "", "ru_RU.UTF-8", 0},
      {"", "", "en_GB.UTF-8", 1},
      {"", "", "", 1},
      {"C", "", "ru_RU.UTF-8", 1},
      {"", "ru_UA.UTF-8", "de_DE.UTF-8", 0},
  };
  write_file("run.demo", "5: -\n");
  for (const Case& c : cases) {
    ScopedEnv env;
    env.set("LC_ALL", c.lc_all);
    env.set("LC_MESSAGES", c.lc_messages);
    env.set("LANG", c.lang);
    const CommandRun r =
        run_murov("start.dat --title --headless --playdemo run.demo --dump-state state.json");
    ASSERT_EQ(r.exit_code, 0) << r.all();
    EXPECT_EQ(json_number(json_value(read_file("state.json"), "front_end"), "language"), c.language)
        << c.lc_all << "/" << c.lc_messages << "/" << c.lang;
  }
}
#endif

TEST_F(FrontEnd, AGameSavedToANamedSlotLoadsBackToTheSameGame) {
  // Walk, save to slot 1 under the name the game proposes, walk on.
  const std::string walk = "10: -\n" + NEW_GAME + NORMAL + "20: S\n";
  const std::string save =
      press("ESC") + press("DOWN") + press("RETURN") + "3: -\n" + press("RETURN") + press("RETURN");
  const std::string after = "30: S LEFT\n";
  const TitleRun saved = play(walk + save + after);
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  ASSERT_TRUE(std::filesystem::exists("saves/slot1.sav"));
  EXPECT_EQ(saved.screen(), SCREEN_NONE);

  // From the title: Load game, the first row, then the same keys.
  const std::string load =
      "10: -\n" + press("DOWN") + press("DOWN") + press("RETURN") + "3: -\n" + press("RETURN");
  const TitleRun loaded = play(load + after);
  ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
  EXPECT_EQ(loaded.err.find("refused"), std::string::npos) << loaded.err;
  EXPECT_EQ(without_fps(loaded.dump), without_fps(saved.dump));
}

// A slot that is damaged or of another version is listed as such, greyed, and choosing it
// loads nothing; a whole one below it loads.
TEST_F(FrontEnd, TheLoadListNamesADamagedOrForeignSaveAndWillNotLoadIt) {
  const std::string walk = "10: -\n" + NEW_GAME + NORMAL + "20: S\n";
  const std::string save =
      press("ESC") + press("DOWN") + press("RETURN") + "3: -\n" + press("RETURN") + press("RETURN");
  const std::string after = "30: S LEFT\n";
  const TitleRun saved = play(walk + save + after, "start.dat", "1");
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  // Slot 2 a copy of slot 1, slot 3 a copy with another version, slot 1 a byte changed.
  std::string bytes = read_file("saves/slot1.sav");
  ASSERT_GT(bytes.size(), 100u);
  write_file("saves/slot2.sav", bytes);
  std::string other_version = bytes;
  other_version[4] = 2;
  write_file("saves/slot3.sav", other_version);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
  write_file("saves/slot1.sav", bytes);

  // Load game from the title, Enter on slot 1.
  const std::string list =
      "10: -\n" + press("DOWN") + press("DOWN") + press("RETURN") + "3: -\n" + press("RETURN");
  const TitleRun refused = play(list + "3: -\nF12\n", "start.dat", "1");
  ASSERT_EQ(refused.exit_code, 0) << refused.err;
  EXPECT_EQ(refused.screen(), SCREEN_LOAD);
  EXPECT_EQ(refused.fe("in_game"), 0);
  const std::vector<uint32_t> shot = screenshot_pixels();
  ASSERT_EQ(shot.size(), static_cast<size_t>(FB_PIXELS));
  // The list's rows are 13 pixels high from y 40, their texts 4 pixels in from x 8.
  constexpr uint32_t GREYED = 0x707070;
  EXPECT_TRUE(text_drawn_at(shot.data(), 12, 42, "1  DAMAGED", GREYED));
  EXPECT_TRUE(text_drawn_at(shot.data(), 12, 68, "3  ANOTHER VERSION", GREYED));
  EXPECT_FALSE(text_drawn_at(shot.data(), 12, 55, "2  DAMAGED", GREYED));
  // Below the list, centred: why the save was not loaded, and the line of the menu's keys.
  EXPECT_TRUE(text_drawn_at(shot.data(), 160 - 4 * 7, 204, "DAMAGED", 0xFF8040));
  EXPECT_TRUE(text_drawn_at(shot.data(), 160 - 4 * 37, 228, "UP/DOWN: CHOOSE  ENTER: OK  ESC: BACK",
                            0x00FF00));

  const TitleRun loaded = play(list + press("DOWN") + press("RETURN") + after, "start.dat", "1");
  ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
  EXPECT_EQ(without_fps(loaded.dump), without_fps(saved.dump));
}

TEST_F(FrontEnd, DeathOpensAMenuWhoseThreeChoicesEachDoWhatTheySay) {
  // Into next.dat through the portal east of the spawn (the tally first), where four
  // guards strike until the player, turning about, dies.
  const std::string to_next = "10: -\n" + NEW_GAME + NORMAL + "60: W\n" + press("RETURN");
  const std::string death = to_next + "20: LEFT\n380: -\n";
  const TitleRun dead = play(death);
  ASSERT_EQ(dead.exit_code, 0) << dead.err;
  EXPECT_EQ(json_number(json_value(dead.dump, "stats"), "dead"), 1);
  EXPECT_EQ(dead.screen(), SCREEN_DEATH);
  EXPECT_EQ(json_string(dead.front_end(), "level"), "next.dat");
  ASSERT_TRUE(std::filesystem::exists("saves/autosave.sav")) << "the arrival's autosave";

  struct Case {
    const char* name;
    std::string keys;
  };
  const Case cases[] = {
      {"load last save", press("RETURN")},
      {"restart this level", press("DOWN") + press("RETURN")},
  };
  for (const Case& c : cases) {
    const TitleRun r = play(death + c.keys + "5: -\n");
    ASSERT_EQ(r.exit_code, 0) << c.name << r.err;
    EXPECT_EQ(r.screen(), SCREEN_NONE) << c.name;
    EXPECT_EQ(json_number(json_value(r.dump, "stats"), "dead"), 0) << c.name;
    EXPECT_EQ(json_number(json_value(r.dump, "stats"), "health"), 100) << c.name;
    // The pack under the start level's spawn was taken before the portal: 50 + 20.
    EXPECT_EQ(json_number(json_value(r.dump, "stats"), "ammo"), 70) << c.name;
    // Back where the player entered next.dat, not in the start level.
    EXPECT_EQ(json_string(r.front_end(), "level"), "next.dat") << c.name;
    EXPECT_EQ(json_player_number(r.dump, "x"), centre(10)) << c.name;
    EXPECT_EQ(json_player_number(r.dump, "y"), centre(10)) << c.name;
  }

  // Quit to title asks first: there is progress to lose (the turns since the autosave).
  const TitleRun asked = play(death + press("DOWN") + press("DOWN") + press("RETURN"));
  EXPECT_EQ(asked.screen(), SCREEN_CONFIRM);
  const TitleRun titled = play(death + press("DOWN") + press("DOWN") + press("RETURN") +
                               press("UP") + press("RETURN") + "5: -\n");
  EXPECT_EQ(titled.screen(), SCREEN_TITLE);
  EXPECT_EQ(titled.fe("in_game"), 0);
  EXPECT_EQ(json_number(json_value(titled.dump, "stats"), "dead"), 0);
}

TEST_F(FrontEnd, APortalShowsTheTallyUntilAKeyThenTheNextLevelAndItsAutosave) {
  // South through the fading portal into far.dat; the pack under the spawn is taken.
  const std::string to_portal = "10: -\n" + NEW_GAME + NORMAL + "2: -\nTURN=128\n60: W\n40: -\n";
  const TitleRun tally = play(to_portal);
  ASSERT_EQ(tally.exit_code, 0) << tally.err;
  EXPECT_EQ(tally.screen(), SCREEN_TALLY);
  EXPECT_EQ(tally.fe("tally_kills"), 0);
  EXPECT_EQ(tally.fe("tally_enemies"), 2);
  EXPECT_EQ(tally.fe("tally_items"), 1);
  EXPECT_EQ(tally.fe("tally_item_total"), 3);
  EXPECT_EQ(tally.fe("tally_secret_total"), 0);
  EXPECT_GT(tally.fe("tally_frames"), 10);
  // The level change waits on its black frame; start.dat is still in.
  EXPECT_EQ(json_number(tally.dump, "transition_state"), 2);
  EXPECT_EQ(json_string(tally.front_end(), "level"), "start.dat");
  EXPECT_FALSE(std::filesystem::exists("saves/autosave.sav") &&
               std::filesystem::file_size("saves/autosave.sav") > 0 &&
               json_string(tally.front_end(), "level") != "start.dat");

  std::filesystem::remove_all("saves");
  const TitleRun on = play(to_portal + press("SPACE") + "40: -\n");
  EXPECT_EQ(on.screen(), SCREEN_NONE);
  EXPECT_EQ(json_number(on.dump, "transition_state"), 0);
  EXPECT_EQ(json_string(on.front_end(), "level"), "far.dat");
  EXPECT_TRUE(std::filesystem::exists("saves/autosave.sav"));
}

TEST_F(FrontEnd, QuitAsksOnlyWhileThereIsProgressToLose) {
  // The game ends before its demo does when it quits (the dump's frame tells).
  // At the title nothing is lost: Quit (one up from New game) ends the game at once.
  const TitleRun at_title = play("10: -\n" + press("UP") + press("RETURN") + "100: -\n");
  ASSERT_EQ(at_title.exit_code, 0);
  EXPECT_EQ(json_number(at_title.dump, "running"), 0);
  EXPECT_LT(json_number(at_title.dump, "frame"), 20);

  // In a game that has moved, the game menu's Quit asks; No goes back, Yes quits.
  const std::string played = "10: -\n" + NEW_GAME + NORMAL + "10: S\n";
  const std::string quit = press("ESC") + press("UP") + press("RETURN");
  for (const char* language : {"0", "1"}) {
    const TitleRun asked = play(played + quit + "5: -\nF12\n", "start.dat", language);
    EXPECT_EQ(asked.screen(), SCREEN_CONFIRM);
    EXPECT_EQ(asked.fe("selected"), 1) << "No is chosen at first";
    // The warning under the question lies inside the panel's white inner frame on every
    // row of its letters, in both languages.
    const std::vector<uint32_t> shot = screenshot_pixels();
    ASSERT_EQ(shot.size(), static_cast<size_t>(FB_PIXELS));
    for (int32_t y = 108; y < 116; ++y) {
      const uint32_t* row = shot.data() + y * FB_WIDTH;
      int32_t first_text = FB_WIDTH, last_text = -1, left_frame = FB_WIDTH, right_frame = -1;
      for (int32_t x = 0; x < FB_WIDTH; ++x) {
        if ((row[x] & 0xFFFFFF) == 0xA0A0A0) first_text = std::min(first_text, x);
        if ((row[x] & 0xFFFFFF) == 0xA0A0A0) last_text = std::max(last_text, x);
        if ((row[x] & 0xFFFFFF) == 0xFFFFFF) left_frame = std::min(left_frame, x);
        if ((row[x] & 0xFFFFFF) == 0xFFFFFF) right_frame = std::max(right_frame, x);
      }
      if (last_text < 0) continue;
      EXPECT_LT(left_frame, first_text) << "language " << language << ", row " << y;
      EXPECT_GT(right_frame, last_text) << "language " << language << ", row " << y;
    }
  }
  const TitleRun no = play(played + quit + press("RETURN") + "5: -\n");
  EXPECT_EQ(no.screen(), SCREEN_GAME_MENU);
  const TitleRun yes = play(played + quit + press("UP") + press("RETURN") + "100: -\n");
  EXPECT_EQ(json_number(yes.dump, "running"), 0);
  EXPECT_LT(json_number(yes.dump, "frame"), 60);

  // Saved just before, it quits without a question.
  const std::string save =
      press("ESC") + press("DOWN") + press("RETURN") + "3: -\n" + press("RETURN") + press("RETURN");
  const TitleRun saved = play(played + save + quit + "100: -\n");
  EXPECT_LT(json_number(saved.dump, "frame"), 80);
}

// The engine's pause menu takes digits as its entries and the game as weapons; in the game
// from the title a digit pressed while its game menu shows chooses no weapon. In play 1 is
// the knife.
TEST_F(FrontEnd, WhileAMenuShowsTheDigitsChooseNoWeapon) {
  const std::string game = "10: -\n" + NEW_GAME + NORMAL + "5: -\n";
  auto weapon = [](const TitleRun& r) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return json_number(json_value(r.dump, "options"), "current_weapon");
  };
  const TitleRun menu =
      play(game + press("ESC") + press("1") + press("3") + press("ESC") + "5: -\n");
  EXPECT_EQ(menu.screen(), SCREEN_NONE);
  EXPECT_EQ(weapon(menu), 1);
  const TitleRun played = play(game + press("1") + "5: -\n");
  EXPECT_EQ(weapon(played), 0);
}

TEST_F(FrontEnd, TheMenusTakeTheMousesPointerAndClicksFromADemo) {
  // The title's entries are rows of 14 pixels from y 92, x 96..223; a click on the second
  // row from the top (Continue) with no save chooses nothing, one on the first New game.
  // A pointer that is only there chooses nothing; one that moves chooses the row under it.
  const TitleRun still = play("10: -\n5: POINT=150,122\n");
  EXPECT_EQ(still.fe("selected"), 0);
  const TitleRun hover = play("10: -\nPOINT=150,110\n5: POINT=150,122\n");
  EXPECT_EQ(hover.screen(), SCREEN_TITLE);
  EXPECT_EQ(hover.fe("selected"), 2) << "the pointer chose Load game";
  const TitleRun click = play("10: -\nPOINT=150,95\nPOINT=150,95 MOUSE1\n5: POINT=150,95\n");
  EXPECT_EQ(click.screen(), SCREEN_DIFFICULTY);
  // The right button goes back.
  const TitleRun back = play(
      "10: -\nPOINT=150,95\nPOINT=150,95 MOUSE1\n5: POINT=150,95\n"
      "POINT=150,95 MOUSE2\n5: POINT=150,95\n");
  EXPECT_EQ(back.screen(), SCREEN_TITLE);
}

TEST_F(FrontEnd, NewGameListsTheInstalledEpisodesAndPlaysTheOneChosen) {
  // An installed episode (a folder in episodes/ of the data directory, which is the current
  // one for a headless run here).
  LevelBuilder other = room();
  other.tile(15, 15, 3);
  std::filesystem::create_directories("episodes/other");
  write_file("episodes/other/episode.ini",
             "name=Другой\nname_en=Another\nauthor=Tests\nversion=2\nstart=home.dat\n");
  write_file("episodes/other/home.dat", other.bytes());
  const TitleRun listed = play("10: -\n" + NEW_GAME + "5: -\n");
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(listed.screen(), SCREEN_EPISODES);
  const TitleRun chosen =
      play("10: -\n" + NEW_GAME + press("DOWN") + press("RETURN") + NORMAL + "5: -\n");
  EXPECT_EQ(chosen.screen(), SCREEN_NONE);
  EXPECT_EQ(json_string(chosen.front_end(), "level"), "home.dat");
  EXPECT_EQ(json_string(chosen.dump, "tiles")[15 * 32 + 15], '3');
}

TEST_F(FrontEnd, TheFirstDoorAndPortalSayWhatToDoOnceAndASecretIsCounted) {
  LevelBuilder hints = room();
  hints.tile(3, 2, TILE_DOOR_CLOSED);
  hints.tile(2, 3, TILE_PORTAL).portal(2, 3, "far.dat", 10, 10, 0, 1);
  write_file("assets/hints.dat", hints.bytes());
  write_file("assets/hints.secrets", "# the corner north-west of the spawn\nsecret=1,1\n");
  // Facing the door: its toast, once.
  const TitleRun door = play("10: -\n" + NEW_GAME + NORMAL + "5: -\n", "hints.dat");
  ASSERT_EQ(door.exit_code, 0) << door.err;
  EXPECT_EQ(door.fe("hints_shown"), 2);
  EXPECT_NE(json_string(door.dump, "toast_text").find("ДВЕРЬ: НАЖМИТЕ [E]"), std::string::npos);
  // Turned to the portal south, its toast after the door's is over.
  const TitleRun portal =
      play("10: -\n" + NEW_GAME + NORMAL + "160: -\nTURN=128\n5: -\n", "hints.dat");
  EXPECT_EQ(portal.fe("hints_shown"), 3);
  EXPECT_NE(json_string(portal.dump, "toast_text").find("ПОРТАЛ"), std::string::npos);
  // The secret corner (1, 1) north-west of the spawn, walked into: found.
  const TitleRun secret =
      play("10: -\n" + NEW_GAME + NORMAL + "2: -\nTURN=320\n25: W\n", "hints.dat");
  EXPECT_EQ(secret.fe("secrets_found"), 1);
  EXPECT_NE(json_string(secret.dump, "toast_text").find("ТАЙНИК"), std::string::npos);
}

}  // namespace
