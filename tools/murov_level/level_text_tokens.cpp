// Tokens, numbers, names and record fields of the level text.
#include "murov_level/level_text_tokens.h"

// Scans left to right, with i at the start of the next unread piece. An empty, blank or
// comment-only line gives an empty vector, and number is used only to report errors.
std::vector<Token> tokenize(const std::string& line, int number) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (c == '#') break;  // a comment runs to the end of the line
    Token token;
    if (c == '"') {
      size_t end = i + 1;
      while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
      // An escape moves end by two, so a backslash as the last character leaves end one past
      // line.size(). Testing with >= catches that case as well as a plain run to the end, before
      // substr relies on end being a closing quote.
      if (end >= line.size()) fail(number, "a quoted string is not closed");
      std::string error;
      if (!unquote_bytes(line.substr(i + 1, end - i - 1), token.text, error)) fail(number, error);
      token.quoted = true;
      // Steps over the closing quote. No blank is needed after it, so "a"b gives a quoted token
      // and then a word.
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
      token.text = line.substr(i, end - i);
      i = end;
    }
    tokens.push_back(token);
  }
  return tokens;
}

std::vector<std::string> split_source_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Leaving out one final newline stops the loop before it adds an empty last line: "a\n" gives
  // one line, "a\n\n" gives "a" and an empty line. Empty text still gives one empty line, because
  // start 0 <= 0 holds.
  const size_t end_of_text = !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
  while (start <= end_of_text) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

size_t comment_start(const std::string& line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Skips the escaped character, so \" inside a string does not flip quoted and expose a later
    // '#'.
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted) {
      return i;
    }
  }
  return std::string::npos;
}

std::string trim_blanks(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  // A blank or empty string has no first character to keep, and substr would throw on npos.
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

int64_t parse_integer(const Token& token, int line, const std::string& what) {
  const std::string& s = token.text;
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  int base = 10;
  if (s.size() > i + 1 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Catches an empty token, a lone "-" and a bare "0x", which all leave no digits after the sign
  // and prefix.
  if (token.quoted || i >= s.size()) fail(line, what + ": '" + s + "' is not a number");
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    int digit;
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      fail(line, what + ": '" + s + "' is not a number");
    }
    value = value * base + digit;
    // Checking after each digit keeps value below 2^32 before the next multiplication, so int64_t
    // cannot overflow however long the text is. The sign is not considered here; narrower ranges
    // are left to the callers.
    if (value > 0xFFFFFFFFll) fail(line, what + ": " + s + " does not fit 32 bits");
  }
  return negative ? -value : value;
}

uint32_t parse_number(const Token& token, int line, const std::string& what, Width width) {
  const int64_t v = parse_integer(token, line, what);
  // WORD accepts both spellings of a 32-bit word, -2147483648 to 4294967295; the other widths
  // reject negatives.
  const int64_t low = width == Width::WORD ? -0x80000000ll : 0;
  const int64_t high = width == Width::U8 ? 0xFF : width == Width::U16 ? 0xFFFF : 0xFFFFFFFFll;
  if (v < low || v > high) {
    fail(line, what + ": " + token.text + " is outside " + std::to_string(low) + ".." +
                   std::to_string(high));
  }
  // A negative WORD wraps to its two's complement bits, so -1 becomes 0xFFFFFFFF.
  return static_cast<uint32_t>(v);
}

uint32_t parse_named(const Token& token, int line, const std::string& what, const NameValue* table,
                     Width width) {
  uint32_t value;
  // Names are tried first, and a table value is returned without a check against width.
  if (!token.quoted && value_of(table, token.text, value)) return value;
  const char c = token.text.empty() ? 0 : token.text[0];
  // Only text that starts like a number goes to parse_number, so a misspelled name gets the error
  // that lists the valid names.
  if (!token.quoted && ((c >= '0' && c <= '9') || c == '-')) {
    return parse_number(token, line, what, width);
  }
  fail(line, what + ": unknown name '" + token.text + "' (one of " + names_list(table) +
                 ", or a number)");
}

int32_t parse_fixed16(const Token& token, int line, const std::string& what) {
  const std::string& s = token.text;
  const size_t point = s.find('.');
  if (point == std::string::npos) {
    // Hex is taken as the raw word and not shifted: "0x10000" is 1.0, the same as "1".
    if (s.find('x') != std::string::npos || s.find('X') != std::string::npos) {
      return static_cast<int32_t>(parse_number(token, line, what, Width::WORD));
    }
    const int64_t whole = parse_integer(token, line, what);
    if (whole < -32768 || whole > 32767) fail(line, what + ": " + s + " is outside -32768..32767");
    // The shift is done unsigned so that negative values keep their bit pattern: -1 becomes
    // 0xFFFF0000.
    return static_cast<int32_t>(static_cast<uint32_t>(whole) << 16);
  }
  // The sign is read from the text, since the whole part of "-0.25" is zero and could not carry
  // it.
  const bool negative = !s.empty() && s[0] == '-';
  const std::string whole_text = s.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
  const std::string frac_text = s.substr(point + 1);
  if (whole_text.empty() || frac_text.empty() || frac_text.size() > 16 ||
      whole_text.find_first_not_of("0123456789") != std::string::npos ||
      frac_text.find_first_not_of("0123456789") != std::string::npos || whole_text.size() > 6) {
    fail(line, what + ": '" + s + "' is not a decimal number");
  }
  // Rounded to the nearest 1/65536; 128-bit because 16 digits times 65536 pass 64 bits.
  unsigned __int128 digits = std::stoull(frac_text);
  // scale becomes 10 to the number of fraction digits, and adding half of it turns the truncating
  // division into rounding. For ".25" that is (25 * 65536 + 50) / 100 = 16384.
  unsigned __int128 scale = 1;
  for (size_t k = 0; k < frac_text.size(); ++k) scale *= 10;
  const int64_t frac = static_cast<int64_t>((digits * 65536 + scale / 2) / scale);
  // frac can round up to 65536, and the addition then carries into the whole part: "0.9999999"
  // becomes exactly 1.0.
  const int64_t magnitude = std::stoll(whole_text) * 65536 + frac;
  const int64_t v = negative ? -magnitude : magnitude;
  // The range is tested after rounding and sign, so "-32768.0" passes while "32768.0" fails.
  if (v < -0x80000000ll || v > 0x7FFFFFFFll) fail(line, what + ": " + s + " does not fit Fixed16");
  return static_cast<int32_t>(v);
}

// Walks the tokens from first, taking a key and then its fixed count of values, so a value spelled
// like a key is still a value. The line is kept for errors raised by later lookups.
Fields::Fields(const std::vector<Token>& tokens, size_t first, int line, const char* record,
               const std::vector<KeySpec>& specs)
    : line_(line) {
  for (size_t i = first; i < tokens.size();) {
    const KeySpec* key_spec = nullptr;
    for (const KeySpec& s : specs) {
      if (!tokens[i].quoted && tokens[i].text == s.name) key_spec = &s;
    }
    if (key_spec == nullptr) {
      std::string known;
      for (const KeySpec& s : specs) known += std::string(known.empty() ? "" : ", ") + s.name;
      fail(line, std::string(record) + ": unknown field '" + tokens[i].text +
                     "' (fields: " + known + ")");
    }
    if (values_.count(key_spec->name) != 0) {
      fail(line, std::string(record) + ": " + key_spec->name + " given twice");
    }
    // The last value sits at i + values, which must be a valid index: with 5 tokens, a key at 3
    // can take one value but not two.
    if (key_spec->values > 0 && i + static_cast<size_t>(key_spec->values) >= tokens.size()) {
      fail(line, std::string(record) + ": " + key_spec->name + " needs " +
                     std::to_string(key_spec->values) + " value" +
                     (key_spec->values == 1 ? "" : "s"));
    }
    // A key with no values stores an empty vector, so has() still reports it. value() does not
    // check its index, which must stay below the count in the KeySpec.
    values_[key_spec->name] =
        std::vector<Token>(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1),
                           tokens.begin() + static_cast<std::ptrdiff_t>(i + 1 + key_spec->values));
    i += 1 + static_cast<size_t>(key_spec->values);
  }
}

void Fields::require(const char* record, const char* key, const char* alternative) const {
  if (has(key) || (alternative != nullptr && has(alternative))) return;
  fail(line_, std::string(record) + ": " + key + " is missing" +
                  (alternative != nullptr ? std::string(" (or give ") + alternative + ")" : ""));
}

void Fields::exclude(const char* record, const char* a, const char* b) const {
  // Giving neither passes; calling require with b as the alternative as well makes it exactly one.
  if (has(a) && has(b))
    fail(line_, std::string(record) + ": give " + a + " or " + b + ", not both");
}
