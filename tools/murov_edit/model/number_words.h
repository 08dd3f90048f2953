// A signed decimal word of a command or a settings line as a number within a range.
#pragma once

#include <cstdint>
#include <string>

// "-12" as -12: an optional '-' and at most six digits, between low and high; false for
// anything else.
inline bool parse_int_word(const std::string& word, int32_t low, int32_t high, int32_t& value) {
  const size_t first = !word.empty() && word[0] == '-' ? 1 : 0;
  if (word.size() == first || word.size() - first > 6) return false;
  int32_t v = 0;
  for (size_t i = first; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    v = v * 10 + (word[i] - '0');
  }
  if (first == 1) v = -v;
  if (v < low || v > high) return false;
  value = v;
  return true;
}
