// The level text format of murov-level: what each statement stores (compared with the
// bytes the test LevelBuilder writes for the same level), the source errors with their
// file and line, and the loader's refusal pointing at the statement to blame.
#include "murov_level/level_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "murov_level/level_data.h"
#include "murov_level/level_tool.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"

namespace {

// Feeds small level sources to the parser and checks what comes out. Sources are put together by
// source(), which places the extra statements after a full 32-row map, so the line numbers in the
// expected messages follow from its layout. Accepted sources are encoded and compared with the
// bytes of a LevelBuilder filled by hand; refused ones must give a message with a known beginning.
// The last test runs the whole build command in-process, where a source that parses may still be
// refused by the loader, and checks that the refusal leads back to a source line.
std::string empty_rows(int from, int to) {
  std::string rows;
  for (int r = from; r < to; ++r) rows += std::string(32, '.') + "\n";
  return rows;
}

// A source of spawn, a map whose row 1 is row1, then extra.
std::string source(const std::string& extra, const std::string& row1 = std::string(32, '.'),
                   const std::string& header = "spawn 2 2 0\n") {
  return header + "map\n" + empty_rows(0, 1) + row1 + "\n" + empty_rows(2, 32) + extra;
}

// Version 0 leaves the choice to the source's version statement, or to the default of 5 when it
// has none.
std::string built_bytes(const std::string& text, uint32_t version = 0) {
  LevelSource parsed;
  std::string error;
  // ASSERT_TRUE needs a function returning void, so this uses EXPECT_TRUE and goes on to encode
  // whatever was parsed; a failed parse therefore also shows up as a byte difference in the
  // caller.
  EXPECT_TRUE(parse_level_text(text, "t.txt", version, parsed, error)) << error;
  const std::vector<uint8_t> bytes = encode_level(parsed.level);
  return std::string(bytes.begin(), bytes.end());
}

// "" when equal, else where the bytes first differ (printing whole levels helps no one).
std::string difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  // When one string is the beginning of the other the loop stops at the shorter length, and that
  // length is reported as the position.
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
         ", first difference at byte " + std::to_string(at);
}

// Returns the message so that the caller can compare it whole; the text is printed if the parser
// accepts it.
std::string parse_error(const std::string& text, uint32_t version = 0) {
  LevelSource parsed;
  std::string error;
  EXPECT_FALSE(parse_level_text(text, "t.txt", version, parsed, error)) << text;
  return error;
}

// One source and the level it must produce. The members are filled by position in the table below,
// so their order matters.
struct StoreCase {
  const char* what;
  uint16_t version;
  std::string extra;
  std::string row1;
  // Applied to a fresh builder that has only its version set; whatever it leaves alone must match
  // what the parser stores by default.
  std::function<void(LevelBuilder&)> expect;
};

TEST(LevelText, StatementsStoreTheBytesOfTheirFields) {
  const std::string dots(32, '.');
  const std::vector<StoreCase> cases = {
      {"header words", 5, "ceiling_color 0x102030\nfloor_color 0x01405060\nscene_flags autostart\n",
       dots,
       [](LevelBuilder& b) {
         b.ceiling_color = 0x102030;
         // The top byte of a colour is kept, not masked off.
         b.floor_color = 0x01405060;
         b.scene_flags = 1;
       }},
      {"count words of absent sections", 1,
       "portal_count 3\nscene_event_count 2\nscene_text_count 4\nlight_count 9\nreserved 4\n"
       "width 31\nheight 33\nscene_flags 7\n",
       dots,
       [](LevelBuilder& b) {
         // Version 1 has none of these sections, so the count words are stored as written with no
         // records to contradict them. The wrong width and height also pass, since refusing values
         // is the loader's part and not the parser's.
         b.portal_count = 3;
         b.scene_event_count = 2;
         b.scene_text_count = 4;
         b.light_count = 9;
         b.reserved = 4;
         b.width = 31;
         b.height = 33;
         b.scene_flags = 7;
       }},
      {"tile characters and raw tile lines", 5, "tile 29 1 200\ntile 30 1 16\n",
       "0123456789abcdef.#234DO7G9Pbc??.",
       [](LevelBuilder& b) {
         // The first 16 characters are hex digits for codes 0 to 15; after them '.', '#', 'D',
         // 'O', 'G' and 'P' stand for 0, 1, 5, 6, 8 and 10. The two '?' in columns 29 and 30 take
         // their codes, 200 and 16, from the tile lines after the map.
         const uint8_t codes[32] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,  14, 15,
                                    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 200, 16, 0};
         for (int c = 0; c < 32; ++c) b.tile(c, 1, codes[c]);
       }},
      {"entity by cell with a named behaviour", 5,
       "entity cell 2 3 texture 13 scale 1.5 kind enemy health 50 speed 3 sight_cells 6 "
       "distance2 7\n",
       dots, [](LevelBuilder& b) { b.entity(160, 224, 13, 0x18000, 0x06033201, 7); }},
      {"entity scales and raw behaviour", 5,
       "entity x 1 y 2 texture 3 scale 2 behaviour 0xDEADBEEF\n"
       "entity x -5 y 2047 texture 4 scale 0x18000 kind 200\n"
       "entity x 0 y 0 texture 0 scale -0.5 kind decoration health 1\n"
       "entity x 0 y 0 texture 11 scale 0.3\n",
       dots,
       [](LevelBuilder& b) {
         b.entity(1, 2, 3, 0x20000, 0xDEADBEEF);
         // A scale written in hex is the raw 16.16 word, so 0x18000 means 1.5 and is not scaled
         // again. A numeric kind goes straight into the low byte of the behaviour word.
         b.entity(-5, 2047, 4, 0x18000, 200);
         // -0.5 * 65536 is -0x8000. Health sits in the second byte, so health 1 with kind 0 gives
         // 0x100.
         b.entity(0, 0, 0, -0x8000, 0x100);
         b.entity(0, 0, 11, 19661);  // 0.3 rounded to the nearest 1/65536
       }},
      {"version 1 positions are Fixed16", 1,
       "entity x 64 y -1 texture 3 x_fraction 0x8000\nentity cell 1 0 texture 3\n", dots,
       [](LevelBuilder& b) {
         // The whole part 64 is 0x40 in the upper half and x_fraction fills the lower half. For y,
         // -1 becomes -65536, which is 0xFFFF0000.
         b.entity(0x00408000, static_cast<int32_t>(0xFFFF0000u), 3, 0);
         // A cell means its centre, cell * 64 + 32: column 1 gives 96 and row 0 gives 32. By the
         // same sum, cell 2 3 in the case further up gives 160 and 224.
         b.entity(96 << 16, 32 << 16, 3, 0);
       }},
      {"portals with every byte", 2,
       "portal cell 5 6 level_name \"lvl.dat\" dest 7 8 dest_angle 300 fade 1 spare 9\n"
       "portal cell 1 1 level_name \"a.dat\\0xy\" dest 0 0\n",
       dots,
       [](LevelBuilder& b) {
         b.portal(5, 6, "lvl.dat", 7, 8, 300, 1);
         b.portals.back().spare = 9;
         // The length of 8 is needed to carry the bytes after the NUL; without it the string would
         // end at "a.dat".
         b.portal(1, 1, std::string("a.dat\0xy", 8), 0, 0);
       }},
      {"scene texts and every event type", 4,
       "text 0 \"Привет\\nмир\"\ntext 1 \"snd.wav\"\n"
       "event 0 wait frames 10\nevent 5 move_camera x 100 y 200 frames 30\n"
       "event 6 turn_camera angle 128 frames 4\nevent 7 show_subtitle text 0 frames 0\n"
       "event 8 play_sound text 1 loop\nevent 9 play_sound stop\n"
       "event 10 set_fade level 16 frames 20\nevent 11 enter_portal portal 2\n"
       "event 12 hide_subtitle\nevent 13 12 arg1 -5 arg2 0xFFFFFFFF arg3 3 flags 3\n"
       "event 14 end_scene\n",
       dots,
       [](LevelBuilder& b) {
         // The source is UTF-8 but the level stores Windows-1251, one byte for each letter, so the
         // expected text is spelled in bytes.
         b.text("\xCF\xF0\xE8\xE2\xE5\xF2\n\xEC\xE8\xF0").text("snd.wav");
         b.event(0, 1, 10).event(5, 2, 100, 200, 30).event(6, 3, 128, 4).event(7, 4, 0, 0);
         // loop becomes flag 1, and stop is stored as text index -1.
         b.event(8, 6, 1, 0, 0, 1).event(9, 6, -1).event(10, 7, 16, 20).event(11, 8, 2);
         // Event 13 gives its type as a number and uses the raw argument names, which works for a
         // type that has no name; 0xFFFFFFFF is stored as the same 32 bits as -1.
         b.event(12, 5).event(13, 12, -5, -1, 3, 3).event(14, 0);
       }},
      {"light settings and sources", 5,
       "light_mode lightmap\nambient_level 7\nflashlight_on 0\nflashlight_range 100\n"
       "flashlight_intensity 9\nflashlight_cone 12\nlight_marker 2\nlight_reserved 3\n"
       "light cell 1 1 radius 64 intensity 100 type pulsing flags on+flicker color 0x123456 "
       "current_intensity 50 decay 2 reserved -1\n"
       "light x 10 y 20 radius 30 intensity 40\nlight x 0 y 0 radius 1 intensity 0 type 3 "
       "flags none\n",
       dots,
       [](LevelBuilder& b) {
         b.light_config = LightConfig{1, 7, 0, 100, 9, 12, 2, 3};
         // The whole record is pushed because current_intensity, decay and reserved are set as
         // well. Cell 1 1 gives the centre 96, 96.
         b.lights.push_back(LightSource{96, 96, 64, 100, 50, 4, 5, 0x123456, 2, -1});
         b.light(10, 20, 30, 40);  // dynamic, on, white by default
         b.light(0, 0, 1, 0, 3, 0);
       }},
      {"lightmap statements in order", 5,
       "lightmap_fill 0x101010\nlightmap_rect 1 2 3 4 0x202020\n"
       "lightmap_row 5 0x1*30 0x2 0x3\nlightmap_cell 31 31 0xFF000000\n",
       dots,
       [](LevelBuilder& b) {
         // Statements apply in source order, each overwriting what earlier ones set, so the fill
         // has to come first here as it does in the source.
         for (uint32_t& c : b.lightmap) c = 0x101010;
         // Both corners belong to the rectangle: 1 2 to 3 4 covers columns 1 to 3 of rows 2 to 4,
         // nine cells.
         for (int r = 2; r <= 4; ++r) {
           for (int c = 1; c <= 3; ++c) b.lightmap[r * 32 + c] = 0x202020;
         }
         // 0x1*30 repeats one value 30 times; with the two single values it makes up the 32 a row
         // must have.
         for (int c = 0; c < 30; ++c) b.lightmap[5 * 32 + c] = 1;
         b.lightmap[5 * 32 + 30] = 2;
         b.lightmap[5 * 32 + 31] = 3;
         b.lightmap[1023] = 0xFF000000;
       }},
  };
  for (const StoreCase& c : cases) {
    LevelBuilder expected;
    expected.version = c.version;
    c.expect(expected);
    // The expected builder never sets a spawn, so 2 2 0 must stay equal to the builder's own
    // default.
    const std::string text =
        source(c.extra, c.row1, "version " + std::to_string(c.version) + "\nspawn 2 2 0\n");
    EXPECT_EQ(difference(built_bytes(text), expected.bytes()), "") << c.what;
  }
}

TEST(LevelText, VersionOptionOverridesTheSourceAndDefaultIsFive) {
  // Byte 4 is the low byte of the version word, right after the four letters MURV.
  EXPECT_EQ(built_bytes(source(""))[4], 5);
  EXPECT_EQ(built_bytes(source("", std::string(32, '.'), "version 5\nspawn 2 2 0\n"), 3)[4], 3);
  // The same entity position stored the way each version wants it.
  const std::string entity = source("entity x 100 y 7 texture 2\n");
  // The first entity starts at 38 header bytes + 1024 tile bytes = 1062, with x and y in its first
  // 8 bytes. In version 1, x is 100 * 65536, so the byte 0x64 comes third; in version 2 it comes
  // first.
  EXPECT_EQ(built_bytes(entity, 1).substr(1062, 8), std::string("\0\0\x64\0\0\0\x07\0", 8));
  EXPECT_EQ(built_bytes(entity, 2).substr(1062, 8), std::string("\x64\0\0\0\x07\0\0\0", 8));
}

TEST(LevelText, SourceErrorsNameTheFileAndLine) {
  // The map rows vary this string: one character fewer or more is refused with the count, a
  // trailing comment is accepted, and any other word after the row is refused.
  const std::string dots(32, '.');
  struct ErrorCase {
    std::string text;
    std::string expected;  // the start of the message
  };
  // Line numbers: the map statement is line 2 (after spawn), its rows lines 3..34, extra
  // statements from line 35.
  const std::vector<ErrorCase> cases = {
      {"map\n" + empty_rows(0, 32), "t.txt: no spawn"},
      {"spawn 1 1 1\n", "t.txt: no map"},
      {"spawn 1 1 1\nmap\n" + empty_rows(0, 5), "t.txt:2: the map has only 5 of 32 rows"},
      {source("", dots.substr(1)), "t.txt:4: map row 1 must be 32 tile characters (it has 31)"},
      {source("", dots + "x"), "t.txt:4: map row 1 must be 32 tile characters (it has 33)"},
      {source("", dots + "  # comment"), ""},
      {source("", dots + " x"), "t.txt:4: map row 1 must be 32 tile characters"},
      {source("", dots + "\tword # comment"), "t.txt:4: map row 1 must be 32 tile characters"},
      {source("", "X" + dots.substr(1)), "t.txt:4: map row 1, column 0: 'X' is no tile"},
      {source("", "?" + dots.substr(1)), "t.txt:4: map cell (0, 1) is '?' but no tile line"},
      {source("entity x 1 texture 3\n"), "t.txt:35: entity: y is missing"},
      {source("entity x 1 y 1 cell 2 2 texture 3\n"), "t.txt:35: entity: give x or cell"},
      {source("entity cell 1 1 texture 13 kind decoration\n"),
       "t.txt:35: entity: kind decoration with health, speed and sight_cells all 0"},
      {source("entity cell 1 1 texture 3 kind decoration\n"), ""},
      {source("entity cell 1 1 texture 3 behaviour 1 kind enemy\n"),
       "t.txt:35: entity: give behaviour or kind"},
      {source("entity cell 1 1 texture 3 colour 3\n"), "t.txt:35: entity: unknown field 'colour'"},
      {source("entity cell 1 1 texture 3 health 256\n"), "t.txt:35: health: 256 is outside 0..255"},
      {source("entity cell 1 1 texture 3 scale 1.x\n"), "t.txt:35: scale: '1.x' is not a decimal"},
      {source("\n\nportal cell 1 1 level_name \"" + std::string(33, 'a') + "\" dest 1 1\n"),
       "t.txt:37: portal: level_name has 33 bytes; the field holds 32"},
      {source("portal cell 1 1 level_name \"a.dat\" dest 1\n"), "t.txt:35: portal: dest needs 2"},
      {source("portal cell 1 1 level_name \"a.dat\" dest 1 1\n", dots, "version 1\nspawn 2 2 0\n"),
       "t.txt:36: portals need version 2 or later (this level is version 1)"},
      {source("event 0 end_scene\n", dots, "version 3\nspawn 2 2 0\n"),
       "t.txt:36: scene texts and events need version 4 or later"},
      {source("lightmap_fill 0x1\n", dots, "version 4\nspawn 2 2 0\n"),
       "t.txt:36: light settings, lights and the lightmap need version 5"},
      {source("entity cell 1 1 texture 3 x_fraction 1\n"),
       "t.txt:35: entity: x_fraction and y_fraction exist only in version 1"},
      {source("entity x 40000 y 1 texture 3\n", dots, "version 1\nspawn 2 2 0\n"),
       "t.txt:36: entity: version 1 stores positions as Fixed16"},
      {source("text 1 \"x\"\n"), "t.txt:35: text 1 out of order: the next text is 0"},
      {source("text 0 \"" + std::string(97, 'a') + "\"\n"), "t.txt:35: text has 97 bytes"},
      {source("text 0 \"\\q\"\n"), "t.txt:35: unknown escape \\q"},
      {source("text 0 \"\\x4\"\n"), "t.txt:35: \\x needs two hex digits"},
      {source("text 0 \"ä\"\n"), "t.txt:35: character U+00E4 has no Windows-1251 code"},
      {source("text 0 \"\xD0\"\n"), "t.txt:35: the string is not valid UTF-8"},
      {source("text 0 \"open\n"), "t.txt:35: a quoted string is not closed"},
      {source("event 0 wait angle 3\n"), "t.txt:35: event wait: unknown field 'angle'"},
      {source("event 0 wait frames 1 arg1 2\n"), "t.txt:35: event wait: arg1 sets arg1 again"},
      {source("event 0 play_sound stop text 1\n"), "t.txt:35: event play_sound: stop sets arg1"},
      {source("event 0 teleport\n"), "t.txt:35: event type: unknown name 'teleport'"},
      {source("event 70000 wait\n"), "t.txt:35: event time: 70000 is outside 0..65535"},
      {source("light cell 1 1 radius 9 intensity 9 flags on+glow\n"),
       "t.txt:35: flags: unknown flag 'glow'"},
      {source("light cell 1 1 intensity 9\n"), "t.txt:35: light: radius is missing"},
      {source("light_mode bright\n"), "t.txt:35: light_mode: unknown name 'bright'"},
      {source("lightmap_row 0 0x1*31\n"), "t.txt:35: lightmap_row: the row must have exactly 32"},
      {source("lightmap_rect 3 3 2 2 0x1\n"), "t.txt:35: lightmap_rect: the second corner"},
      {source("lightmap_cell 32 0 0x1\n"), "t.txt:35: lightmap_cell: column 32 is outside 0..31"},
      {source("tile 32 0 1\n"), "t.txt:35: tile: the cell must be inside 0..31"},
      {"tile 1 1 1\n" + source(""), "t.txt:1: tile lines come after the map"},
      {source("", dots, "spawn 70000 1 1\n"), "t.txt:1: spawn column: 70000 is outside 0..65535"},
      {source("", dots, "spawn 1 1 1\nceiling_color 0x1FFFFFFFF\n"),
       "t.txt:2: ceiling_color: 0x1FFFFFFFF does not fit 32 bits"},
      {source("", dots, "spawn 1 1 1\nspawn 1 1 1\n"),
       "t.txt:2: spawn given twice (first on line 1)"},
      {source("", dots, "version 6\nspawn 1 1 1\n"), "t.txt:1: version must be 1..5"},
      {source("", dots, "spawn 1 1\n"), "t.txt:1: usage: spawn COLUMN ROW ANGLE"},
      {source("entity_count 3\nentity cell 1 1 texture 3\n"),
       "t.txt:35: entity_count 3 does not match the 1 records"},
      {source("frobnicate 1\n"), "t.txt:35: unknown statement 'frobnicate'"},
      {source("\"spawn\" 1\n"), "t.txt:35: a statement starts with a word"},
  };
  // An empty expected string marks a source that must parse; these cases sit beside similar
  // refused ones to show where the rule ends.
  for (const ErrorCase& c : cases) {
    LevelSource parsed;
    std::string error;
    const bool ok = parse_level_text(c.text, "t.txt", 0, parsed, error);
    if (c.expected.empty()) {
      EXPECT_TRUE(ok) << error;
    } else {
      EXPECT_FALSE(ok) << c.expected;
      // Only the beginning is compared, so the rest of a message can be reworded without touching
      // the table.
      EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
    }
  }
  // A bad version from the caller belongs to no source line, so the message has no line number,
  // unlike the one for a version 6 statement.
  EXPECT_EQ(parse_error(source(""), 9), "t.txt: version must be 1..5");
}

TEST(LevelText, CrLfLinesAndCommentsAreAccepted) {
  std::string text = source("entity cell 1 1 texture 3  # a lamp\n# a comment line\n");
  std::string crlf;
  // Each line feed gains a carriage return. If the parser kept it, a map row would count 33
  // characters and be refused.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(difference(built_bytes(crlf), built_bytes(text)), "");
}

TEST(LevelText, DumpEscapesBytesThatWouldNotReadBackOrShow) {
  LevelBuilder b;
  // 0x98 has no character in Windows-1251 and 0xA0 is a no-break space that could not be seen, so
  // both must be dumped as hex escapes, as must the control bytes. 0xC6 is a printable letter and
  // comes out as UTF-8.
  b.text(std::string("\x98\xA0\x09\x7F\"\\\xC6\x0A\x01", 9));
  b.text(std::string("a\0b", 3));
  // A text that fills its 96 bytes has no closing NUL, so the dump must stop at the end of the
  // field.
  b.texts.push_back(std::string(96, 'z'));
  LevelData level;
  std::string error;
  const std::string bytes = b.bytes();
  ASSERT_TRUE(
      decode_level(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), level, error))
      << error;
  const std::string text = write_level_text(level, "");
  EXPECT_NE(text.find("text 0 \"\\x98\\xA0\\x09\\x7F\\\"\\\\Ж\\n\\x01\"\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("text 1 \"a\\0b\"\n"), std::string::npos);
  EXPECT_NE(text.find("text 2 \"" + std::string(96, 'z') + "\"\n"), std::string::npos);
}

std::string many(const std::string& line, int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += line;
  return lines;
}

TEST(LevelText, LoaderRefusalPointsAtTheStatementToBlame) {
  TempDir dir;
  struct RefusalCase {
    std::string text;
    std::string expected;
  };
  const std::vector<RefusalCase> cases = {
      {source("portal cell 1 1 level_name \"x.txt\" dest 1 1\n"),
       "t.txt:35: the loader refuses this level: portal 0: portal.level_name"},
      {source("entity cell 1 1 texture 3\nentity cell 1 1 texture 16\n"),
       "t.txt:36: the loader refuses this level: entity 1: entity.texture"},
      {source("event 0 wait frames 1\nevent 1 wait frames 3601\nevent 2 end_scene\n"),
       "t.txt:36: the loader refuses this level: scene event 1: wait.frames"},
      {source("lightmap_fill 0x1\nlightmap_cell 3 0 0x01000000\n"),
       "t.txt:36: the loader refuses this level: lightmap 3: lightmap.entry"},
      {source("", std::string(32, 'P')), "t.txt:4: the loader refuses this level: tiles 32"},
      {source("", "#" + std::string(31, '.'), "spawn 0 1 0\n"),
       "t.txt:1: the loader refuses this level: start: start.cell"},
      {source(many("entity cell 1 1 texture 3\n", 33)),
       "t.txt:67: the loader refuses this level: header: header.entity_count"},
      {source("flashlight_cone 0\n"),
       "t.txt:35: the loader refuses this level: light config: light_config.flashlight_cone"},
  };
  for (const RefusalCase& c : cases) {
    write_file("t.txt", c.text);
    std::ostringstream out, err;
    EXPECT_EQ(run_level_tool({"build", "t.txt", "-o", "t.dat"}, out, err), 1) << c.expected;
    EXPECT_EQ(err.str().substr(0, c.expected.size()), c.expected) << err.str();
    // No case may write the output; a file left by one would also fail the cases after it.
    EXPECT_FALSE(std::filesystem::exists("t.dat"));
  }
  // Either way of allowing it writes the level the loader refuses.
  write_file("t.txt", cases[0].text);
  std::ostringstream out, err;
  EXPECT_EQ(run_level_tool({"build", "t.txt", "-o", "t.dat", "--allow-invalid"}, out, err), 0);
  EXPECT_TRUE(std::filesystem::exists("t.dat"));
  // A new output name is used below, since t.dat now exists and would prove nothing.
  write_file("t.txt", "allow_invalid\n" + cases[1].text);
  EXPECT_EQ(run_level_tool({"build", "t.txt", "-o", "u.dat"}, out, err), 0) << err.str();
  EXPECT_TRUE(std::filesystem::exists("u.dat"));
}

}  // namespace
