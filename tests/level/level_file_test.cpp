// Loading level files: where names are looked for, which portal and sound names pass,
// what a successful load installs for each format version, the start cell rules, the
// scene scripts that pass, and the start level with its fallbacks.
#include "level/level_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "state/tile_map.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"

namespace {

// Writes a level where the loader looks for a bare name: under assets/.
void write_asset(const std::string& name, const std::string& bytes) {
  // Creating a directory that already exists is not an error here, so a test may write several
  // assets. Both paths are relative, so the files land under the current directory.
  std::filesystem::create_directories("assets");
  write_file("assets/" + name, bytes);
}

// --- Path resolution -----------------------------------------------------------------

struct PathCase {
  const char* name;
  const char* resolved;
};

// A null or empty name becomes map.dat. A name stays as written if it starts with a slash or
// backslash, has a colon as its second character, or starts with assets in any letter case
// followed by either slash. The separator is what counts: "assetsX.dat", "assets" and "assets.dat"
// still get the prefix.
TEST(LevelPath, RelativeNamesGoUnderAssetsOthersStayAsWritten) {
  const PathCase cases[] = {
      {nullptr, "assets\\map.dat"},           {"", "assets\\map.dat"},
      {"level2.dat", "assets\\level2.dat"},   {"Assets/level2.dat", "Assets/level2.dat"},
      {"ASSETS\\x.dat", "ASSETS\\x.dat"},     {"aSsEtS/sub/x.dat", "aSsEtS/sub/x.dat"},
      {"C:\\maps\\a.dat", "C:\\maps\\a.dat"}, {"x:", "x:"},
      {"\\root.dat", "\\root.dat"},           {"/root.dat", "/root.dat"},
      {"assetsX.dat", "assets\\assetsX.dat"}, {"assets", "assets\\assets"},
      {"assets.dat", "assets\\assets.dat"},   {"sub/x.dat", "assets\\sub/x.dat"},
      {"asset/x.dat", "assets\\asset/x.dat"}, {"a", "assets\\a"},
  };
  for (const PathCase& c : cases) {
    char out[LEVEL_PATH_SIZE];
    // With the buffer full of 'z', a missing terminator or a byte left unwritten shows up as a
    // wrong string instead of passing on leftover zeros.
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(resolve_level_path(c.name, out), std::strlen(c.resolved)) << c.resolved;
    EXPECT_STREQ(out, c.resolved);
  }
}

// The limit applies to the resolved path, so the prefix counts: 7 + 251 = 258 passes and 7 + 252 =
// 259 is refused. Names that are kept as written get the full 258 characters to themselves.
TEST(LevelPath, ResolvedPathHoldsAtMost258Characters) {
  struct LengthCase {
    std::string name;
    uint32_t resolved;  // 0: refused
  };
  const LengthCase cases[] = {
      {std::string(251, 'a'), 258},  // with the 7-character prefix
      {std::string(252, 'a'), 0},       {"/" + std::string(257, 'a'), 258},  // kept as written
      {"/" + std::string(258, 'a'), 0}, {"assets/" + std::string(251, 'a'), 258},
      {std::string(2000, 'a'), 0},
  };
  for (const LengthCase& c : cases) {
    char out[LEVEL_PATH_SIZE];
    EXPECT_EQ(resolve_level_path(c.name.c_str(), out), c.resolved) << c.name.size();
    // For a refused name this expects length 0. The buffer starts uninitialised, so the function
    // has to write an empty string itself even when it refuses.
    EXPECT_EQ(std::strlen(out), c.resolved);
  }
}

// The files are written with forward slashes, while resolved names carry a backslash after assets.
// Where a backslash is not a separator, these loads pass only if the loader translates it before
// opening the file.
TEST(LevelPath, LoadOpensTheResolvedFile) {
  reset_engine_for_test();
  TempDir dir;
  const std::string level = LevelBuilder{}.bytes();
  write_asset("level2.dat", level);
  write_asset("assetsX.dat", level);
  // On a case-sensitive file system this is a second directory beside assets, which lets the test
  // tell whether the name was opened with its own spelling.
  std::filesystem::create_directories("Assets");
  write_file("Assets/upper.dat", level);

  EXPECT_EQ(load_level("level2.dat", -1, -1, 0), 1);
  EXPECT_EQ(load_level("assets\\level2.dat", -1, -1, 0), 1);
  EXPECT_EQ(load_level("assetsX.dat", -1, -1, 0), 1);
  EXPECT_EQ(load_level("Assets/upper.dat", -1, -1, 0), 1);  // no second prefix
  // A path that starts with a slash or a drive letter is opened as it stands, so the full path
  // reaches the same file as the bare name.
  EXPECT_EQ(load_level((dir.path() + "/assets/level2.dat").c_str(), -1, -1, 0), 1);
#if !defined(_WIN32)  // Windows file names ignore case: there Assets is assets
  EXPECT_EQ(load_level("upper.dat", -1, -1, 0), 0);  // assets/upper.dat does not exist
#endif
  EXPECT_EQ(load_level("missing.dat", -1, -1, 0), 0);
}

TEST(LevelPath, OverLongNameFailsBeforeTheFileIsOpened) {
  reset_engine_for_test();
  TempDir dir;
  const std::string level = LevelBuilder{}.bytes();
  const std::string fits = std::string(247, 'a') + ".dat";  // assets\ + 251 = 258
  const std::string too_long = std::string(248, 'a') + ".dat";
  write_asset(fits, level);
  // The file with the over-long name really exists, so the refusal below cannot come from a file
  // that is not there.
  write_asset(too_long, level);
  EXPECT_EQ(load_level(fits.c_str(), -1, -1, 0), 1);

  LevelCheckResult result;
  EXPECT_EQ(check_level_file(too_long.c_str(), -1, -1, 0, &result), 0);
  EXPECT_EQ(result.check, LEVEL_CHECK_PATH_LENGTH);
  // The reported value is the length of the name as passed in, 248 + 4 = 252, not the 259
  // characters it would have with the prefix.
  EXPECT_EQ(result.value, 252u);
}

// --- File names ----------------------------------------------------------------------

struct NameCase {
  std::string field;  // the bytes of the field; the rest is NUL
  int expected;
};

// At least one character must stand before the extension, and the extension must end the name, in
// any letter case. Separators, colons, wildcards, quotes, angle brackets, pipes, control
// characters and bytes from 0x7F up are refused; a space inside the name is fine.
TEST(LevelNames, PortalFileNames) {
  const NameCase cases[] = {
      {"a.dat", 1},
      {"LEVEL2.DAT", 1},
      {"a.DaT", 1},
      {"two words.dat", 1},
      {"x.dat\0junk after the end", 1},
      {std::string(27, 'n') + ".dat", 1},  // 31 characters
      {std::string(28, 'n') + ".dat", 0},  // 32 characters: no NUL in the field
      {".dat", 0},                         // too short
      {"", 0},
      {"x.da", 0},
      {"x.dat ", 0},
      {"x,dat", 0},
      {"xxdat", 0},
      {"x.wav", 0},
      {"sub/x.dat", 0},
      {"sub\\x.dat", 0},
      {"c:x.dat", 0},
      {"x*.dat", 0},
      {"x?.dat", 0},
      {"x\".dat", 0},
      {"x<.dat", 0},
      {"x>.dat", 0},
      {"x|.dat", 0},
      {"x\t.dat", 0},
      {"x\x7F.dat", 0},
      {"\xC0\xC1.dat", 0},
  };
  for (const NameCase& c : cases) {
    char field[PORTAL_NAME_SIZE] = {};
    // The copy stops at the field size, so the 32-character name fills the field and leaves no
    // room for a NUL. Shorter names are ended by the zeros the field starts with.
    std::memcpy(field, c.field.data(),
                c.field.size() < sizeof field ? c.field.size() : sizeof field);
    EXPECT_EQ(is_portal_file_name(field), c.expected) << c.field;
  }
}

// Sound names follow the same pattern with .wav, but must end within 64 bytes: 59 + 4 = 63
// characters pass and 60 + 4 = 64 do not. The limit belongs to the name check, since scene texts
// of 95 characters are accepted further down.
TEST(LevelNames, SoundFileNames) {
  const NameCase cases[] = {
      {"door.wav", 1},
      {"DOOR.WAV", 1},
      {std::string(59, 's') + ".wav", 1},  // 63 characters
      {std::string(60, 's') + ".wav", 0},  // no NUL within 64 bytes
      {".wav", 0},
      {"door.dat", 0},
      {"sounds/door.wav", 0},
      {"door\n.wav", 0},
  };
  for (const NameCase& c : cases) {
    SceneText text{};
    // The copy has no bound of its own, so a new case must fit in the text field.
    std::memcpy(text.text, c.field.data(), c.field.size());
    EXPECT_EQ(is_sound_file_name(text.text), c.expected) << c.field;
  }
}

// --- Successful loads ----------------------------------------------------------------

class LevelLoad : public ::testing::Test {
 protected:
  // The loader works on global state such as world, scene and lights. Resetting before each test
  // gives known starting values, and resetting afterwards keeps installed levels out of other
  // tests.
  void SetUp() override { reset_engine_for_test(); }
  void TearDown() override { reset_engine_for_test(); }

  // Takes the whole route through a file on disk, overwriting test.dat on each call. The default x
  // of -1 selects the spawn cell from the level header; any other start must be passed explicitly.
  int load(const LevelBuilder& level, int32_t x = -1, int32_t y = -1, int32_t angle = 0) {
    write_asset("test.dat", level.bytes());
    return load_level("test.dat", x, y, angle);
  }

  // GoogleTest builds a new fixture for each test, so each one gets its own directory and sees no
  // assets from another.
  TempDir dir;
};

TEST_F(LevelLoad, EmptyLevelSizesByVersion) {
  // Indexed by version, so entry 0 is unused. 1062 is 1024 one-byte tiles plus a 38-byte header.
  // Version 5 adds 4128 bytes: 1024 lightmap values of 4 bytes, and 32 bytes of light settings.
  const uint32_t expected[] = {0, 1062, 1062, 1062, 1062, 5190};
  for (uint16_t version = 1; version <= 5; ++version) {
    LevelBuilder level;
    level.version = version;
    const std::string bytes = level.bytes();
    EXPECT_EQ(bytes.size(), expected[version]) << version;
    LevelCheckResult result;
    EXPECT_EQ(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()), &result),
              1)
        << version;
    EXPECT_EQ(result.expected_size, expected[version]);
    EXPECT_EQ(load(level), 1) << version;
  }
}

TEST_F(LevelLoad, Version5InstallsEveryTableAndEndsWhatWasRunning) {
  LevelBuilder level;
  level.spawn_x = 7;
  level.spawn_y = 9;
  level.spawn_angle = 300;
  // The top byte of both colours is set on purpose; the load must drop it, so 0xAB123456 is
  // installed as 0x123456.
  level.ceiling_color = 0xAB123456;
  level.floor_color = 0xFF654321;
  level.tile(0, 0, 1).tile(31, 31, 15).tile(3, 4, TILE_PORTAL).tile(5, 5, TILE_DOOR_OPEN);
  level.entity(100, 200, 10, 0x8000, 0x01020304, 777).entity(2047, 0, 15, 0x100000, 9);
  level.portal(3, 4, "next.dat", 30, 1, 511, 1).portal(5, 5, "LEVEL2.DAT", 0, 31, 0, 0);
  level.portals[1].spare = 0xEE;  // carried, never checked
  level.text("Hello\nworld").text("door.wav");
  // The third argument of both events is an index into the texts: the subtitle uses text 0 and the
  // sound uses text 1, which therefore has to be a valid sound file name.
  level.event(0, SCENE_SHOW_SUBTITLE, 0, 60).event(0, SCENE_PLAY_SOUND, 1, 0, 0, 1);
  level.event(90, SCENE_END);
  level.scene_flags = 1;
  level.light_config = LightConfig{2, 50, 0, 500, 200, 40, 1, 0};
  level.light(100, 100, 300, 200, 1, 7, 0x00FF8000).light(2047, 2047, 2048, 0, 4, 0, 0);
  // The multiplier is odd, so all 1024 values differ within 24 bits. A shifted or swapped cell
  // would make the comparison at the end fail.
  for (uint32_t i = 0; i < 1024; ++i) level.lightmap[i] = (i * 0x010101u) & 0xFFFFFF;

  // What the load must end: a playing scene, a flash, a load-error line.
  scene.scene_playing = 1;
  scene.fade_level = 9;
  // Slots 14 and 15 lie beyond the two lights of this level, so they come out empty only if the
  // load clears the slots it does not fill.
  lights.light_slots[14].flags = 3;
  lights.light_slots[15].current_intensity = 200;
  lights.light_clock = 55;
  world.load_error_timer = 100;
  stats.score = 1234;
  options.hud_debug = 1;

  ASSERT_EQ(load(level), 1);

  EXPECT_EQ(std::memcmp(world.tiles, level.tiles, sizeof world.tiles), 0);
  ASSERT_EQ(world.entity_count, 2);
  EXPECT_EQ(world.entities[0].x, 100);
  EXPECT_EQ(world.entities[0].y, 200);
  EXPECT_EQ(world.entities[0].texture, 10u);
  EXPECT_EQ(world.entities[0].scale, 0x8000);
  EXPECT_EQ(world.entities[0].distance2, 777u);
  EXPECT_EQ(world.entities[0].behaviour, 0x01020304u);
  EXPECT_EQ(world.entities[1].x, 2047);
  EXPECT_EQ(world.entities[1].scale, 0x100000);
  ASSERT_EQ(world.portal_count, 2);
  // Comparing whole records also covers the spare byte 0xEE, which must arrive unchanged.
  EXPECT_EQ(std::memcmp(&world.portals[0], &level.portals[0], sizeof(PortalRecord)), 0);
  EXPECT_EQ(std::memcmp(&world.portals[1], &level.portals[1], sizeof(PortalRecord)), 0);

  EXPECT_EQ(scene.scene_event_count, 3);
  EXPECT_EQ(scene.scene_text_count, 2);
  EXPECT_EQ(scene.scene_flags, 1);
  // A set scene flag makes the script pending, not playing: loading stops the old scene and leaves
  // the new one waiting to start.
  EXPECT_EQ(scene.scene_pending, 1);
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(scene.fade_level, 0);
  EXPECT_EQ(scene.scene_events[1].type, SCENE_PLAY_SOUND);
  EXPECT_EQ(scene.scene_events[1].flags, 1);
  EXPECT_EQ(scene.scene_events[1].arg1, 1);
  EXPECT_EQ(scene.scene_events[2].time, 90);
  EXPECT_STREQ(scene.scene_texts[0].text, "Hello\nworld");
  EXPECT_STREQ(scene.scene_texts[1].text, "door.wav");

  EXPECT_EQ(world.ceiling_color, 0x123456);
  EXPECT_EQ(world.floor_color, 0x654321);
  // The player starts in the middle of the cell. Cells are 64 units wide, so column 7 gives 7 * 64
  // + 32 = 480 and row 9 gives 608.
  EXPECT_EQ(player.x, 7 * 64 + 32);
  EXPECT_EQ(player.y, 9 * 64 + 32);
  EXPECT_EQ(player.angle, 300);
  // Cells are numbered row by row, 32 to a row: 9 * 32 + 7 = 295.
  EXPECT_EQ(world.last_cell, 9 * 32 + 7);
  EXPECT_EQ(world.load_error_timer, 0);

  EXPECT_EQ(lights.light_mode, 2);
  EXPECT_EQ(lights.ambient_level, 50);
  EXPECT_EQ(lights.flashlight_on, 0);
  EXPECT_EQ(lights.flashlight_range, 500);
  EXPECT_EQ(lights.flashlight_intensity, 200);
  EXPECT_EQ(lights.flashlight_cone, 40);
  EXPECT_EQ(lights.light_clock, 0u);
  const LightSource empty{};
  // Slot 0 is left empty and the lights of the file start at slot 1, so light i of the file sits
  // in slot i + 1.
  EXPECT_EQ(std::memcmp(&lights.light_slots[0], &empty, sizeof empty), 0);
  EXPECT_EQ(std::memcmp(&lights.light_slots[1], &level.lights[0], sizeof empty), 0);
  EXPECT_EQ(std::memcmp(&lights.light_slots[2], &level.lights[1], sizeof empty), 0);
  for (int32_t slot = 3; slot < 16; ++slot) {
    EXPECT_EQ(std::memcmp(&lights.light_slots[slot], &empty, sizeof empty), 0) << slot;
  }
  EXPECT_EQ(std::memcmp(lights.lightmap, level.lightmap.data(), sizeof lights.lightmap), 0);

  EXPECT_EQ(stats.score, 1234);  // statistics and options carry over
  EXPECT_EQ(options.hud_debug, 1);
}

TEST_F(LevelLoad, Version1ShiftsFixedPointPositionsAndHasNoPortals) {
  LevelBuilder level;
  level.version = 1;
  level.portal_count = 3;  // not read in version 1, and no records follow
  // Version 1 stores positions with 16 fraction bits. The fraction is dropped, not rounded:
  // 0x00A08000 is 160.5 and becomes 160.
  level.entity(0x00400000, 0x00A08000, 11, 0x10000);  // 64.0 and 160.5
  const std::string bytes = level.bytes();
  EXPECT_EQ(bytes.size(), 1062u + 24u);
  // These three values differ from the defaults, so the checks below fail if a file without light
  // data leaves the old lighting in place.
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  lights.lightmap[5] = 0x123456;
  lights.light_slots[3].flags = 1;

  ASSERT_EQ(load(level), 1);
  EXPECT_EQ(world.entity_count, 1);
  EXPECT_EQ(world.entities[0].x, 64);
  EXPECT_EQ(world.entities[0].y, 160);
  EXPECT_EQ(world.portal_count, 0);
  // Files without light data install the defaults.
  EXPECT_EQ(lights.light_mode, 0);
  EXPECT_EQ(lights.flashlight_range, 384);
  EXPECT_EQ(lights.lightmap[5], 0x282828u);
  EXPECT_EQ(lights.light_slots[3].flags, 0);
}

TEST_F(LevelLoad, HeaderFieldsOfLaterVersionsAreIgnoredBefore) {
  LevelBuilder level;
  level.version = 3;
  level.portal(1, 1, "a.dat", 2, 2);
  std::string bytes = level.bytes();
  // Filling the scene and light fields with 0xFF would make any count read from them demand
  // records the file does not hold, so the load passes only if version 3 skips them.
  for (size_t at = 28; at < 38; ++at) bytes[at] = static_cast<char>(0xFF);  // no scene, no lights
  write_asset("test.dat", bytes);
  // Leftovers of an earlier scene: a level without a script must clear them, or old events would
  // stay live in the new level.
  scene.scene_event_count = 4;
  scene.scene_flags = 1;
  ASSERT_EQ(load_level("test.dat", -1, -1, 0), 1);
  EXPECT_EQ(world.portal_count, 1);
  EXPECT_EQ(scene.scene_event_count, 0);
  EXPECT_EQ(scene.scene_text_count, 0);
  EXPECT_EQ(scene.scene_flags, 0);
  EXPECT_EQ(scene.scene_pending, 0);

  // Version 4 reads the scene counts and flags but not the light count or reserved word.
  LevelBuilder v4;
  v4.version = 4;
  v4.light_count = 99;
  v4.reserved = 7;
  v4.scene_flags = 1;
  ASSERT_EQ(load(v4), 1);
  EXPECT_EQ(scene.scene_flags, 1);
  EXPECT_EQ(scene.scene_pending, 1);  // an empty script may still ask to start
}

TEST_F(LevelLoad, EntityAndPortalLimitsThatPass) {
  LevelBuilder level;
  // The two entities sit at opposite corners of the map. 2047 is the last unit inside it, as 32
  // cells * 64 units = 2048.
  level.entity(0, 0, 0, 0).entity(2047, 2047, 15, 0x100000);
  // Portals are accepted on an empty cell, an open door and a portal tile.
  level.tile(0, 0, TILE_EMPTY).tile(1, 0, TILE_DOOR_OPEN).tile(2, 0, TILE_PORTAL);
  level.portal(0, 0, "a.dat", 31, 31, 511, 1)
      .portal(1, 0, "b.dat", 0, 0)
      .portal(2, 0, "c.dat", 0, 0);
  for (int i = 0; i < 29; ++i) level.entity(i, i, 1, 1);  // 31 in all
  level.entity(5, 5, 1);
  EXPECT_EQ(level.entities.size(), 32u);
  ASSERT_EQ(load(level), 1);
  EXPECT_EQ(world.entity_count, 32);
  EXPECT_EQ(world.portal_count, 3);
}

TEST_F(LevelLoad, PortalDestinationStartsAtItsCellButHeaderSpawnIsStillRangeChecked) {
  LevelBuilder level;
  level.spawn_x = 10;
  level.spawn_y = 10;
  level.tile(10, 10, 1);  // the header spawn is a wall
  level.tile(5, 6, TILE_PORTAL).portal(5, 6, "back.dat", 10, 10);
  // With x = -1 the player would start at the header spawn, which is a wall, so the load is
  // refused.
  EXPECT_EQ(load(level), 0);  // cannot be a start level

  // With an explicit destination the player does not start at the header spawn, so the wall there
  // no longer matters. The same bytes can thus fail as a start level and pass as a portal target.
  ASSERT_EQ(load(level, 5, 6, 128), 1);  // arrival on the portal cell itself
  EXPECT_EQ(player.x, 5 * 64 + 32);
  EXPECT_EQ(player.y, 6 * 64 + 32);
  EXPECT_EQ(player.angle, 128);
  EXPECT_EQ(world.last_cell, 6 * 32 + 5);  // the walk-in test will not fire at once

  // y and angle are ignored with x = -1.
  level.tile(10, 10, 0);
  // 99 and -7 would be out of range if they were used. The start comes from the header instead,
  // which gives cell 10 * 32 + 10 = 330.
  ASSERT_EQ(load(level, -1, 99, -7), 1);
  EXPECT_EQ(world.last_cell, 10 * 32 + 10);
  EXPECT_EQ(player.angle, 0);
}

TEST_F(LevelLoad, ScenesThatPass) {
  struct SceneCase {
    const char* name;
    void (*build)(LevelBuilder&);
  };
  // Each build function fills a fresh level, once per version. Points worth knowing when changing
  // cases: a wait may end no later than 65535 (64935 + 600), and the text with bytes after its NUL
  // passes an explicit length, because a string built from a plain literal would stop at that NUL.
  const SceneCase cases[] = {
      {"play_sound -1 without texts",
       [](LevelBuilder& l) { l.event(0, SCENE_PLAY_SOUND, -1).event(0, SCENE_END); }},
      {"subtitle with a line feed and bytes 0x7F..0xFF",
       [](LevelBuilder& l) {
         l.text("line one\nline two \x7F\xC0\xE9\xFF").event(0, SCENE_SHOW_SUBTITLE, 0, 0);
         l.event(1, SCENE_END);
       }},
      {"bytes after a text's NUL are not looked at",
       [](LevelBuilder& l) { l.text(std::string("ok\0\t\x01", 5)).event(0, SCENE_END); }},
      {"equal times",
       [](LevelBuilder& l) {
         l.event(5, SCENE_HIDE_SUBTITLE).event(5, SCENE_WAIT, 0).event(5, SCENE_END);
       }},
      {"a wait ending exactly at 65535",
       [](LevelBuilder& l) { l.event(64935, SCENE_WAIT, 600).event(65535, SCENE_END); }},
      {"every limit at its largest",
       [](LevelBuilder& l) {
         // The open door is placed under the camera target: 2047 / 64 is 31 in both directions, so
         // the move to the far corner ends on this tile.
         l.tile(31, 31, TILE_DOOR_OPEN).tile(3, 3, TILE_PORTAL).portal(3, 3, "p.dat", 1, 1);
         l.text("s.wav");
         l.event(0, SCENE_MOVE_CAMERA, 2047, 2047, 3600).event(0, SCENE_TURN_CAMERA, 511, 3600);
         l.event(0, SCENE_SHOW_SUBTITLE, 0, 3600).event(0, SCENE_SET_FADE, 16, 3600);
         l.event(0, SCENE_PLAY_SOUND, 0, 0, 0, 1).event(0, SCENE_ENTER_PORTAL, 0);
         l.event(0, SCENE_WAIT, 3600).event(0, SCENE_END);
       }},
      {"move_camera onto a portal cell",
       [](LevelBuilder& l) {
         l.tile(3, 3, TILE_PORTAL).portal(3, 3, "p.dat", 1, 1);
         // Both coordinates lie in cell 3, which spans 192 to 255, so the target is on the portal
         // tile at its first column and last row of units.
         l.event(0, SCENE_MOVE_CAMERA, 3 * 64, 3 * 64 + 63, 10).event(10, SCENE_END);
       }},
      {"unused arguments are not looked at",
       [](LevelBuilder& l) {
         l.event(0, SCENE_HIDE_SUBTITLE, -1, -1, -1).event(0, SCENE_WAIT, 1, -1, -1);
         l.event(0, SCENE_END, -5, -5, -5);
       }},
      {"128 events and 32 texts",
       [](LevelBuilder& l) {
         for (int i = 0; i < 32; ++i) l.text(std::string(95, 'x'));
         // 127 subtitles plus the end event make 128. The remainder keeps the text index within
         // the 32 texts, and the times rise from 0 to 126 before the end at 200.
         for (int i = 0; i < 127; ++i)
           l.event(static_cast<uint16_t>(i), SCENE_SHOW_SUBTITLE, i % 32, 1);
         l.event(200, SCENE_END);
       }},
  };
  for (const SceneCase& c : cases) {
    for (uint16_t version : {4, 5}) {
      LevelBuilder level;
      level.version = version;
      c.build(level);
      const std::string bytes = level.bytes();
      LevelCheckResult result;
      // Checking the bytes directly first lets a failing case name the check and the record that
      // stopped it; the load that follows reports only 0 or 1.
      EXPECT_EQ(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size()), &result),
                1)
          << c.name << " v" << version << ": " << result.info->name << " " << result.record;
      EXPECT_EQ(load(level), 1) << c.name;
      EXPECT_EQ(scene.scene_event_count, static_cast<int32_t>(level.events.size()));
    }
  }
}

// Loading has two stages: the check fills level_staging, and install_staged_level copies it to the
// live state. A null result pointer is allowed when the caller needs only pass or fail.
TEST_F(LevelLoad, CheckStageAloneChangesNothingLive) {
  LevelBuilder level;
  level.spawn_x = 9;
  level.tile(1, 1, 4).entity(64, 64, 3);
  const std::string bytes = level.bytes();
  EXPECT_EQ(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()), nullptr),
            1);
  EXPECT_EQ(level_staging.entity_count, 1u);
  EXPECT_EQ(level_staging.start_column, 9);
  EXPECT_EQ(world.entity_count, 0);
  // Index 33 is column 1 of row 1: 1 * 32 + 1.
  EXPECT_EQ(world.tiles[33], 0);
  EXPECT_EQ(player.x, 160);

  EXPECT_EQ(install_staged_level(), 1);
  EXPECT_EQ(world.tiles[33], 4);
  EXPECT_EQ(player.x, 9 * 64 + 32);
}

TEST_F(LevelLoad, HalfCheckedDataIsNeverInstalled) {
  LevelBuilder level;
  level.tile(1, 1, 4).entity(4096, 64, 3);  // passes the header, fails on the entity
  const std::string bytes = level.bytes();
  ASSERT_EQ(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()), nullptr),
            0);
  EXPECT_EQ(level_staging.tiles[33], 4);  // staged, but refused
  // The staging still holds the tiles of the refused level, so the install must go by the outcome
  // of the check, not by what the staging contains.
  EXPECT_EQ(install_staged_level(), 0);
  EXPECT_EQ(world.tiles[33], 0);
  EXPECT_EQ(world.entity_count, 0);
  EXPECT_EQ(player.x, 160);
}

TEST_F(LevelLoad, VersionOnePositionsAreMapUnitsOnceDecoded) {
  // The Fixed16 positions of a version-1 file are converted where the records are read,
  // so the staging holds map units whichever check stops the load, and checking the
  // same bytes again gives the same staging.
  LevelBuilder level;
  level.version = 1;
  // Tile code 16 is one above the largest wall code that passes, 15. The entity itself is valid
  // and already converted when the tile check stops the load.
  level.entity(100 << 16, 90 << 16, 3).tile(1, 1, 16);  // refused at the tile check
  const std::string bytes = level.bytes();
  // The second pass would reveal a conversion applied to values already converted: 100 shifted
  // down by 16 bits again would be 0.
  for (int attempt = 0; attempt < 2; ++attempt) {
    LevelCheckResult result;
    EXPECT_EQ(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()), &result),
              0);
    EXPECT_EQ(result.check, LEVEL_CHECK_TILE_CODE);
    EXPECT_EQ(level_staging.entities[0].x, 100) << "attempt " << attempt;
    EXPECT_EQ(level_staging.entities[0].y, 90) << "attempt " << attempt;
  }
}

TEST_F(LevelLoad, FormatsTheFirstFailureForPeople) {
  LevelBuilder level;
  // Only the second portal is wrong, with a dest_x of 40. Records are numbered from 0, so the
  // message speaks of portal 1.
  level.portal(1, 1, "a.dat", 1, 1).portal(2, 2, "b.dat", 40, 1);
  std::string bytes = level.bytes();
  LevelCheckResult result;
  ASSERT_EQ(check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()), &result),
            0);
  char line[200];
  format_level_check(result, line, sizeof line);
  EXPECT_STREQ(line, "portal 1: portal.dest_x: dest_x must be below 32 (value 40)");

  // One extra byte makes the size wrong while the bad portal is still there. The size is reported,
  // so it is checked before the records. Two portals of 42 bytes give 5190 + 84 = 5274.
  bytes.push_back(0);
  check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                    static_cast<uint32_t>(bytes.size()), &result);
  format_level_check(result, line, sizeof line);
  EXPECT_STREQ(line,
               "file: file.size: the file size must equal the size the header's counts give "
               "(size 5275, expected 5274)");

  LevelBuilder good;
  bytes = good.bytes();
  // The result still holds the earlier failure, so the text "ok" also shows that a passing check
  // overwrites it.
  check_level_bytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                    static_cast<uint32_t>(bytes.size()), &result);
  format_level_check(result, line, sizeof line);
  EXPECT_STREQ(line, "ok");
}

// --- The start level -----------------------------------------------------------------

class StartLevel : public LevelLoad {};

TEST_F(StartLevel, LoadsTheNamedLevelElseMapDatElseTheDefaultLevel) {
  LevelBuilder named;
  named.spawn_x = 3;
  LevelBuilder map;
  map.spawn_x = 4;
  write_asset("named.dat", named.bytes());
  write_asset("map.dat", map.bytes());

  std::strcpy(world.level_path, "named.dat");
  EXPECT_EQ(load_start_level(), 1);
  EXPECT_EQ(player.x, 3 * 64 + 32);

  world.level_path[0] = 0;
  EXPECT_EQ(load_start_level(), 1);
  EXPECT_EQ(player.x, 4 * 64 + 32);

  // A named level that fails does not fall back to map.dat but to the built-in level.
  std::strcpy(world.level_path, "missing.dat");
  // A value no level here would give, so the 160 below must have been set by the fallback and not
  // left from an earlier load.
  player.x = 999;
  // The return value 0 means that no file was loaded, yet the built-in level is in place
  // afterwards. Callers cannot take 0 to mean that there is no level.
  EXPECT_EQ(load_start_level(), 0);
  EXPECT_EQ(tile_at(10, 8), TILE_DOOR_CLOSED);
  EXPECT_EQ(tile_at(20, 8), 2);
  EXPECT_EQ(player.x, 160);
  EXPECT_EQ(world.last_cell, -1);

  world.level_path[0] = 0;
  // With no name set and map.dat gone, the last fallback is reached the other way, and again the
  // result is 0 with the built-in level installed.
  std::filesystem::remove("assets/map.dat");
  EXPECT_EQ(load_start_level(), 0);
  EXPECT_EQ(tile_at(7, 24), TILE_DOOR_CLOSED);
}

}  // namespace
