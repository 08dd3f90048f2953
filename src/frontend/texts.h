// The words of the game from the title in its two languages, Russian and English: every
// text the menus, the title, the tally and the help draw, and the engine's own words (the
// HUD's labels, toasts, prompts) put into the player's language. Each text is Windows-1251
// for the 8x8 font, which has both alphabets; the tables are written in UTF-8 and turned
// into it when the program is compiled.
#pragma once

#include <cstdint>

// Keeps each front-end text as one row of a macro table: an id, the Russian words, then the
// English words. The table is expanded with a macro that picks out what is wanted from a row, and
// here that yields the TextId enumerators, so ids and words cannot drift apart. A caller that
// knows which text it wants passes a language and a TextId to text_in. A caller that holds only
// the engine's finished string passes that string to engine_text_in, whose result must be used or
// copied before the next call, since that call may invalidate it.
enum Language : int32_t {
  // Zero, so a zero-initialised language setting means Russian. The numbering follows the order of
  // the words in a table row, where the Russian string comes first after the id.
  LANGUAGE_RUSSIAN = 0,
  // One, matching the second string of a row. Swapping the two values without swapping the strings
  // in the rows would break that correspondence.
  LANGUAGE_ENGLISH = 1,
  // Not a language but the bound of the range: valid values run from 0 to LANGUAGE_COUNT - 1, here
  // 0 and 1. The number is written out, so it has to be raised by hand when a language is added. A
  // third language also needs a fourth argument in each row of FRONT_END_TEXTS and a matching
  // parameter in each macro passed to it, because the preprocessor rejects a row whose argument
  // count differs from the macro's.
  LANGUAGE_COUNT = 2,
};

// clang-format off
#define FRONT_END_TEXTS(X) \
  X(T_ENGINE_NAME, "MUROV ENGINE 3D", "MUROV ENGINE 3D") \
  X(T_HINT_MENU, "ВВЕРХ/ВНИЗ: ВЫБОР ENTER: ДА ESC: НАЗАД", "UP/DOWN: CHOOSE  ENTER: OK  ESC: BACK") \
  X(T_HINT_VALUES, "ВЛЕВО/ВПРАВО: МЕНЯТЬ  ESC: НАЗАД", "LEFT/RIGHT: CHANGE  ESC: BACK") \
  X(T_HINT_CONTROLS, "ENTER: НАЗНАЧИТЬ  BACKSPACE: УБРАТЬ", "ENTER: BIND  BACKSPACE: CLEAR") \
  X(T_HINT_BACK, "ESC: НАЗАД", "ESC: BACK") \
  X(T_HINT_SCROLL, "ВВЕРХ/ВНИЗ: ЛИСТАТЬ  ESC: НАЗАД", "UP/DOWN: SCROLL  ESC: BACK") \
  X(T_HINT_NAME, "ENTER: ЗАПИСАТЬ  ESC: ОТМЕНА", "ENTER: SAVE  ESC: CANCEL") \
  X(T_HINT_ANY_KEY, "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ", "PRESS ANY KEY") \
  X(T_NEW_GAME, "НОВАЯ ИГРА", "NEW GAME") \
  X(T_CONTINUE, "ПРОДОЛЖИТЬ", "CONTINUE") \
  X(T_LOAD_GAME, "ЗАГРУЗИТЬ ИГРУ", "LOAD GAME") \
  X(T_SAVE_GAME, "СОХРАНИТЬ ИГРУ", "SAVE GAME") \
  X(T_OPTIONS, "НАСТРОЙКИ", "OPTIONS") \
  X(T_CONTROLS, "УПРАВЛЕНИЕ", "CONTROLS") \
  X(T_HELP, "СПРАВКА", "HELP") \
  X(T_CREDITS, "АВТОРЫ", "CREDITS") \
  X(T_QUIT, "ВЫХОД", "QUIT") \
  X(T_RESUME, "ВЕРНУТЬСЯ В ИГРУ", "RESUME") \
  X(T_QUIT_TO_TITLE, "В ГЛАВНОЕ МЕНЮ", "QUIT TO TITLE") \
  X(T_GAME_MENU, "МЕНЮ", "MENU") \
  X(T_EPISODE, "ЭПИЗОД", "EPISODE") \
  X(T_DIFFICULTY, "СЛОЖНОСТЬ", "DIFFICULTY") \
  X(T_EASY, "ЛЕГКО", "EASY") \
  X(T_NORMAL, "НОРМАЛЬНО", "NORMAL") \
  X(T_HARD, "ТРУДНО", "HARD") \
  X(T_EASY_ABOUT, "ВРАГИ СЛАБЕЕ, ПАТРОНОВ БОЛЬШЕ", "WEAKER ENEMIES, MORE AMMUNITION") \
  X(T_NORMAL_ABOUT, "КАК ЗАДУМАНЫ УРОВНИ", "AS THE LEVELS WERE MADE") \
  X(T_HARD_ABOUT, "ВРАГИ СИЛЬНЕЕ, ПАТРОНОВ МЕНЬШЕ", "TOUGHER ENEMIES, LESS AMMUNITION") \
  X(T_YES, "ДА", "YES") \
  X(T_NO, "НЕТ", "NO") \
  X(T_CONFIRM_QUIT, "ВЫЙТИ ИЗ ИГРЫ?", "QUIT THE GAME?") \
  X(T_CONFIRM_TITLE, "ВЫЙТИ В ГЛАВНОЕ МЕНЮ?", "QUIT TO THE TITLE?") \
  X(T_CONFIRM_LOSS, "НЕСОХРАНЁННОЕ БУДЕТ ПОТЕРЯНО.", "UNSAVED PROGRESS WILL BE LOST.") \
  X(T_YOU_DIED, "ВЫ ПОГИБЛИ", "YOU DIED") \
  X(T_LOAD_LAST, "ЗАГРУЗИТЬ ПОСЛЕДНЮЮ ЗАПИСЬ", "LOAD LAST SAVE") \
  X(T_RESTART_LEVEL, "НАЧАТЬ УРОВЕНЬ ЗАНОВО", "RESTART THIS LEVEL") \
  X(T_LEVEL_DONE, "УРОВЕНЬ ПРОЙДЕН", "LEVEL COMPLETE") \
  X(T_KILLS, "ВРАГИ", "KILLS") \
  X(T_ITEMS, "ПРЕДМЕТЫ", "ITEMS") \
  X(T_SECRETS, "ТАЙНИКИ", "SECRETS") \
  X(T_TIME, "ВРЕМЯ", "TIME") \
  X(T_OF, "ИЗ", "OF") \
  X(T_EMPTY, "ПУСТО", "EMPTY") \
  X(T_DAMAGED, "ПОВРЕЖДЕНА", "DAMAGED") \
  X(T_OTHER_VERSION, "ДРУГОЙ ВЕРСИИ", "ANOTHER VERSION") \
  X(T_OTHER_EPISODE, "ДРУГОГО ЭПИЗОДА", "ANOTHER EPISODE") \
  X(T_SLOT, "ЯЧЕЙКА", "SLOT") \
  X(T_QUICKSAVE, "БЫСТРАЯ", "QUICK") \
  X(T_AUTOSAVE, "АВТОЗАПИСЬ", "AUTOSAVE") \
  X(T_LEVEL, "УРОВЕНЬ", "LEVEL") \
  X(T_PLAY_TIME, "ВРЕМЯ ИГРЫ", "PLAY TIME") \
  X(T_DATE, "ДАТА", "DATE") \
  X(T_SAVE_NAME, "ИМЯ ЗАПИСИ", "NAME OF THE SAVE") \
  X(T_READING, "...", "...") \
  X(T_EFFECTS_VOLUME, "ГРОМКОСТЬ ЗВУКОВ", "EFFECTS VOLUME") \
  X(T_MUSIC_VOLUME, "ГРОМКОСТЬ МУЗЫКИ", "MUSIC VOLUME") \
  X(T_SCENE_VOLUME, "ГРОМКОСТЬ СЦЕН", "SCENE VOLUME") \
  X(T_MOUSE_SENSITIVITY, "ЧУВСТВИТЕЛЬНОСТЬ МЫШИ", "MOUSE SENSITIVITY") \
  X(T_FEWER_FLASHES, "МЕНЬШЕ ВСПЫШЕК", "FEWER FLASHES") \
  X(T_MINIMAP_AT_START, "КАРТА С НАЧАЛА", "MINIMAP AT START") \
  X(T_WINDOW_SCALE, "МАСШТАБ ОКНА", "WINDOW SCALE") \
  X(T_FULLSCREEN, "ВО ВЕСЬ ЭКРАН", "FULLSCREEN") \
  X(T_LANGUAGE, "ЯЗЫК", "LANGUAGE") \
  X(T_BACK, "НАЗАД", "BACK") \
  X(T_ON, "ВКЛ", "ON") \
  X(T_OFF, "ВЫКЛ", "OFF") \
  X(T_FIT, "ПО ЭКРАНУ", "FIT") \
  X(T_LANGUAGE_NAME, "РУССКИЙ", "ENGLISH") \
  X(T_KEY_1, "ПЕРВАЯ", "KEY") \
  X(T_KEY_2, "ВТОРАЯ", "ALSO") \
  X(T_PAD, "ГЕЙМПАД", "PAD") \
  X(T_RESET_BINDINGS, "ВСЁ КАК БЫЛО", "RESET ALL") \
  X(T_PRESS_KEY_FOR, "НАЖМИТЕ КЛАВИШУ:", "PRESS A KEY FOR:") \
  X(T_PRESS_BUTTON_FOR, "НАЖМИТЕ КНОПКУ ГЕЙМПАДА:", "PRESS A PAD BUTTON FOR:") \
  X(T_ESC_CANCELS, "ESC: ОТМЕНА", "ESC: CANCEL") \
  X(T_SWAPPED, "ОБМЕН С:", "SWAPPED WITH:") \
  X(T_ACTION_FORWARD, "ВПЕРЁД", "FORWARD") \
  X(T_ACTION_BACKWARD, "НАЗАД", "BACKWARD") \
  X(T_ACTION_STRAFE_LEFT, "ШАГ ВЛЕВО", "STRAFE LEFT") \
  X(T_ACTION_STRAFE_RIGHT, "ШАГ ВПРАВО", "STRAFE RIGHT") \
  X(T_ACTION_TURN_LEFT, "ПОВОРОТ ВЛЕВО", "TURN LEFT") \
  X(T_ACTION_TURN_RIGHT, "ПОВОРОТ ВПРАВО", "TURN RIGHT") \
  X(T_ACTION_RUN, "БЕГ", "RUN") \
  X(T_ACTION_USE, "ИСПОЛЬЗОВАТЬ", "USE") \
  X(T_ACTION_FIRE, "ОГОНЬ", "FIRE") \
  X(T_ACTION_USE_FIRE, "ИСП. И ОГОНЬ", "USE AND FIRE") \
  X(T_ACTION_KNIFE, "НОЖ", "KNIFE") \
  X(T_ACTION_PISTOL, "ПИСТОЛЕТ", "PISTOL") \
  X(T_ACTION_SHOTGUN, "ДРОБОВИК", "SHOTGUN") \
  X(T_ACTION_NEXT_WEAPON, "ДРУГОЕ ОРУЖИЕ", "NEXT WEAPON") \
  X(T_ACTION_FLASHLIGHT, "ФОНАРИК", "FLASHLIGHT") \
  X(T_ACTION_LIGHT_MODE, "РЕЖИМ СВЕТА", "LIGHT MODE") \
  X(T_ACTION_MINIMAP, "КАРТА", "MINIMAP") \
  X(T_ACTION_DEBUG_HUD, "ОТЛАДКА", "DEBUG HUD") \
  X(T_ACTION_SCENE, "СЦЕНА", "SCENE") \
  X(T_ACTION_SKIP_SCENE, "ПРОПУСК СЦЕНЫ", "SKIP SCENE") \
  X(T_ACTION_QUICKSAVE, "БЫСТР. ЗАПИСЬ", "QUICKSAVE") \
  X(T_ACTION_QUICKLOAD, "БЫСТР. ЗАГРУЗКА", "QUICKLOAD") \
  X(T_ACTION_VOLUME_DOWN, "ТИШЕ", "VOLUME DOWN") \
  X(T_ACTION_VOLUME_UP, "ГРОМЧЕ", "VOLUME UP") \
  X(T_ACTION_SCREENSHOT, "СНИМОК ЭКРАНА", "SCREENSHOT") \
  X(T_ACTION_MENU, "МЕНЮ", "MENU") \
  X(T_GOAL, "ЦЕЛЬ", "THE GOAL") \
  X(T_GOAL_1, "ПРОЙДИТЕ УРОВНИ ЭПИЗОДА ДО КОНЦА:", "GET THROUGH THE EPISODE'S LEVELS:") \
  X(T_GOAL_2, "ИЩИТЕ ПОРТАЛ, ОН ВЕДЁТ ДАЛЬШЕ.", "FIND THE PORTAL THAT LEADS ON.") \
  X(T_GOAL_3, "ДВЕРИ, РУБИЛЬНИКИ: КЛАВИША ИСП.", "DOORS AND SWITCHES: THE USE KEY.") \
  X(T_GOAL_4, "АПТЕЧКИ И ПАТРОНЫ БЕРУТСЯ НА ХОДУ.", "WALK OVER MEDKITS AND AMMUNITION.") \
  X(T_HINT_PORTAL, "ПОРТАЛ: ВОЙДИТЕ ИЛИ НАЖМИТЕ [E]", "A PORTAL: WALK IN OR PRESS [E]") \
  X(T_HINT_DOOR, "ДВЕРЬ: НАЖМИТЕ [E], ЧТОБЫ ОТКРЫТЬ", "A DOOR: PRESS [E] TO OPEN IT") \
  X(T_HINT_SWITCH, "РУБИЛЬНИК: НАЖМИТЕ [E]", "A SWITCH: PRESS [E] TO USE IT") \
  X(T_SECRET_FOUND, "ТАЙНИК НАЙДЕН!", "A SECRET FOUND!") \
  X(T_CREDITS_1, "ИГРА И ДВИЖОК: MUROV ENGINE 3D,", "GAME AND ENGINE: MUROV ENGINE 3D,") \
  X(T_CREDITS_2, "ЛИЦЕНЗИЯ MIT.", "MIT LICENCE.") \
  X(T_CREDITS_3, "ТЕКСТУРЫ, СПРАЙТЫ, ОРУЖИЕ, ЗВУКИ", "TEXTURES, SPRITES, WEAPONS, SOUNDS") \
  X(T_CREDITS_4, "И МУЗЫКА: ПРОЕКТ FREEDOOM,", "AND MUSIC: THE FREEDOOM PROJECT,") \
  X(T_CREDITS_5, "ЛИЦЕНЗИЯ BSD (2001-2003).", "BSD LICENCE (2001-2003).") \
  X(T_CREDITS_6, "МУЗЫКА СЫГРАНА С FLUIDR3_GM", "MUSIC PLAYED WITH FLUIDR3_GM") \
  X(T_CREDITS_7, "(FRANK WEN, ЛИЦЕНЗИЯ MIT).", "(FRANK WEN, MIT LICENCE).") \
  X(T_CREDITS_8, "СТЕКЛО, КЛЮЧ, АПТЕЧКА, РУБИЛЬНИК,", "GLASS, KEY, MEDKIT, SWITCH,") \
  X(T_CREDITS_9, "НОЖ И ЗВУКИ СЦЕН: НАШИ (MIT).", "KNIFE AND SCENE SOUNDS: OURS (MIT).") \
  X(T_CREDITS_10, "ДЕКОДЕР OGG: STB_VORBIS (PUBLIC", "OGG DECODER: STB_VORBIS (PUBLIC") \
  X(T_CREDITS_11, "DOMAIN), ZIP: LIBZIP (BSD).", "DOMAIN), ZIP: LIBZIP (BSD).") \
  X(T_CREDITS_12, "ПОЛНЫЕ ТЕКСТЫ: THIRD-PARTY-NOTICES.", "IN FULL: THIRD-PARTY-NOTICES.") \
  X(T_EPISODE_BY, "АВТОР:", "BY:") \
  X(T_EPISODE_REFUSED, "НЕ ИГРАЕТСЯ:", "CANNOT BE PLAYED:") \
  X(T_NO_CONTINUE, "НЕТ ЗАПИСИ, КОТОРАЯ ЗАГРУЖАЕТСЯ", "NO SAVE THAT LOADS")
// clang-format on

enum TextId : int32_t {
// Keeps the id and drops both strings, so X(T_YES, "ДА", "YES") becomes just "T_YES,". The comma
// belongs to the macro because the rows have no separator of their own. Commas inside a quoted
// text do not split it: "WEAKER ENEMIES, MORE AMMUNITION" is still a single argument. The macro is
// undefined straight after use, so the helper name does not reach the files that include this
// header.
#define MUROV_TEXT_ID(id, ru, en) id,
  // Ids count up from 0 in row order: T_ENGINE_NAME is 0, T_HINT_MENU 1, T_HINT_VALUES 2. The last
  // row leaves a trailing comma, after which TEXT_COUNT takes the next value and so equals the
  // number of rows without being kept by hand. Inserting or moving a row renumbers the ones after
  // it, so a stored number may name another text after a rebuild. Using an id twice fails to
  // compile. A row appended at the end needs a backslash added to the row before it, or the table
  // stops there.
  FRONT_END_TEXTS(MUROV_TEXT_ID)
#undef MUROV_TEXT_ID
      TEXT_COUNT
};

// The text in the language (Windows-1251).
const char* text_in(int32_t language, int32_t id);

// The engine's own text (Windows-1251) in the language; text itself when the table has
// no words for it. A text with a number in it (a volume, a count of rounds) is matched
// with the number in its place. The result stays valid until the next call.
const char* engine_text_in(int32_t language, const char* text);
