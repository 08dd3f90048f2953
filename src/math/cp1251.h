// Windows-1251 text: the engine stores and draws every text in this code page, one byte
// per character. `cp1251("...")` converts a UTF-8 literal at compile time, so Russian
// strings stay readable in the sources; `cp1251_to_utf8` turns bytes back for reports.
#pragma once

#include <cstdint>

namespace cp1251_detail {

// Unicode code points of the bytes 0x80..0xBF (0 where the code page has no character).
// clang-format off
constexpr uint16_t upper_half[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
// clang-format on

// The byte for a code point, or '?' when the code page lacks it.
constexpr uint8_t byte_of(uint32_t cp) {
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<uint8_t>(0xC0 + (cp - 0x0410));
  for (uint32_t i = 0; i < 64; ++i) {
    if (upper_half[i] == cp && cp != 0) return static_cast<uint8_t>(0x80 + i);
  }
  return '?';
}

constexpr uint32_t code_point_of(uint8_t b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return upper_half[b - 0x80] != 0 ? upper_half[b - 0x80] : '?';
}

}  // namespace cp1251_detail

// A converted text; at most as long as its UTF-8 source.
template <uint32_t N>
struct Cp1251Text {
  char bytes[N] = {};
  constexpr const char* c_str() const { return bytes; }
  constexpr operator const char*() const { return bytes; }
};

// The conversion itself, for other compile-time tables built from literals (a consteval
// function handing its own parameter on to `cp1251` is refused by some compilers).
template <uint32_t N>
constexpr Cp1251Text<N> cp1251_of(const char (&utf8)[N]) {
  Cp1251Text<N> out;
  uint32_t o = 0;
  for (uint32_t i = 0; i + 1 < N && utf8[i] != 0;) {
    uint8_t b = static_cast<uint8_t>(utf8[i]);
    uint32_t cp = b;
    uint32_t extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    if (extra > 0) cp = b & (0x3F >> extra);
    for (uint32_t k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    out.bytes[o++] = static_cast<char>(cp1251_detail::byte_of(cp));
  }
  out.bytes[o] = 0;
  return out;
}

template <uint32_t N>
consteval Cp1251Text<N> cp1251(const char (&utf8)[N]) {
  return cp1251_of(utf8);
}

// Writes `text` (Windows-1251, zero-terminated) as UTF-8 into out, always terminated.
// Returns the number of bytes written before the terminator.
inline uint32_t cp1251_to_utf8(const char* text, char* out, uint32_t out_size) {
  uint32_t o = 0;
  if (out_size == 0) return 0;
  for (uint32_t i = 0; text[i] != 0; ++i) {
    uint32_t cp = cp1251_detail::code_point_of(static_cast<uint8_t>(text[i]));
    char enc[3];
    uint32_t n;
    if (cp < 0x80) {
      enc[0] = static_cast<char>(cp);
      n = 1;
    } else if (cp < 0x800) {
      enc[0] = static_cast<char>(0xC0 | (cp >> 6));
      enc[1] = static_cast<char>(0x80 | (cp & 0x3F));
      n = 2;
    } else {
      enc[0] = static_cast<char>(0xE0 | (cp >> 12));
      enc[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      enc[2] = static_cast<char>(0x80 | (cp & 0x3F));
      n = 3;
    }
    if (o + n >= out_size) break;
    for (uint32_t k = 0; k < n; ++k) out[o++] = enc[k];
  }
  out[o] = 0;
  return o;
}

// Turns n bytes of UTF-8 into Windows-1251 in out (size bytes, always terminated when size
// is not 0). Returns the length, or -1 when the bytes are not UTF-8, hold a character the
// code page lacks or a control character, or do not fit.
inline int32_t utf8_to_cp1251(const char* utf8, uint32_t n, char* out, uint32_t size) {
  if (size == 0) return -1;
  uint32_t o = 0;
  for (uint32_t i = 0; i < n;) {
    const uint8_t b = static_cast<uint8_t>(utf8[i]);
    const uint32_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
    if (b >= 0x80 && (b < 0xC2 || b > 0xF4)) {
      out[0] = 0;
      return -1;
    }
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (uint32_t k = 1; k <= extra; ++k) {
      if (i + k >= n || (static_cast<uint8_t>(utf8[i + k]) & 0xC0) != 0x80) {
        out[0] = 0;
        return -1;
      }
      cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    }
    i += 1 + extra;
    const uint8_t c = cp1251_detail::byte_of(cp);
    if (cp < 0x20 || cp == 0x7F || (c == '?' && cp != '?') || o + 1 >= size) {
      out[0] = 0;
      return -1;
    }
    out[o++] = static_cast<char>(c);
  }
  out[o] = 0;
  return static_cast<int32_t>(o);
}
