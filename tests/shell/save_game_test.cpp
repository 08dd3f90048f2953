// Save games in headless runs (whose saves go to the current directory): at every kind of
// moment, F5, more frames, F9 and the rest of the run give the plain run's dump and
// screenshot, and the dump right after the load is the dump taken at the save; damaged,
// cut, foreign and other-version saves are refused with nothing changed; the quicksaves
// rotate; a completed level change writes the autosave that --continue starts from.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "level/entity_kinds.h"
#include "shell/engine_state.h"
#include "shell/main_loop.h"
#include "shell/save_game.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

// The levels of the moments. save.dat: a door right in front of the start, a fading portal
// behind it into second.dat, and a scene that plays a looping sound, shows a subtitle and
// moves the camera. deadly.dat: four enemies around the start. once.dat: a scene that plays
// the one-second sound once.
void write_levels() {
  LevelBuilder save;
  LevelBuilder second;
  LevelBuilder deadly;
  LevelBuilder once;
  for (LevelBuilder* b : {&save, &second, &deadly, &once}) {
    for (int i = 0; i < 32; ++i) b->tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
  }
  save.tile(3, 2, TILE_DOOR_CLOSED)
      .tile(6, 2, TILE_PORTAL)
      .portal(6, 2, "second.dat", 10, 10, 0, 1);
  save.text("hum.wav").text("\xCF\xF0\xE8\xE2\xE5\xF2");
  save.event(0, SCENE_PLAY_SOUND, 0, 0, 0, 1)
      .event(0, SCENE_SHOW_SUBTITLE, 1, 0)
      .event(10, SCENE_MOVE_CAMERA, 160, 600, 200)
      .event(300, SCENE_END);
  once.text("hum.wav").event(0, SCENE_PLAY_SOUND, 0).event(600, SCENE_END);
  for (int32_t dx : {-40, 40}) deadly.entity(160 + dx, 160, TEXTURE_SLOT_ENEMY);
  for (int32_t dy : {-40, 40}) deadly.entity(160, 160 + dy, TEXTURE_SLOT_ENEMY);
  std::filesystem::create_directories("assets/sounds");
  write_file("assets/save.dat", save.bytes());
  write_file("assets/second.dat", second.bytes());
  write_file("assets/deadly.dat", deadly.bytes());
  write_file("assets/once.dat", once.bytes());
  write_file("assets/sounds/hum.wav", wave_file(8, 1, 8000, sample_bytes(8000)));
}

struct RunResult {
  int exit_code;
  std::string dump;
  std::string screenshot;
};

// A headless run of the game in the current directory on demo text; its dump and the
// screenshot it took.
RunResult run(const std::string& level, const std::string& demo_text,
              std::vector<const char*> extra = {}) {
  write_file("run.demo", demo_text);
  std::filesystem::remove("screenshot.bmp");
  std::vector<const char*> args = {"murov",    level.c_str(),  "--headless", "--playdemo",
                                   "run.demo", "--dump-state", "run.json"};
  args.insert(args.end(), extra.begin(), extra.end());
  reset_engine_for_test();
  RunResult r;
  r.exit_code = process_entry(static_cast<int>(args.size()), const_cast<char**>(args.data()));
  r.dump = read_file("run.json");
  r.screenshot = std::filesystem::exists("screenshot.bmp") ? read_file("screenshot.bmp") : "";
  return r;
}

struct Moment {
  const char* name;
  const char* level;
  const char* before;   // up to the frame of the save
  const char* checked;  // a line of the dump the moment is about, as it is at the save
  const char* between;  // the frames between the save and the load
  const char* after;    // the rest of the run, which ends with a screenshot
};

// clang-format off
const Moment MOMENTS[] = {
    {"walking", "save.dat", "20: W RIGHT\n10: S\n", "\"angle\": 80", "30: W LEFT\n", "20: W\n10: D\nF12\n"},
    {"mid_fade", "save.dat", "E\n-\n80: W\n6: -\n", "\"transition_state\": 1", "5: -\n", "40: -\nF12\n"},
    {"scene_with_a_looping_sound", "save.dat", "C\n30: -\n",
     "hum.wav\", \"loop\": 1}", "TAB\n20: W\n", "40: -\nF12\n"},
    {"paused", "save.dat", "10: W\nESC\n", "\"paused\": 1", "ESC\n20: W\n", "ESC\n20: S\nF12\n"},
    {"dead", "deadly.dat", "180: -\n", "\"dead\": 1", "R\n20: W\n", "10: -\nR\n10: -\nF12\n"},
    {"with_a_toast_showing", "save.dat", "L\n5: -\n", "\"toast_timer\": 53", "M\n-\nF\n20: -\n",
     "30: -\nF12\n"},
    {"door_opened_far_away", "save.dat", "E\n-\n32: RIGHT\n100: W\n", "\"y\": 460",
     "100: S\n32: LEFT\nE\n", "10: S\nF12\n"},
    {"holding_the_shotgun", "save.dat", "3\n10: W\n", "\"current_weapon\": 2", "1\n10: W\n",
     "10: S\nF12\n"},
    // Saved half a second into the sound, which ends during the rest of the run: after the
    // load it goes on from where it was, not from its beginning.
    {"scene_with_a_one_shot_sound", "once.dat", "C\n30: -\n", "hum.wav\", \"loop\": 0}",
     "20: -\n", "40: -\nF12\n"},
};
// clang-format on

void PrintTo(const Moment& m, std::ostream* out) { *out << m.name; }

class SaveMoment : public testing::TestWithParam<Moment> {};

TEST_P(SaveMoment, SaveMoreFramesLoadAndTheRunGoesOnAsIfNeverSaved) {
  const Moment& m = GetParam();
  TempDir dir;
  write_levels();
  const std::string before = m.before;
  const RunResult plain = run(m.level, before + "-\n" + m.after);
  const RunResult saved_at = run(m.level, before + "F5\n");
  ASSERT_TRUE(std::filesystem::exists("saves/quick1.sav"));
  std::filesystem::remove_all("saves");
  const RunResult loaded_at = run(m.level, before + "F5\n" + m.between + "F9\n");
  std::filesystem::remove_all("saves");
  const RunResult resumed = run(m.level, before + "F5\n" + m.between + "F9\n" + m.after);
  for (const RunResult* r : {&plain, &saved_at, &loaded_at, &resumed}) ASSERT_EQ(r->exit_code, 0);

  EXPECT_NE(saved_at.dump.find(m.checked), std::string::npos) << m.checked << " in\n"
                                                              << saved_at.dump;
  // The door in front of the start (column 3, row 2) stays as the save has it.
  EXPECT_EQ(json_string(loaded_at.dump, "tiles")[2 * 32 + 3],
            json_string(saved_at.dump, "tiles")[2 * 32 + 3]);
  EXPECT_EQ(loaded_at.dump, saved_at.dump) << "the dump right after the load";
  EXPECT_EQ(resumed.dump, plain.dump);
  ASSERT_FALSE(plain.screenshot.empty());
  EXPECT_TRUE(resumed.screenshot == plain.screenshot) << "the screenshot differs";
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveMoment, testing::ValuesIn(MOMENTS),
                         [](const testing::TestParamInfo<Moment>& info) {
                           return info.param.name;
                         });

// A run that saves once and goes on; the save's bytes.
std::string one_save(const std::string& demo = "20: W\nF5\n5: -\n") {
  EXPECT_EQ(run("save.dat", demo).exit_code, 0);
  return read_file("saves/quick1.sav");
}

// Where the named block starts in a save's bytes.
size_t block_at(const char* block) {
  size_t at = SAVE_HEADER_SIZE;
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  for (uint32_t i = 0; i < count && std::strcmp(blocks[i].name, block) != 0; ++i) {
    if (blocks[i].saved != nullptr) at += blocks[i].size;
  }
  return at;
}

int32_t int_at(const std::string& save, const char* block, size_t offset) {
  int32_t v = 0;
  std::memcpy(&v, save.data() + block_at(block) + offset, sizeof v);
  return v;
}

// The save with the 32-bit value at offset within the named block set to value, and its
// checksum made right: a whole save as a build that means something else might write it.
std::string crafted(const std::string& save, const char* block, size_t offset, int32_t value) {
  std::string out = save;
  std::memcpy(out.data() + block_at(block) + offset, &value, sizeof value);
  const uint32_t crc = save_crc32(out.data() + SAVE_HEADER_SIZE,
                                  static_cast<uint32_t>(out.size() - SAVE_HEADER_SIZE));
  for (int i = 0; i < 4; ++i) out[20 + i] = static_cast<char>(crc >> (8 * i));
  return out;
}

TEST(SaveGames, ABrokenSaveIsRefusedWithALineAndATheGameGoesOnUnchanged) {
  TempDir dir;
  write_levels();
  const std::string good = one_save();
  ASSERT_EQ(good.compare(0, 4, "MVSV"), 0);
  // The run the refused loads must leave as it is: the same frames without F9.
  const std::string demo_without = "20: W RIGHT\n-\n20: W\nF12\n";
  const std::string demo_with = "20: W RIGHT\nF9\n20: W\nF12\n";
  const RunResult reference = run("save.dat", demo_without);

  std::string damaged = good;
  damaged[100] = static_cast<char>(damaged[100] ^ 0x01);
  std::string other_version = good;
  other_version[4] = static_cast<char>(SAVE_VERSION + 1);
  // Version 1's layout word covered the blocks' names and sizes alone.
  std::string version_1 = good;
  version_1[4] = 1;
  // Whole, with its checksum made right, but with 99 entities in the world.
  std::string unfit = good;
  const size_t entity_count_at = 24 + sizeof world.tiles + sizeof world.entities;
  unfit[entity_count_at] = 99;
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 24; i < unfit.size(); ++i) {
    crc ^= static_cast<uint8_t>(unfit[i]);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc = ~crc;
  for (int i = 0; i < 4; ++i) unfit[20 + i] = static_cast<char>(crc >> (8 * i));
  // A scene position past the end of the scene's events.
  const int32_t events = int_at(good, "scene", offsetof(SceneState, scene_event_count));
  ASSERT_GT(events, 0);
  const std::string past_the_scene =
      crafted(good, "scene", offsetof(SceneState, scene_next), events + 1);
  // The name of the level a change goes to, with no end to it: the loader would read on
  // into the rest of the world.
  std::string unended_name = good;
  for (size_t at = 0; at < sizeof world.pending_level_name; at += 4) {
    unended_name =
        crafted(unended_name, "world", offsetof(WorldState, pending_level_name) + at, 0x41414141);
  }
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"damaged", damaged, "it is damaged (its checksum does not match)"},
      {"cut short", good.substr(0, good.size() - 1), "it is cut short"},
      {"cut in its header", good.substr(0, 10), "it is cut short"},
      {"longer than a save", good + "x", "it is damaged (its checksum does not match)"},
      {"not a save", "# some text in a save's place\n", "it is not a save game"},
      {"empty", "", "it is not a save game"},
      {"another version", other_version, "it is of another version"},
      {"version 1", version_1, "it is of another version"},
      {"a count beyond its table", unfit, "its values do not fit the game's tables"},
      {"a scene position beyond its scene", past_the_scene,
       "its values do not fit the game's tables"},
      {"a level name without its end", unended_name, "its values do not fit the game's tables"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("saves");
    std::filesystem::create_directories("saves");
    write_file("saves/quick1.sav", c.bytes);
    write_file("refused.demo", demo_with);
    const CommandRun r =
        run_murov("save.dat --headless --playdemo refused.demo --dump-state refused.json");
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.err, "murov: the save " + host_path_text("saves/quick1.sav") +
                         " is refused: " + std::string(c.why) + "; nothing changed\n")
        << c.what;
    EXPECT_EQ(read_file("refused.json"), reference.dump) << c.what;
    EXPECT_TRUE(read_file("screenshot.bmp") == reference.screenshot) << c.what;
    EXPECT_EQ(read_file("saves/quick1.sav"), c.bytes) << c.what << ": the file is left as it was";
  }

  // A scene position at the end of the scene's events is where every scene ends: it loads.
  const std::string at_the_end = crafted(good, "scene", offsetof(SceneState, scene_next), events);
  reset_engine_for_test();
  EXPECT_EQ(load_save_bytes(reinterpret_cast<const uint8_t*>(at_the_end.data()),
                            static_cast<uint32_t>(at_the_end.size())),
            SAVE_LOADED);
  EXPECT_EQ(scene.scene_next, events);

  std::filesystem::remove_all("saves");
  write_file("refused.demo", demo_with);
  const CommandRun none =
      run_murov("save.dat --headless --playdemo refused.demo --dump-state refused.json");
  EXPECT_EQ(none.err, "murov: there is no save game in " + host_path_text("saves/") + "\n");
  EXPECT_EQ(read_file("refused.json"), reference.dump);
}

TEST(SaveGames, ASaveReplacesTheOldFileThroughATemporaryOneLeavingItWholeTillThen) {
  TempDir dir;
  write_levels();
  ASSERT_EQ(run("save.dat", "10: W\nF5\n10: W\nF5\n10: W\nF5\n").exit_code, 0);
  const std::string first = read_file("saves/quick1.sav");
  // A second name for the first slot's file: what a reader that has it open sees.
  std::error_code error;
  std::filesystem::create_hard_link("saves/quick1.sav", "held.sav", error);
  ASSERT_FALSE(error) << error.message();
  // The fourth save goes to the first slot: a new file takes the name, the old one stays.
  ASSERT_EQ(run("save.dat", "10: RIGHT\nF5\n").exit_code, 0);
  const std::string fourth = read_file("saves/quick1.sav");
  ASSERT_EQ(fourth.compare(0, 4, "MVSV"), 0);
  EXPECT_NE(fourth, first);
  EXPECT_EQ(read_file("held.sav"), first) << "the save was written into the old file";
  EXPECT_FALSE(std::filesystem::exists("saves/quick1.sav.new"));
}

uint32_t sequence_of(const std::string& save) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(save[8 + i])) << (8 * i);
  return v;
}

TEST(SaveGames, QuicksavesRotateOverThreeSlotsAndF9TakesTheNewest) {
  TempDir dir;
  write_levels();
  // Four saves at four places; the fourth replaces the first, and F9 goes back to it.
  const std::string demo = "10: W\nF5\n10: W\nF5\n10: W\nF5\n10: RIGHT\nF5\n";
  const RunResult at_fourth = run("save.dat", demo);
  ASSERT_EQ(at_fourth.exit_code, 0);
  EXPECT_EQ(sequence_of(read_file("saves/quick1.sav")), 4u);
  EXPECT_EQ(sequence_of(read_file("saves/quick2.sav")), 2u);
  EXPECT_EQ(sequence_of(read_file("saves/quick3.sav")), 3u);
  EXPECT_FALSE(std::filesystem::exists("saves/quick4.sav"));
  EXPECT_FALSE(std::filesystem::exists("saves/quick1.sav.new"));
  // A file that is no save counts as the oldest: the next F5 replaces it.
  write_file("saves/quick3.sav", "not a save");
  const RunResult back = run("save.dat", "F9\n30: S\nF5\n");
  EXPECT_EQ(sequence_of(read_file("saves/quick3.sav")), 5u);
  const RunResult loaded = run("save.dat", "30: W\nF9\n");
  EXPECT_EQ(loaded.dump, back.dump);
}

TEST(SaveGames, ALevelChangeWritesTheAutosaveThatContinueStartsFrom) {
  TempDir dir;
  write_levels();
  // Through the door and the fading portal into second.dat, and on for a while.
  const RunResult changed = run("save.dat", "E\n-\n80: W\n60: -\n");
  ASSERT_TRUE(std::filesystem::exists("saves/autosave.sav"));
  EXPECT_EQ(json_number(changed.dump, "entity_count"), 0) << "second.dat";

  // --continue without frames: the autosave's moment, just after the fade, although the
  // start level named is another; with the frames that followed it: the end of that run.
  const RunResult at_autosave = run("deadly.dat", "", {"--continue"});
  EXPECT_EQ(json_number(at_autosave.dump, "transition_state"), 0);
  EXPECT_EQ(json_number(at_autosave.dump, "transition_fade"), 0);
  EXPECT_NE(at_autosave.dump.find("\"level_path\": \"save.dat\""), std::string::npos);
  const long long after =
      json_number(changed.dump, "frame") - json_number(at_autosave.dump, "frame");
  ASSERT_GT(after, 0);
  const RunResult continued = run("deadly.dat", std::to_string(after) + ": -\n", {"--continue"});
  EXPECT_EQ(continued.dump, changed.dump);
  // Without a save --continue says so and starts the level.
  std::filesystem::remove_all("saves");
  write_file("none.demo", "5: -\n");
  const CommandRun none =
      run_murov("deadly.dat --continue --headless --playdemo none.demo --dump-state none.json");
  EXPECT_EQ(none.exit_code, 0);
  EXPECT_EQ(none.err,
            "murov: --continue: there is no save game in " + host_path_text("saves/") + "\n");
  EXPECT_EQ(json_number(read_file("none.json"), "entity_count"), 4);
}

}  // namespace

namespace {

TEST(SaveGames, ASaveThatCannotBeWrittenIsSaidAndTheGameGoesOn) {
  TempDir dir;
  write_levels();
  write_file("saves", "a file where the folder of the saves should be");
  const RunResult without = run("save.dat", "10: W\n-\n10: W\n");
  write_file("save.demo", "10: W\nF5\n10: W\n");
  const CommandRun r = run_murov("save.dat --headless --playdemo save.demo --dump-state save.json");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err,
            "murov: the game could not be saved to " + host_path_text("saves/quick1.sav") + "\n");
  EXPECT_EQ(read_file("save.json"), without.dump);
}

}  // namespace
