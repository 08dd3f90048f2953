// The two languages' tables, turned into Windows-1251 at compile time, and the engine's
// words put into the player's language, a number in them kept in its place.
#include "frontend/texts.h"

#include <cstring>

#include "math/cp1251.h"

namespace {

constexpr uint32_t TEXT_BYTES = 72;  // the longest text of the tables, with room to spare

struct FixedText {
  char bytes[TEXT_BYTES] = {};
};

// A UTF-8 literal as Windows-1251 in a fixed buffer; a text too long does not compile.
template <uint32_t N>
consteval FixedText fixed(const char (&utf8)[N]) {
  const auto converted = cp1251_of(utf8);
  FixedText out;
  uint32_t i = 0;
  for (; converted.bytes[i] != 0; ++i) {
    if (i + 1 >= TEXT_BYTES) throw "a text of the tables is longer than TEXT_BYTES";
    out.bytes[i] = converted.bytes[i];
  }
  return out;
}

struct TextPair {
  FixedText words[LANGUAGE_COUNT];
};

constexpr TextPair TEXTS[TEXT_COUNT] = {
#define MUROV_TEXT_PAIR(id, ru, en) {{fixed(ru), fixed(en)}},
    FRONT_END_TEXTS(MUROV_TEXT_PAIR)
#undef MUROV_TEXT_PAIR
};

// The engine's words and what the player reads for them. A '#' in a text stands for a
// number (a run of digits); the translation carries the same number where its '#' is.
struct EngineWords {
  FixedText engine;
  FixedText words[LANGUAGE_COUNT];
};

// clang-format off
constexpr EngineWords ENGINE_WORDS[] = {
    // The status HUD's labels, fitted to the places the HUD gives them.
    {fixed("HP:"), {fixed("ЗД:"), fixed("HP:")}},
    {fixed("AMMO:"), {fixed("ПАТР:"), fixed("AMMO:")}},
    {fixed("KEY:"), {fixed("КЛ.:"), fixed("KEY:")}},
    {fixed("SCORE:"), {fixed("СЧЁТ:"), fixed("SCORE:")}},
    {fixed("KNIFE"), {fixed("НОЖ"), fixed("KNIFE")}},
    {fixed("PISTOL"), {fixed("ПИСТ."), fixed("PISTOL")}},
    {fixed("SHOTGUN"), {fixed("ДРОБ."), fixed("SHOTGUN")}},
    // Prompts, the failed level change, the scene's hint, the debug HUD's help lines.
    {fixed("[E] - Door"), {fixed("[E] - ДВЕРЬ"), fixed("[E] - Door")}},
    {fixed("[E] - Enter Portal"), {fixed("[E] - ВОЙТИ В ПОРТАЛ"), fixed("[E] - Enter Portal")}},
    {fixed("Cannot load destination level"),
     {fixed("НЕ УДАЁТСЯ ЗАГРУЗИТЬ УРОВЕНЬ"), fixed("Cannot load destination level")}},
    {fixed("[Tab] Skip"), {fixed("[Tab] ПРОПУСК"), fixed("[Tab] Skip")}},
    {fixed("WASD: Move / Strafe | Shift: Run"),
     {fixed("WASD: ХОДЬБА | SHIFT: БЕГ"), fixed("WASD: Move / Strafe | Shift: Run")}},
    {fixed("E:Use C:Scene M:Map F12:Shot Esc:Exit"),
     {fixed("E:ИСП C:СЦЕНА M:КАРТА F12:ФОТО"), fixed("E:Use C:Scene M:Map F12:Shot Esc:Menu")}},
    // Toasts and the save notices.
    {fixed("АПТЕЧКА +25 ЗДОРОВЬЯ"), {fixed("АПТЕЧКА +25 ЗДОРОВЬЯ"), fixed("MEDKIT +25 HEALTH")}},
    {fixed("БОЕПРИПАСЫ +# ПАТРОНОВ"), {fixed("БОЕПРИПАСЫ +# ПАТРОНОВ"), fixed("AMMUNITION +# ROUNDS")}},
    {fixed("ПОЛУЧЕН КЛЮЧ"), {fixed("ПОЛУЧЕН КЛЮЧ"), fixed("A KEY TAKEN")}},
    {fixed("ПЕРЕКЛЮЧАТЕЛЬ: ВКЛ"), {fixed("ПЕРЕКЛЮЧАТЕЛЬ: ВКЛ"), fixed("SWITCH: ON")}},
    {fixed("ПЕРЕКЛЮЧАТЕЛЬ: ВЫКЛ"), {fixed("ПЕРЕКЛЮЧАТЕЛЬ: ВЫКЛ"), fixed("SWITCH: OFF")}},
    {fixed("ВЗРЫВ БОЧКИ!"), {fixed("ВЗРЫВ БОЧКИ!"), fixed("A BARREL BLOWS UP!")}},
    {fixed("ДВЕРЬ ОТКРЫТА"), {fixed("ДВЕРЬ ОТКРЫТА"), fixed("DOOR OPEN")}},
    {fixed("ДВЕРЬ ЗАКРЫТА"), {fixed("ДВЕРЬ ЗАКРЫТА"), fixed("DOOR CLOSED")}},
    {fixed("ГРОМКОСТЬ: #%"), {fixed("ГРОМКОСТЬ: #%"), fixed("VOLUME: #%")}},
    {fixed("ИНТЕРФЕЙС: РЕЖИМ ОТЛАДКИ"), {fixed("ИНТЕРФЕЙС: РЕЖИМ ОТЛАДКИ"), fixed("HUD: DEBUG")}},
    {fixed("ИНТЕРФЕЙС: ЧИСТЫЙ ВИД"), {fixed("ИНТЕРФЕЙС: ЧИСТЫЙ ВИД"), fixed("HUD: CLEAN")}},
    {fixed("ФОНАРИК: ВКЛ [F]"), {fixed("ФОНАРИК: ВКЛ [F]"), fixed("FLASHLIGHT: ON [F]")}},
    {fixed("ФОНАРИК: ВЫКЛ [F]"), {fixed("ФОНАРИК: ВЫКЛ [F]"), fixed("FLASHLIGHT: OFF [F]")}},
    {fixed("СВЕТ: ВЫКЛЮЧЕН (Flat)"), {fixed("СВЕТ: ВЫКЛЮЧЕН (Flat)"), fixed("LIGHT: OFF (Flat)")}},
    {fixed("СВЕТ: ЗАПЕЧЁННЫЙ (Lightmap)"),
     {fixed("СВЕТ: ЗАПЕЧЁННЫЙ (Lightmap)"), fixed("LIGHT: BAKED (Lightmap)")}},
    {fixed("СВЕТ: ДИНАМИЧЕСКИЙ С ФИЗИКОЙ"),
     {fixed("СВЕТ: ДИНАМИЧЕСКИЙ С ФИЗИКОЙ"), fixed("LIGHT: DYNAMIC")}},
    {fixed("РЕЖИМ: ОРУЖИЕ ВКЛЮЧЕНО"), {fixed("РЕЖИМ: ОРУЖИЕ ВКЛЮЧЕНО"), fixed("MODE: WEAPONS ON")}},
    {fixed("РЕЖИМ: БЕЗ ОРУЖИЯ (КВЕСТ)"),
     {fixed("РЕЖИМ: БЕЗ ОРУЖИЯ (КВЕСТ)"), fixed("MODE: NO WEAPONS (QUEST)")}},
    {fixed("СКРИНШОТ НЕ СОХРАНЁН"), {fixed("СКРИНШОТ НЕ СОХРАНЁН"), fixed("SCREENSHOT NOT SAVED")}},
    {fixed("ИГРА СОХРАНЕНА"), {fixed("ИГРА СОХРАНЕНА"), fixed("GAME SAVED")}},
    {fixed("АВТОСОХРАНЕНИЕ"), {fixed("АВТОСОХРАНЕНИЕ"), fixed("AUTOSAVED")}},
    {fixed("ИГРА ЗАГРУЖЕНА"), {fixed("ИГРА ЗАГРУЖЕНА"), fixed("GAME LOADED")}},
    {fixed("НЕТ СОХРАНЕНИЙ"), {fixed("НЕТ СОХРАНЕНИЙ"), fixed("NO SAVED GAMES")}},
    {fixed("СОХРАНЕНИЕ НЕ ЗАГРУЖЕНО"), {fixed("СОХРАНЕНИЕ НЕ ЗАГРУЖЕНО"), fixed("THE SAVE DID NOT LOAD")}},
    {fixed("СОХРАНИТЬ НЕ УДАЛОСЬ"), {fixed("СОХРАНИТЬ НЕ УДАЛОСЬ"), fixed("THE GAME COULD NOT BE SAVED")}},
    {fixed("СОХРАНЕНИЕ ДРУГОГО ЭПИЗОДА"),
     {fixed("СОХРАНЕНИЕ ДРУГОГО ЭПИЗОДА"), fixed("A SAVE OF ANOTHER EPISODE")}},
    {fixed("СОХРАНЕНИЕ ДРУГОЙ ВЕРСИИ"),
     {fixed("СОХРАНЕНИЕ ДРУГОЙ ВЕРСИИ"), fixed("A SAVE OF ANOTHER VERSION")}},
};
// clang-format on

constexpr uint32_t TEXT_OUT_SIZE = 256;

// Matches text against a table text with '#' for a run of digits; on a match the digits
// are given in *number (at most 15 of them).
bool matches(const char* pattern, const char* text, char* number) {
  number[0] = 0;
  for (; *pattern != 0; ++pattern) {
    if (*pattern == '#') {
      uint32_t n = 0;
      while (*text >= '0' && *text <= '9') {
        if (n >= 15) return false;
        number[n++] = *text++;
      }
      if (n == 0) return false;
      number[n] = 0;
    } else if (*pattern != *text++) {
      return false;
    }
  }
  return *text == 0;
}

}  // namespace

const char* text_in(int32_t language, int32_t id) {
  if (id < 0 || id >= TEXT_COUNT) return "";
  if (language < 0 || language >= LANGUAGE_COUNT) language = LANGUAGE_RUSSIAN;
  return TEXTS[id].words[language].bytes;
}

const char* engine_text_in(int32_t language, const char* text) {
  // One translation at a time: the caller draws it before it asks for the next.
  static char out[TEXT_OUT_SIZE];
  if (text == nullptr) return text;
  if (language < 0 || language >= LANGUAGE_COUNT) language = LANGUAGE_RUSSIAN;
  char number[16];
  for (const EngineWords& e : ENGINE_WORDS) {
    if (!matches(e.engine.bytes, text, number)) continue;
    const char* words = e.words[language].bytes;
    uint32_t n = 0;
    for (const char* p = words; *p != 0 && n + 16 < TEXT_OUT_SIZE; ++p) {
      if (*p == '#') {
        for (const char* d = number; *d != 0; ++d) out[n++] = *d;
      } else {
        out[n++] = *p;
      }
    }
    out[n] = 0;
    return std::strcmp(out, text) == 0 ? text : out;
  }
  return text;
}
