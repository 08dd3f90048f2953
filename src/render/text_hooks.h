// The engine's own words as the player reads them. The engine draws its texts (the HUD's
// labels, toasts, prompts, a scene's subtitles) in the words the engine was made with; the
// game from the title hands in, at start-up, what turns them into the player's language.
// Without it every text is drawn as it stands.
#pragma once

#include <cstdint>

struct TextHooks {
  // The text to draw for the engine's text (Windows-1251); text itself when there is no
  // other. The result stays valid until the next call.
  const char* (*translate)(const char* text) = nullptr;
  // The subtitle to draw for SceneText index of the current level, whose own text is text.
  const char* (*subtitle)(int32_t index, const char* text) = nullptr;
};

extern TextHooks text_hooks;

inline const char* engine_text(const char* text) {
  return text_hooks.translate != nullptr ? text_hooks.translate(text) : text;
}

inline const char* subtitle_text(int32_t index, const char* text) {
  return text_hooks.subtitle != nullptr ? text_hooks.subtitle(index, text) : text;
}
