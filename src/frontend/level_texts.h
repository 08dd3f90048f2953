// What the game from the title reads beside a level: its texts in the two languages and
// its secret places.
//
// NAME.texts beside NAME.dat (the level's file name with ".dat" replaced; another name
// gets ".texts" added), UTF-8 text of key=value lines, '#' comments and blank lines:
//   ru.title=Контрольно-пропускной пункт    the level's name in a language (ru, en)
//   en.title=The checkpoint
//   en.3=The station has been silent...   SceneText 3 as a subtitle in that language
// A subtitle's "\n" (a backslash and n) breaks its line. Each text must turn into Windows-1251
// (Latin and Cyrillic letters, digits, signs) of at most 95 bytes, a title 47. A subtitle
// the file does not give in the player's language is drawn as the level holds it.
//
// NAME.secrets beside it: lines secret=X,Y or secret=X,Y,W,H, a cell or a rectangle of
// cells (column, row, width, height) that counts as one secret found when the player first
// stands in it; at most 16. The tally names the secrets only of a level that has some.
//
// Both files are at most 16 KB. A damaged one (a line that is not key=value, an unknown
// key, a text too long or not in the font, a cell off the map) is said once on standard
// error and the level plays without it.
#pragma once

#include <cstdint>

#include "frontend/texts.h"
#include "state/scene_state.h"

constexpr const char* LEVEL_TEXTS_EXTENSION = ".texts";
constexpr const char* LEVEL_SECRETS_EXTENSION = ".secrets";
constexpr uint32_t LEVEL_SIDE_FILE_MAX_BYTES = 16 * 1024;
constexpr uint32_t LEVEL_TITLE_SIZE = 48;
constexpr int32_t MAX_SECRETS = 16;

struct LevelTexts {
  char title[LANGUAGE_COUNT][LEVEL_TITLE_SIZE] = {};
  uint8_t has[LANGUAGE_COUNT][MAX_SCENE_TEXTS] = {};
  char subtitle[LANGUAGE_COUNT][MAX_SCENE_TEXTS][SCENE_TEXT_SIZE] = {};
};

struct SecretPlace {
  int32_t x, y, w, h;  // cells
};

struct LevelSecrets {
  int32_t count = 0;
  SecretPlace place[MAX_SECRETS] = {};
};

// Parses a texts file's bytes into out (emptied first). Returns 1, or 0 with why (the line
// and the fault) and out empty.
int parse_level_texts(const char* text, uint32_t length, LevelTexts* out, char* why,
                      uint32_t why_size);

// Parses a secrets file's bytes into out. Returns 1, or 0 with why and out empty.
int parse_level_secrets(const char* text, uint32_t length, LevelSecrets* out, char* why,
                        uint32_t why_size);

// Reads the files beside the level loaded by the name level_name (as load_level takes it)
// into texts and secrets; a missing file gives an empty one, a damaged one is said on
// standard error and gives an empty one too.
void read_level_side_files(const char* level_name, LevelTexts* texts, LevelSecrets* secrets);
