// The words of the game from the title: the engine's texts in each language, with a number
// kept in its place and the keys an action is bound to in brackets, and the levels' texts
// and secrets files read, or refused with the line and the fault.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/bindings.h"
#include "frontend/front_end.h"
#include "frontend/level_texts.h"
#include "frontend/menu_layout.h"
#include "frontend/texts.h"
#include "math/cp1251.h"
#include "support/engine_reset.h"

namespace {

// Game texts are cp1251 while the literals in these tests are UTF-8, so results pass through here
// before they are compared or printed. The buffer holds 512 bytes with the terminator, which
// bounds the texts used here.
std::string utf8(const char* cp1251_text) {
  char out[512];
  cp1251_to_utf8(cp1251_text, out, sizeof out);
  return out;
}

// The way back, for handing a Russian literal to the code under test as cp1251.
std::string cp(const char* utf8_text) {
  char out[512];
  if (utf8_to_cp1251(utf8_text, static_cast<uint32_t>(std::strlen(utf8_text)), out, sizeof out) <
      0) {
    // A negative result means the literal could not be converted. This marker then makes the
    // comparison fail visibly instead of reading an unfilled buffer.
    return "<not cp1251>";
  }
  return out;
}

TEST(FrontEndTexts, TheEnginesWordsInEachLanguage) {
  struct Case {
    const char* engine;
    const char* russian;
    const char* english;
  };
  // The engine's own text may be in either language, so both columns can differ from it. A number
  // is carried across: +25 and 70% reappear in the translation. The ammunition line without its
  // number matches no entry and comes back unchanged in both languages, as does a text the tables
  // lack.
  const Case cases[] = {
      {"HP:", "ЗД:", "HP:"},
      {"AMMO:", "ПАТР:", "AMMO:"},
      {"[E] - Door", "[E] - ДВЕРЬ", "[E] - Door"},
      {"АПТЕЧКА +25 ЗДОРОВЬЯ", "АПТЕЧКА +25 ЗДОРОВЬЯ", "MEDKIT +25 HEALTH"},
      {"БОЕПРИПАСЫ +40 ПАТРОНОВ", "БОЕПРИПАСЫ +40 ПАТРОНОВ", "AMMUNITION +40 ROUNDS"},
      {"ГРОМКОСТЬ: 70%", "ГРОМКОСТЬ: 70%", "VOLUME: 70%"},
      {"БОЕПРИПАСЫ + ПАТРОНОВ", "БОЕПРИПАСЫ + ПАТРОНОВ", "БОЕПРИПАСЫ + ПАТРОНОВ"},
      {"a text of no table", "a text of no table", "a text of no table"},
  };
  for (const Case& c : cases) {
    const std::string engine = cp(c.engine);
    EXPECT_EQ(utf8(engine_text_in(LANGUAGE_RUSSIAN, engine.c_str())), c.russian) << c.engine;
    EXPECT_EQ(utf8(engine_text_in(LANGUAGE_ENGLISH, engine.c_str())), c.english) << c.engine;
  }
  // Every text of the front end has words in both languages.
  for (int32_t id = 0; id < TEXT_COUNT; ++id) {
    // A first byte of 0 would be an empty text.
    EXPECT_NE(text_in(LANGUAGE_RUSSIAN, id)[0], 0) << id;
    EXPECT_NE(text_in(LANGUAGE_ENGLISH, id)[0], 0) << id;
  }
}

// In Controls every action's name, in either language, ends a letter short of the first
// column of keys, and each column's heading a letter short of the next column.
TEST(FrontEndTexts, EveryActionsNameFitsBeforeItsKeys) {
  const int32_t heads[BIND_SLOTS] = {T_KEY_1, T_KEY_2, T_PAD};
  // Stops one short of the last column, which has no next column to run into.
  for (int32_t c = 0; c + 1 < BIND_SLOTS; ++c) {
    for (int32_t language : {LANGUAGE_RUSSIAN, LANGUAGE_ENGLISH}) {
      // A letter is 8 pixels wide and one byte in cp1251, so strlen counts letters. A 10-letter
      // heading covers 80 pixels, and the next column must start at least 88 after it.
      const int32_t end =
          CONTROLS_COLUMN_X[c] + 8 * static_cast<int32_t>(std::strlen(text_in(language, heads[c])));
      EXPECT_LE(end + 8, CONTROLS_COLUMN_X[c + 1]) << utf8(text_in(language, heads[c]));
    }
  }
  // Walks the ids as one unbroken range, so action names must stay together between these two
  // ends.
  for (int32_t id = T_ACTION_FORWARD; id <= T_ACTION_MENU; ++id) {
    for (int32_t language : {LANGUAGE_RUSSIAN, LANGUAGE_ENGLISH}) {
      const int32_t end = CONTROLS_NAME_X + 8 * static_cast<int32_t>(std::strlen(text_in(language, id)));
      EXPECT_LE(end + 8, CONTROLS_COLUMN_X[0]) << utf8(text_in(language, id));
    }
  }
}

TEST(FrontEndTexts, BracketsNameTheKeyTheActionIsBoundTo) {
  // Language and bindings are global state, so the test starts from the defaults and restores them
  // at the end for later tests.
  reset_engine_for_test();
  front_end.language = LANGUAGE_ENGLISH;
  EXPECT_EQ(utf8(front_end_translate("[E] - Door")), "[E] - Door");
  ASSERT_TRUE(rebind_action(ACTION_USE, 0, 'I'));
  // 0xDB is the key for the left bracket, so the hint becomes "[[]": the key's own name inside the
  // brackets.
  ASSERT_TRUE(rebind_action(ACTION_FLASHLIGHT, 0, 0xDB));
  EXPECT_EQ(utf8(front_end_translate("[E] - Door")), "[I] - Door");
  EXPECT_EQ(utf8(front_end_translate(cp("ФОНАРИК: ВКЛ [F]").c_str())), "FLASHLIGHT: ON [[]");
  reset_engine_for_test();
}

TEST(LevelTexts, AFileOfTitlesAndSubtitlesInBothLanguages) {
  // Mixes what the parser must tolerate: a comment, a blank line, a CRLF ending, and spaces around
  // the key and the value. The "\\n" is a backslash and an n in the file, which the parser turns
  // into a line break.
  const std::string file =
      "# comment\n\nru.title=Контрольный пункт\r\n en.title = The checkpoint \n"
      "en.3=Two\\nlines\nru.31=Последний\n";
  LevelTexts t;
  char why[200] = "";
  ASSERT_TRUE(
      parse_level_texts(file.data(), static_cast<uint32_t>(file.size()), &t, why, sizeof why))
      << why;
  EXPECT_EQ(utf8(t.title[LANGUAGE_RUSSIAN]), "Контрольный пункт");
  EXPECT_EQ(utf8(t.title[LANGUAGE_ENGLISH]), "The checkpoint");
  EXPECT_EQ(t.has[LANGUAGE_ENGLISH][3], 1);
  EXPECT_EQ(std::string(t.subtitle[LANGUAGE_ENGLISH][3]), "Two\nlines");
  EXPECT_EQ(t.has[LANGUAGE_RUSSIAN][31], 1);
  EXPECT_EQ(t.has[LANGUAGE_ENGLISH][0], 0);

  struct Bad {
    std::string text;
    const char* why;
  };
  // Each limit is passed by one: index 32, 96 letters, 48 letters. The comment in the third case
  // still counts as a line. The last text is short, but has a character cp1251 lacks, and is
  // refused with the length message.
  const Bad bad[] = {
      {"en.title The checkpoint\n", "line 1: not key=value"},
      {"de.title=Kontrollpunkt\n", "line 1: a key is LANGUAGE.title"},
      {"# one\nen.32=too far\n", "line 2: a text's index is 0..31"},
      {"en.0=" + std::string(96, 'x') + "\n", "line 1: a text is at most 95 characters"},
      {"en.title=" + std::string(48, 'x') + "\n", "line 1: a title is at most 47 characters"},
      {"en.1=\xE2\x82\xAC\xE2\x84\xA2 fine\xE2\x9C\x93\n", "line 1: a text is at most 95"},
  };
  for (const Bad& b : bad) {
    LevelTexts out;
    // A leftover mark, so the check after the refusal shows that the parser cleared it.
    out.has[0][0] = 7;
    EXPECT_FALSE(parse_level_texts(b.text.data(), static_cast<uint32_t>(b.text.size()), &out, why,
                                   sizeof why))
        << b.text;
    // rfind from position 0 tests for a prefix, so the message may say more after the expected
    // words.
    EXPECT_EQ(std::string(why).rfind(b.why, 0), 0u) << why;
    EXPECT_EQ(out.has[0][0], 0) << "a refused file leaves nothing";
  }
}

TEST(LevelTexts, SecretsAreCellsOrRectanglesOnTheMap) {
  const std::string file = "secret=2,22,6,7\nsecret=31,31\n";
  LevelSecrets s;
  char why[200] = "";
  ASSERT_TRUE(
      parse_level_secrets(file.data(), static_cast<uint32_t>(file.size()), &s, why, sizeof why))
      << why;
  ASSERT_EQ(s.count, 2);
  EXPECT_EQ(s.place[0].x, 2);
  EXPECT_EQ(s.place[0].h, 7);
  EXPECT_EQ(s.place[1].w, 1);
  // A place takes two or four numbers, a size of at least 1, and must stay on the map: 31 plus a
  // width of 2 reaches past column 31. On the first pass s still holds the good file's two places,
  // so a count of 0 shows they were dropped.
  for (const char* bad : {"secret=2\n", "secret=2,3,4\n", "secret=31,31,2,1\n", "secret=-1,2\n",
                          "secret=32,0\n", "hidden=2,3\n", "secret=1,1,0,1\n"}) {
    EXPECT_FALSE(
        parse_level_secrets(bad, static_cast<uint32_t>(std::strlen(bad)), &s, why, sizeof why))
        << bad;
    EXPECT_EQ(s.count, 0) << bad;
  }
}

}  // namespace
