// Four rows of one screen column at once, with SSE2 (every x86-64): four pixels a frame
// row apart read into one register and written back, and four texels of a texture column
// read from the texel offsets in a register's lanes. Row loops work on four rows with
// these and finish the last few one by one; lane 0 is the topmost row.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>

#include "render/frame_buffer.h"

inline __m128i load_four_rows(const uint32_t* pixel) {
  const __m128i a = _mm_cvtsi32_si128(static_cast<int32_t>(pixel[0]));
  const __m128i b = _mm_cvtsi32_si128(static_cast<int32_t>(pixel[FB_WIDTH]));
  const __m128i c = _mm_cvtsi32_si128(static_cast<int32_t>(pixel[2 * FB_WIDTH]));
  const __m128i d = _mm_cvtsi32_si128(static_cast<int32_t>(pixel[3 * FB_WIDTH]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}

inline void store_four_rows(uint32_t* pixel, __m128i colours) {
  pixel[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(colours));
  pixel[FB_WIDTH] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(colours, 1)));
  pixel[2 * FB_WIDTH] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(colours, 2)));
  pixel[3 * FB_WIDTH] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(colours, 3)));
}

inline __m128i gather_four_texels(const uint32_t* texture_column, __m128i offsets) {
  // Unsigned offsets: no sign extension before the reads.
  const auto i0 = static_cast<uint32_t>(_mm_cvtsi128_si32(offsets));
  const auto i1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 1)));
  const auto i2 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 2)));
  const auto i3 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, 3)));
  const __m128i a = _mm_cvtsi32_si128(static_cast<int32_t>(texture_column[i0]));
  const __m128i b = _mm_cvtsi32_si128(static_cast<int32_t>(texture_column[i1]));
  const __m128i c = _mm_cvtsi32_si128(static_cast<int32_t>(texture_column[i2]));
  const __m128i d = _mm_cvtsi32_si128(static_cast<int32_t>(texture_column[i3]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}

// The v of four successive rows, v growing by step from lane to lane.
inline __m128i four_row_positions(uint32_t v, uint32_t step) {
  return _mm_setr_epi32(static_cast<int32_t>(v), static_cast<int32_t>(v + step),
                        static_cast<int32_t>(v + 2 * step), static_cast<int32_t>(v + 3 * step));
}
#endif
