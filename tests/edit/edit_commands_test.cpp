// The editor's commands on its model, without a window: every statement adds or sets what
// the same line adds or sets in a source (murov-level's parser of a whole source is the
// oracle), the verbs change what they name, bad commands say what is wrong and change
// nothing, deleting a record renumbers only the events that name later ones, and undo puts
// the level back byte for byte, for each command and for long random runs of them; a new
// step after an undo drops what was undone, and a texture import undoes and redoes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/level_commands.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_level/level_text.h"
#include "murov_texpack/png_texture.h"
#include "support/temp_dir.h"

namespace {

const std::string LEVEL2 = std::string(MUROV_SOURCE_DIR) + "/content/levels/level2.txt";

// A failed open is recorded by EXPECT_TRUE and the level is returned all the same: gtest's ASSERT
// macros return without a value, so they cannot stand in a function that returns one. Each call
// reads the file again, so no case sees another's edits.
EditLevel open_or_die(const std::string& path) {
  EditLevel level;
  std::string error;
  EXPECT_TRUE(open_level(path, level, error)) << error;
  return level;
}

// Encodes just the inner level. The source comments kept beside it in EditLevel do not reach these
// bytes, which is why the tests that care about them compare write_level_source as well.
std::vector<uint8_t> bytes_of(const EditLevel& level) { return encode_level(level.level); }

// The level a source gives when the line is added at its end.
std::vector<uint8_t> source_with(const EditLevel& level, const std::string& line) {
  LevelSource source;
  std::string error;
  // The expected level comes from text alone: the level is written out as a source, the line is
  // put after it and the whole is parsed from the start. Nothing here goes through
  // apply_level_command, so the two ways of adding a statement check each other.
  EXPECT_TRUE(parse_level_text(write_level_source(level) + line + "\n", "oracle", 0, source, error))
      << error;
  return encode_level(source.level);
}

std::string apply(EditLevel& level, const std::string& line) {
  std::string error;
  // Success gives an empty string and failure gives the message, so one comparison with "" or with
  // the expected error covers both the result and the wording, and a mismatch prints what the
  // command complained of.
  return apply_level_command(level, line, error) ? "" : error;
}

TEST(EditCommands, StatementsAddWhatTheyAddInASource) {
  // Each statement must be valid as one more line of level2's source, so its indexes depend on
  // that level: text 5 adds a text because it is the next index after 0..4.
  const char* const statements[] = {
      "entity cell 5 5 texture 11 kind barrel",
      "entity x 640 y 1056 texture 13 scale 1.25 kind enemy health 50 speed 3 sight_cells 8",
      "entity cell 9 9 texture 12 behaviour 0x05000105",
      "portal cell 5 5 level_name \"map.dat\" dest 28 15 dest_angle 256 fade 1",
      "text 5 \"Новый текст\\nс переводом строки\"",
      "event 500 play_sound stop",
      "event 500 set_fade level 16 frames 30",
      "light cell 8 2 radius 320 intensity 200 type pulsing flags on+flicker color 0xFF8040",
      "light x 100 y 200 radius 64 intensity 10 current_intensity 5 decay 3",
      "tile 3 3 200",
      "tile 4 4 5",
      "lightmap_fill 0x101010",
      "lightmap_rect 2 2 5 6 0x00FF00",
      "lightmap_row 7 0x111111*16 0x222222*16",
      "lightmap_cell 31 31 0xABCDEF",
  };
  for (const char* line : statements) {
    EditLevel level = open_or_die(LEVEL2);
    // Taken before the command runs, since the oracle starts from the level as it is now. Taken
    // afterwards, the written source would already hold the statement and the line would be added
    // a second time.
    const std::vector<uint8_t> want = source_with(level, line);
    EXPECT_EQ(apply(level, line), "") << line;
    EXPECT_EQ(bytes_of(level), want) << line;
  }
}

TEST(EditCommands, SettingsReplaceTheirStatement) {
  // In a source each of these may appear once; a command replaces the level's own.
  const struct {
    const char* line;
    const char* in_source;  // the source's statement it stands for
    // clang-format off
  } settings[] = {
      {"spawn 4 5 128", "spawn 4 5 128"},
      {"ceiling_color 0x102030", "ceiling_color 0x102030"},
      {"floor_color 0xAA000000", "floor_color 0xAA000000"},
      {"scene_flags 0", "scene_flags 0"},
      {"light_mode flat", "light_mode 0"},
      {"ambient_level 90", "ambient_level 90"},
      {"flashlight_on 0", "flashlight_on 0"},
      {"flashlight_cone 12", "flashlight_cone 12"},
  };
  // clang-format on
  for (const auto& s : settings) {
    EditLevel level = open_or_die(LEVEL2);
    EXPECT_EQ(apply(level, s.line), "") << s.line;
    // The statement's keyword, up to the first space: "light_mode flat" gives "light_mode".
    const std::string word = std::string(s.line).substr(0, std::string(s.line).find(' '));
    std::string text = write_level_source(level);
    LevelSource reread;
    std::string error;
    ASSERT_TRUE(parse_level_text(text, "x", 0, reread, error)) << error;
    // Compares the keyword's length of characters and no more, so "light_mode 0" is looked for as
    // its first 10 characters, "light_mode". The value is left to the comparison of bytes below.
    EXPECT_NE(text.find(std::string(s.in_source).substr(0, word.size())), std::string::npos);
    // The round trip: the level after the command, written as a source and parsed again, must
    // encode to the same bytes. A value that the command stored but the source could not express
    // would show up here.
    EXPECT_EQ(encode_level(reread.level), bytes_of(level)) << s.line;
  }
  // A version change converts what versions store differently: version 1 keeps entity
  // positions as Fixed16.
  EditLevel level;
  level = template_level();
  ASSERT_EQ(apply(level, "entity x 100 y 200 texture 3"), "");
  ASSERT_EQ(apply(level, "version 1"), "");
  EXPECT_EQ(level.level.version, 1);
  // In Fixed16 the whole part sits above 16 fraction bits, so the position 100 becomes 100 * 65536
  // = 6553600. The entity was added before the version changed, so this checks the conversion of a
  // stored record and not the reading of a new one.
  EXPECT_EQ(level.level.entities[0].x, 100 << 16);
  EXPECT_EQ(level.level.entities[0].y, 200 << 16);
}

// One level is carried through the whole test and later steps build on earlier ones, so the order
// matters and each command is an ASSERT: after a failed one the indexes and counts below would
// mean something else.
TEST(EditCommands, VerbsChangeWhatTheyName) {
  EditLevel level = template_level();
  ASSERT_EQ(apply(level, "rect 10 12 8 9 4"), "");  // corners in any order, both included
  // The loop takes in a border one cell wide around the rectangle (columns 8..10, rows 9..12), so
  // a rectangle one cell too large is caught as well as one too small.
  for (int row = 8; row <= 13; ++row) {
    for (int col = 7; col <= 11; ++col) {
      const bool inside = row >= 9 && row <= 12 && col >= 8 && col <= 10;
      EXPECT_EQ(level.level.tiles[static_cast<size_t>(row * 32 + col)], inside ? 4 : 0)
          << col << "," << row;
    }
  }
  // Fill takes the 4-connected cells of one code: the rectangle's inside, not the floor.
  ASSERT_EQ(apply(level, "tile 9 10 0"), "");
  // The start cell (8, 9) holds code 4, so that is the code replaced. The hole just made at (9,
  // 10) leaves the remaining cells joined in a ring, all of which the fill can reach.
  ASSERT_EQ(apply(level, "fill 8 9 2"), "");
  int twos = 0;
  for (uint8_t code : level.level.tiles) twos += code == 2;
  // The rectangle is 3 columns by 4 rows, 12 cells, less the one turned back to floor.
  EXPECT_EQ(twos, 11);
  EXPECT_EQ(level.level.tiles[10 * 32 + 9], 0);
  // A fill of the floor stops at the walls around it.
  ASSERT_EQ(apply(level, "fill 1 1 3"), "");
  // This cell has the same code 0 as the floor being filled, but its four neighbours (8, 10), (10,
  // 10), (9, 9) and (9, 11) all hold code 2, so no path leads to it.
  EXPECT_EQ(level.level.tiles[10 * 32 + 9], 0);  // walled in by the rectangle
  // The far end of row 1, reached from (1, 1) along the floor; the corner cell checked next is
  // outer wall of code 1 and must stay as it was.
  EXPECT_EQ(level.level.tiles[1 * 32 + 30], 3);
  EXPECT_EQ(level.level.tiles[0], 1);

  // The text after # is kept as this entity's comment in level.comments, a list parallel to the
  // entities. The deletion further down checks that the two lists stay in step.
  ASSERT_EQ(apply(level, "entity cell 4 4 texture 13 kind enemy  # the guard"), "");
  ASSERT_EQ(apply(level, "entity cell 6 4 texture 14"), "");
  ASSERT_EQ(apply(level, "move entity 0 300 301"), "");
  EXPECT_EQ(level.level.entities[0].x, 300);
  EXPECT_EQ(level.level.entities[0].y, 301);
  ASSERT_EQ(apply(level, "set entity 0 cell 7 8"), "");
  // A cell stands for its centre: 7 * 64 + 32 = 480 map units.
  EXPECT_EQ(level.level.entities[0].x, 7 * 64 + 32);
  ASSERT_EQ(apply(level, "set entity 0 x 10"), "");  // x alone keeps y of the cell
  EXPECT_EQ(level.level.entities[0].x, 10);
  EXPECT_EQ(level.level.entities[0].y, 8 * 64 + 32);
  ASSERT_EQ(apply(level, "set entity 0 health 50"), "");
  // The kind is in the low byte and the health in the byte above it: 1 | 50 << 8 = 12801. Setting
  // the health must leave the enemy kind in place, whereas setting behaviour, next, replaces the
  // whole word, health included.
  EXPECT_EQ(level.level.entities[0].behaviour, 1u | 50u << 8);
  ASSERT_EQ(apply(level, "set entity 0 behaviour 7"), "");
  EXPECT_EQ(level.level.entities[0].behaviour, 7u);
  ASSERT_EQ(apply(level, "set entity 0 scale 0.5"), "");
  // Fixed16 again: 0.5 * 65536 = 32768 = 0x8000.
  EXPECT_EQ(level.level.entities[0].scale, 0x8000);
  ASSERT_EQ(apply(level, "delete entity 0"), "");
  ASSERT_EQ(level.level.entities.size(), 1u);
  // The second entity has moved down to index 0. Its comment list entry must move with it, or it
  // would take over the comment of the deleted guard.
  EXPECT_EQ(level.level.entities[0].texture, 14u);
  EXPECT_TRUE(level.comments.entities[0].empty());  // the guard's comment went with it

  ASSERT_EQ(apply(level, "light cell 3 3 radius 100 intensity 50"), "");
  ASSERT_EQ(apply(level, "set light 0 color 0x123456"), "");
  ASSERT_EQ(apply(level, "set light 0 flags 6"), "");
  ASSERT_EQ(apply(level, "move light 0 70 80"), "");
  // The reference is used just for the four checks that follow. After the next command the light
  // is looked up by index again, because a command may replace the list's storage and leave a
  // reference dangling.
  const LightSource& light = level.level.lights[0];
  EXPECT_EQ(light.color, 0x123456);
  EXPECT_EQ(light.flags, 6);
  EXPECT_EQ(light.x, 70);
  EXPECT_EQ(light.y, 80);
  ASSERT_EQ(apply(level, "set light 0 intensity 90"), "");  // the current intensity follows
  EXPECT_EQ(level.level.lights[0].current_intensity, 90);

  ASSERT_EQ(apply(level, "portal cell 2 2 level_name \"a.dat\" dest 1 1"), "");
  ASSERT_EQ(apply(level, "set portal 0 level_name \"b2.dat\""), "");
  ASSERT_EQ(apply(level, "set portal 0 dest 5 6"), "");
  EXPECT_STREQ(level.level.portals[0].level_name, "b2.dat");
  EXPECT_EQ(level.level.portals[0].dest_x, 5);

  // Scene: texts by index (the next adds, an earlier one is replaced), events edited by
  // field, reordered, and deleting a text renumbers the events that name later ones.
  ASSERT_EQ(apply(level, "text 0 \"first\""), "");
  ASSERT_EQ(apply(level, "text 1 \"second\""), "");
  ASSERT_EQ(apply(level, "event 0 show_subtitle text 1 frames 60"), "");
  ASSERT_EQ(apply(level, "event 10 end_scene"), "");
  ASSERT_EQ(apply(level, "set event 0 frames 90"), "");
  // For a subtitle the text index is in arg1 and the frames are in arg2. The later checks on this
  // event read these same two words.
  EXPECT_EQ(level.level.events[0].arg2, 90);
  ASSERT_EQ(apply(level, "set event 0 time 5"), "");
  EXPECT_EQ(level.level.events[0].time, 5);
  // Moves the event at index 1 to index 0. The list is not sorted by time afterwards: end_scene at
  // 10 now stands before the subtitle at 5, and the subtitle is event 1 from here on.
  ASSERT_EQ(apply(level, "reorder event 1 0"), "");
  EXPECT_EQ(level.level.events[0].type, SCENE_END);
  ASSERT_EQ(apply(level, "set text 0 \"replaced\""), "");
  EXPECT_STREQ(level.level.texts[0].text, "replaced");
  ASSERT_EQ(apply(level, "delete text 0"), "");
  EXPECT_EQ(level.level.events[1].arg1, 0);              // it showed text 1, now text 0
  ASSERT_EQ(apply(level, "set event 1 type wait"), "");  // the arguments stay as raw words
  EXPECT_EQ(level.level.events[1].type, SCENE_WAIT);
  // The 90 frames set while the event was a subtitle, untouched by the change of type.
  EXPECT_EQ(level.level.events[1].arg2, 90);
}

TEST(EditCommands, DeletingARecordRenumbersOnlyTheEventsNamingLaterOnes) {
  // Texts 0..2 and portals 0..2; each event names one of them, and a stop names none.
  const std::vector<std::string> scene = {
      "tile 3 3 10",
      "tile 4 3 10",
      "tile 5 3 10",
      "portal cell 3 3 level_name \"a.dat\" dest 2 2",
      "portal cell 4 3 level_name \"b.dat\" dest 2 2",
      "portal cell 5 3 level_name \"c.dat\" dest 2 2",
      "text 0 \"zero\"",
      "text 1 \"one.wav\"",
      "text 2 \"two\"",
      "event 0 show_subtitle text 0",
      "event 0 show_subtitle text 1",
      "event 0 play_sound text 1 loop",
      "event 0 show_subtitle text 2",
      "event 0 play_sound stop",
      "event 1 enter_portal portal 0",
      "event 1 enter_portal portal 1",
      "event 1 enter_portal portal 2",
  };
  const struct {
    const char* deletion;
    // Before the deletion the row is {0, 1, 1, 2, -1, 0, 1, 2}: texts in events 0..3, -1 for the
    // stop, portals in events 5..7. Deleting text 1 takes event 3 from 2 to 1 and leaves events 6
    // and 7 alone, although they hold 1 and 2 too, because there the numbers are portals.
    int32_t arg1[8];  // each event's first argument afterwards
    // clang-format off
  } cases[] = {
      {"delete text 1",   {0, 1, 1, 1, -1, 0, 1, 2}},  // the deleted one's events keep theirs
      {"delete text 0",   {0, 0, 0, 1, -1, 0, 1, 2}},
      {"delete text 2",   {0, 1, 1, 2, -1, 0, 1, 2}},
      {"delete portal 1", {0, 1, 1, 2, -1, 0, 1, 1}},
      {"delete portal 0", {0, 1, 1, 2, -1, 0, 0, 1}},
      {"delete entity 0", {0, 1, 1, 2, -1, 0, 1, 2}},  // names no text or portal
  };
  // clang-format on
  for (const auto& c : cases) {
    EditLevel level = template_level();
    for (const std::string& line : scene) ASSERT_EQ(apply(level, line), "") << line;
    // The scene itself has no entity, so this gives the "delete entity 0" case something to
    // delete.
    ASSERT_EQ(apply(level, "entity cell 6 6 texture 10"), "");
    ASSERT_EQ(apply(level, c.deletion), "") << c.deletion;
    // The deletion must leave the events themselves in place, even those that named the deleted
    // record. Being an ASSERT, it also guards the indexing of the eight events below.
    ASSERT_EQ(level.level.events.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(level.level.events[i].arg1, c.arg1[i]) << c.deletion << ", event " << i;
    }
  }
}

TEST(EditCommands, BadCommandsSayWhatIsWrongAndChangeNothing) {
  const struct {
    const char* line;
    const char* error;
    // clang-format off
  } cases[] = {
      {"tile 32 0 1", "tile: the cell must be inside 0..31"},
      {"tile 1 1 256", "tile code: 256 is outside 0..255"},
      {"rect 0 0 40 3 1", "column 40 is outside 0..31"},
      {"fill 1 1", "usage: fill COLUMN ROW CODE"},
      {"entity cell 4 4", "entity: texture is missing"},
      {"entity cell 4 4 texture 13 kind decoration",
       "entity: kind decoration with health, speed and sight_cells all 0 stores a behaviour "
       "word of 0, and then texture 13 decides the kind; give a health, speed or sight_cells to "
       "keep it decoration"},
      {"delete entity 0", "no entity 0 (the level has 0)"},
      {"delete wall 0", "'wall' is none of entity, portal, light, event, text"},
      {"move portal 0 1 1", "'portal' is none of entity, light"},
      {"set entity 0 texture 3", "no entity 0 (the level has 0)"},
      {"spawn 1 2", "usage: spawn COLUMN ROW ANGLE"},
      {"version 9", "version must be 1..5"},
      {"text 3 \"x\"", "text 3 out of order: the next text is 0"},
      {"event 0 fly_away", "event type: unknown name 'fly_away' (one of end_scene, wait, "
                           "move_camera, turn_camera, show_subtitle, hide_subtitle, play_sound, "
                           "set_fade, enter_portal, or a number)"},
      {"lightmap_cell 1 40 0x111111", "lightmap_cell: row 40 is outside 0..31"},
      {"teleport 1 2", "unknown statement 'teleport'"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EditLevel level = template_level();
    // The source text is compared, not the encoded bytes, so that a change to the comments alone
    // would be noticed too.
    const std::string before = write_level_source(level);
    EXPECT_EQ(apply(level, c.line), c.error) << c.line;
    // Shows that a command is checked before it writes anything: "rect 0 0 40 3 1" covers many
    // cells inside the map, yet none of them may be painted.
    EXPECT_EQ(write_level_source(level), before) << c.line;
  }
  // What the version cannot store is refused as in a source.
  EditLevel old = template_level();
  ASSERT_EQ(apply(old, "version 1"), "");
  EXPECT_EQ(apply(old, "portal cell 2 2 level_name \"a.dat\" dest 1 1"),
            "portals need version 2 or later (this level is version 1)");
  // The same limit met from the other side: the portal is there first and the version change is
  // what gets refused. The message names version 1, the one asked for, while the level stays at
  // version 5, so a refused conversion leaves nothing half done.
  EditLevel with_portal = template_level();
  ASSERT_EQ(apply(with_portal, "portal cell 2 2 level_name \"a.dat\" dest 1 1"), "");
  EXPECT_EQ(apply(with_portal, "version 1"),
            "portals need version 2 or later (this level is version 1)");
  EXPECT_EQ(with_portal.level.version, 5);
}

// A session on level2 with the command applied: undo must give the level's bytes and its
// source text back exactly, and redo the command's.
TEST(EditUndo, EveryCommandIsUndoneByteForByte) {
  // Each command has to change level2 as it is loaded, since the test demands a different source
  // text afterwards. A new entry must therefore use indexes that exist there and a value other
  // than the present one.
  const char* const commands[] = {
      "tile 5 5 1",
      "rect 20 21 25 25 3",
      "fill 6 3 7",
      "entity cell 5 5 texture 11 kind barrel  # a barrel",
      "portal cell 5 5 level_name \"map.dat\" dest 1 1",
      "text 4 \"Ещё один\"",
      "event 420 hide_subtitle",
      "light cell 6 6 radius 100 intensity 100",
      "lightmap_rect 2 2 8 8 0x123456",
      "lightmap_fill 0x000000",
      "spawn 4 4 64",
      "ceiling_color 0x000000",
      "light_mode dynamic",
      "scene_flags 0",
      "flashlight_range 500",
      "delete entity 3",
      "delete portal 0",
      "delete light 1",
      "delete event 2",
      "delete text 0",
      "move entity 0 100 100",
      "move light 2 700 700",
      "set entity 4 kind decoration",
      "set portal 0 fade 0",
      "set light 3 type static",
      "set event 4 angle 200",
      "set text 1 \"другой\"",
      "reorder event 0 11",
  };
  for (const char* command : commands) {
    // A session for each command, so that the history holds just its one step and the indexes
    // refer to the level as opened.
    EditSession session;
    std::string error, out;
    ASSERT_TRUE(session.open(LEVEL2, error)) << error;
    const std::vector<uint8_t> before = bytes_of(session.level());
    const std::string before_text = write_level_source(session.level());
    ASSERT_TRUE(session.run(command, out, error)) << command << ": " << error;
    const std::vector<uint8_t> after = bytes_of(session.level());
    const std::string after_text = write_level_source(session.level());
    // Without this a command that did nothing would pass, as undoing it would trivially give the
    // same level.
    EXPECT_NE(after_text, before_text) << command;
    EXPECT_TRUE(session.dirty());
    ASSERT_TRUE(session.run("undo", out, error)) << error;
    EXPECT_EQ(bytes_of(session.level()), before) << command;
    EXPECT_EQ(write_level_source(session.level()), before_text) << command;
    // Undoing back to the opened state makes the session clean again: dirty depends on where the
    // session stands, not on whether an edit was ever made.
    EXPECT_FALSE(session.dirty()) << command;
    ASSERT_TRUE(session.run("redo", out, error)) << error;
    EXPECT_EQ(bytes_of(session.level()), after) << command;
    EXPECT_EQ(write_level_source(session.level()), after_text) << command;
  }
}

// Random edits of every kind, some failing, then all undone: the level of the start.
TEST(EditUndo, RandomRunsUndoToTheStart) {
  // The fixed seed lets a failing sequence be repeated. The generator is shared by the four runs,
  // so each run goes on with different edits.
  std::mt19937 random(1234);
  // Gives 0..n-1. The remainder is taken on unsigned values so that it cannot be negative; n must
  // be above 0.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int run = 0; run < 4; ++run) {
    EditSession session;
    std::string error, out;
    ASSERT_TRUE(session.open(LEVEL2, error));
    const std::vector<uint8_t> start = bytes_of(session.level());
    const std::string start_text = write_level_source(session.level());
    for (int step = 0; step < 150; ++step) {
      const std::string c = std::to_string(pick(32)), r = std::to_string(pick(32));
      const std::string n = std::to_string(pick(14));
      // All sixteen are built on every step and one is run. Many indexes reach past what the level
      // has, and the entity index n runs from 0 to 13, so failures are part of the mix. The
      // lightmap colour is a six-digit decimal number read as hex digits, which is still a valid
      // colour.
      const std::string commands[] = {
          "tile " + c + " " + r + " " + std::to_string(pick(16)),
          "rect " + c + " " + r + " " + std::to_string(pick(32)) + " 3 " + std::to_string(pick(16)),
          "fill " + c + " " + r + " " + std::to_string(pick(16)),
          "entity cell " + c + " " + r + " texture " + std::to_string(1 + pick(15)) + " kind key",
          "delete entity " + n,
          "move entity " + n + " " + std::to_string(pick(2048)) + " " + std::to_string(pick(2048)),
          "set entity " + n + " health " + std::to_string(pick(256)),
          "light cell " + c + " " + r + " radius 64 intensity " + std::to_string(pick(256)),
          "delete light " + std::to_string(pick(5)),
          "lightmap_cell " + c + " " + r + " 0x" + std::to_string(100000 + pick(800000)),
          "spawn " + c + " " + r + " " + std::to_string(pick(512)),
          "set event " + std::to_string(pick(13)) + " time " + std::to_string(pick(500)),
          "delete text " + std::to_string(pick(4)),
          "text 0 \"t" + n + "\"",
          "undo",
          "redo",
      };
      // The range of pick must equal the number of entries in commands. The result is ignored on
      // purpose: a failed command must leave no step behind, which the full undo below would
      // otherwise bring to light.
      session.run(commands[pick(16)], out, error);  // some fail, and change nothing
    }
    // Counted at the end, not added up on the way, because the undo and redo commands in the mix
    // also change how many steps stand. The count can be 0, and then there is nothing to ask for.
    const size_t steps = session.undo_steps().size();
    if (steps > 0) {
      ASSERT_TRUE(session.run("undo " + std::to_string(steps), out, error)) << error;
    }
    EXPECT_EQ(bytes_of(session.level()), start) << "run " << run;
    EXPECT_EQ(write_level_source(session.level()), start_text) << "run " << run;
    EXPECT_FALSE(session.dirty());
    EXPECT_FALSE(session.run("undo", out, error));
    // A bare undo means undo 1, and the message gives that count.
    EXPECT_EQ(error, "undo 1: only 0 steps to undo");
  }
}

TEST(EditUndo, AGroupIsOneStep) {
  EditSession session;
  std::string out, error;
  const std::vector<uint8_t> start = bytes_of(session.level());
  // Commands run between begin_group and end_group are gathered, and the step appears in the
  // history once the group ends: here six tiles, columns 3..8, become one step.
  session.begin_group();
  for (int col = 3; col < 9; ++col) {
    ASSERT_TRUE(session.run("tile " + std::to_string(col) + " 5 2", out, error));
  }
  session.end_group();
  ASSERT_EQ(session.undo_steps().size(), 1u);
  // The step's text begins with the group's first command. Ten characters are compared, the length
  // of "tile 3 5 2", so whatever follows it is left open.
  EXPECT_EQ(session.undo_steps()[0].text.substr(0, 10), "tile 3 5 2");
  ASSERT_TRUE(session.undo());
  EXPECT_EQ(bytes_of(session.level()), start);
}

// After an undo, a new step of any kind leaves nothing to redo: redo would otherwise put
// back a step made on a level that no longer exists.
TEST(EditUndo, ANewStepAfterAnUndoLeavesNothingToRedo) {
  TempDir dir;
  uint32_t texels[TEXTURE_SLOT_TEXELS];
  for (uint32_t i = 0; i < TEXTURE_SLOT_TEXELS; ++i) texels[i] = 0x102030 + i;
  std::string png, error;
  ASSERT_TRUE(encode_png_texture(texels, png, error)) << error;
  write_file("red.png", png);
  {
    // Writes the file that the autosave case restores. Its tile at (20, 20) is touched by no other
    // case, and the restored level differs both from the new one and from the edit that was
    // undone.
    EditSession other;
    std::string out;
    ASSERT_TRUE(other.run("tile 20 20 4", out, error));
    ASSERT_TRUE(other.run("save other.txt", out, error)) << error;
  }
  const struct {
    const char* step;
    // Results inside these functions are dropped, because the count of undo steps checked after
    // the call shows whether the step was made.
    std::function<void(EditSession&)> make;
  } cases[] = {
      {"an edit",
       [](EditSession& s) {
         std::string out, e;
         s.run("tile 6 6 3", out, e);
       }},
      {"a group",
       [](EditSession& s) {
         std::string out, e;
         s.begin_group();
         s.run("tile 6 6 3", out, e);
         s.run("tile 7 6 3", out, e);
         s.end_group();
       }},
      {"a texture import",
       [](EditSession& s) {
         std::string out, e;
         s.run("texture 3 red.png", out, e);
       }},
      {"a restored autosave",
       [](EditSession& s) {
         std::string e;
         s.restore_autosave("other.txt", e);
       }},
  };
  for (const auto& c : cases) {
    EditSession session;
    std::string out;
    ASSERT_TRUE(session.run("tile 5 5 2", out, error));
    const std::vector<uint8_t> edited = bytes_of(session.level());
    ASSERT_TRUE(session.undo());
    // The starting point of every case: one edit undone and waiting to be redone. If this did not
    // hold, the checks below would pass without proving anything.
    ASSERT_TRUE(session.can_redo());
    const size_t steps = session.undo_steps().size();
    c.make(session);
    // Also holds for the group, whose two tiles count as one step.
    ASSERT_EQ(session.undo_steps().size(), steps + 1) << c.step;
    EXPECT_FALSE(session.can_redo()) << c.step;
    EXPECT_FALSE(session.run("redo", out, error)) << c.step;
    EXPECT_EQ(error, "redo 1: only 0 steps to redo") << c.step;
    // The undone edit set this cell to 2. It must still be floor after the refused redo, so the
    // refusal has to come before any change.
    EXPECT_EQ(session.level().level.tiles[5 * 32 + 5], 0) << c.step;
    EXPECT_NE(bytes_of(session.level()), edited) << c.step;
  }
}

TEST(EditUndo, ATextureImportIsUndoneAndRedone) {
  TempDir dir;
  uint32_t texels[TEXTURE_SLOT_TEXELS];
  // The product wraps modulo 2^32, as unsigned arithmetic does, and the mask keeps 24 bits: i = 1
  // gives 0x3779B1. As the multiplier is odd, texels less than 2^24 apart get different values, so
  // shifted or swapped texels in the slot would be noticed.
  for (uint32_t i = 0; i < TEXTURE_SLOT_TEXELS; ++i) texels[i] = (i * 2654435761u) & 0xFFFFFF;
  std::string png, error, out;
  ASSERT_TRUE(encode_png_texture(texels, png, error)) << error;
  write_file("noise.png", png);
  EditSession session;
  // A copy of all the slots, since texels() gives a pointer into the session, whose contents
  // change with the import.
  const std::vector<uint32_t> before(session.texels(), session.texels() + ALL_TEXELS);
  const uint64_t revision = session.texture_revision();
  ASSERT_TRUE(session.run("texture 3 noise.png", out, error)) << error;
  std::vector<uint32_t> after = before;
  // Slot 3 begins after three whole slots of texels. The rest of the expected array keeps its old
  // values, so an import that spilled into a neighbouring slot would fail the comparison.
  std::copy(texels, texels + TEXTURE_SLOT_TEXELS, after.begin() + 3 * TEXTURE_SLOT_TEXELS);
  const auto now = [&] {
    return std::vector<uint32_t>(session.texels(), session.texels() + ALL_TEXELS);
  };
  ASSERT_EQ(now(), after);
  // A change to the textures counts as unsaved work just as an edit of the level does.
  EXPECT_TRUE(session.dirty());
  ASSERT_TRUE(session.can_undo());
  EXPECT_EQ(session.undo_steps().back().text, "texture 3 noise.png");

  ASSERT_TRUE(session.run("undo", out, error)) << error;
  EXPECT_EQ(now(), before);  // every slot as it was, the imported one too
  EXPECT_FALSE(session.dirty());
  // The revision must rise even though the texels are back to what they were. If it returned to
  // its old number, a viewer that remembers the last revision it saw could not rely on it to
  // notice the change.
  EXPECT_GT(session.texture_revision(), revision);  // the 3D view sends the slots again
  const uint64_t undone = session.texture_revision();
  ASSERT_TRUE(session.run("redo", out, error)) << error;
  EXPECT_EQ(now(), after);
  EXPECT_GT(session.texture_revision(), undone);
}

}  // namespace
