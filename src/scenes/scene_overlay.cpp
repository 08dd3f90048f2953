// What a scene shows over the view: the letterbox bars with the skip hint and the
// subtitle on its darkened backdrop, and the fade of the whole frame.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/frame_buffer.h"
#include "scenes/scene_playback.h"
#include "state/scene_state.h"

namespace {

constexpr int32_t BAR_ROWS = 52;
constexpr int32_t BACKDROP_TOP = 158;
constexpr int32_t BACKDROP_ROWS = 30;
constexpr int32_t LINE_CHARS = 38;  // 38 glyphs of 8 pixels fit the bars' width with a margin
constexpr int32_t MAX_LINES = 3;

void draw_subtitle(const char* text) {
  // Half brightness behind the lines so that they read over any picture.
  uint32_t* row = frame_buffer + BACKDROP_TOP * FB_WIDTH;
  for (int32_t n = 0; n < BACKDROP_ROWS * FB_WIDTH; ++n) row[n] = (row[n] & 0xFEFEFE) >> 1;

  // A line ends at a line feed (consumed), at the end of the text or after 38 characters.
  int32_t at = 0;
  for (int32_t line = 0; line < MAX_LINES; ++line) {
    char buffer[LINE_CHARS + 1];
    int32_t length = 0;
    while (length < LINE_CHARS && text[at] != 0 && text[at] != '\n') buffer[length++] = text[at++];
    buffer[length] = 0;
    draw_text(160 - 4 * length, 160 + 10 * line, buffer, 0xFFFFFF);
    if (text[at] == 0) return;
    // A full line leaves a line feed that follows it to end the next line, empty.
    if (length < LINE_CHARS) at += 1;
  }
}

}  // namespace

void draw_scene_overlay() {
  fill_rect(0, 0, FB_WIDTH, BAR_ROWS, 0x000000);
  fill_rect(0, FB_HEIGHT - BAR_ROWS, FB_WIDTH, BAR_ROWS, 0x000000);
  draw_text(232, 10, "[Tab] Skip", 0x808080);
  const int32_t index = scene.subtitle_index;
  if (index < 0 || index >= scene.scene_text_count) return;
  draw_subtitle(scene.scene_texts[index].text);
}

void apply_fade() {
  // fade_level 0, negative or above 16 leaves the frame alone, so that no value of it can
  // overflow 16 - fade_level.
  const int32_t level = shown_fade(scene.fade_level);
  if (level == 0) return;
  const uint32_t k = static_cast<uint32_t>(SCENE_FADE_BLACK - level);
  int32_t n = 0;
#if defined(__SSE2__)
  // Four pixels at a time: the bytes widened to 16-bit lanes, where 255 * 15 fits, times k,
  // shifted and narrowed back; then the top bytes put back as they were.
  const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(k));
  const __m128i colour_bytes = _mm_set1_epi32(0x00FFFFFF);
  const __m128i zero = _mm_setzero_si128();
  for (; n + 4 <= FB_PIXELS; n += 4) {
    auto* at = reinterpret_cast<__m128i*>(frame_buffer + n);
    const __m128i pixels = _mm_loadu_si128(at);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), factor), 4);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), factor), 4);
    const __m128i darker = _mm_packus_epi16(low, high);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(darker, colour_bytes),
                                      _mm_andnot_si128(colour_bytes, pixels)));
  }
#endif
  for (; n < FB_PIXELS; ++n) {
    const uint32_t pixel = frame_buffer[n];
    const uint32_t b = ((pixel & 0xFF) * k) >> 4;
    const uint32_t g = (((pixel >> 8) & 0xFF) * k) >> 4;
    const uint32_t r = (((pixel >> 16) & 0xFF) * k) >> 4;
    frame_buffer[n] = (pixel & 0xFF000000u) | (r << 16) | (g << 8) | b;  // only the colour darkens
  }
}
