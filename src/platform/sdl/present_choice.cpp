// The choice between the surface and the texture presentation paths.
#include "platform/sdl/present_choice.h"

#include <cstring>

namespace {

// Case-insensitive search of ASCII text.
bool contains_word(const char* text, const char* word) {
  // Only text is folded to lower case, so word must already be lower case, as the CPU_RASTERISERS
  // entries are.
  const size_t n = std::strlen(word);
  for (; *text != 0; ++text) {
    size_t i = 0;
    while (i < n && text[i] != 0) {
      char a = text[i];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
      if (a != word[i]) break;
      ++i;
    }
    // The whole word matched from this start; "Mesa LLVMpipe" matches "llvmpipe" at its sixth
    // character.
    if (i == n) return true;
  }
  return false;
}

// GL_RENDERER strings of rasterisers that run on the CPU.
constexpr const char* CPU_RASTERISERS[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

}  // namespace

int32_t present_override(const char* value) {
  // The comparisons are case-sensitive, so "Surface" ends up as PRESENT_OVERRIDE_INVALID.
  if (value == nullptr || *value == 0 || std::strcmp(value, "auto") == 0)
    return PRESENT_OVERRIDE_NONE;
  if (std::strcmp(value, "surface") == 0) return PRESENT_SURFACE;
  if (std::strcmp(value, "texture") == 0) return PRESENT_TEXTURE;
  if (std::strcmp(value, "xrender") == 0) return PRESENT_XRENDER;
  return PRESENT_OVERRIDE_INVALID;
}

PresentPath choose_present_path(const char* renderer_name, int accelerated,
                                const char* gl_renderer) {
  // The name is tested for null first, since strcmp needs a string.
  if (renderer_name == nullptr || !accelerated || std::strcmp(renderer_name, "software") == 0) {
    return PRESENT_SURFACE;
  }
  // Without a GL string, an accelerated renderer is taken at its word and gets the texture path.
  if (gl_renderer != nullptr) {
    for (const char* word : CPU_RASTERISERS) {
      if (contains_word(gl_renderer, word)) return PRESENT_SURFACE;
    }
  }
  return PRESENT_TEXTURE;
}
