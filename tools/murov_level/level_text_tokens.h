// The pieces of level text below the statements: source errors, tokens, numbers in the
// ranges of their fields, names, Fixed16 decimals, and the key-value fields of a record.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "murov_level/level_words.h"

// A source error: thrown while parsing, turned into "FILE:LINE: what" where parsing began.
struct SourceError {
  int line;  // 0 when no line is to blame
  std::string what;
};

[[noreturn]] inline void fail(int line, const std::string& what) { throw SourceError{line, what}; }

struct Token {
  std::string text;  // for a quoted token, the bytes it stands for
  bool quoted = false;
};

// The tokens of one line: words, and quoted strings as one token each; '#' outside a
// string starts a comment.
std::vector<Token> tokenize(const std::string& line, int number);

// The lines of a source text, without their line ends (LF or CRLF); a last line end adds
// no empty line.
std::vector<std::string> split_source_lines(const std::string& text);

// Where the comment of a source line starts: the first '#' outside a quoted string, or
// std::string::npos.
size_t comment_start(const std::string& line);

// s without the blanks (spaces and tabs) at either end.
std::string trim_blanks(const std::string& s);

// The ranges a number may take, by the field it goes into. WORD is any 32-bit word,
// written signed or unsigned.
enum class Width { U8, U16, U32, WORD };

// A decimal or 0x hex integer with an optional '-', at most 32 bits of magnitude.
int64_t parse_integer(const Token& token, int line, const std::string& what);
// An integer within the range of width, as the field stores it.
uint32_t parse_number(const Token& token, int line, const std::string& what, Width width);
// A number or one of the table's names.
uint32_t parse_named(const Token& token, int line, const std::string& what, const NameValue* table,
                     Width width);
// A Fixed16 value: a decimal with a point ("1.5", "-0.25"), whole units ("2"), or the
// raw word in hex ("0x18000").
int32_t parse_fixed16(const Token& token, int line, const std::string& what);

// The key-value part of a record line: after the record word, keys each followed by a
// fixed number of values, each key at most once.
struct KeySpec {
  const char* name;
  int values;
};

class Fields {
 public:
  Fields(const std::vector<Token>& tokens, size_t first, int line, const char* record,
         const std::vector<KeySpec>& specs);

  bool has(const char* key) const { return values_.count(key) != 0; }
  const Token& value(const char* key, int index = 0) const {
    return values_.at(key)[static_cast<size_t>(index)];
  }
  uint32_t number(const char* key, Width width, int index = 0) const {
    return parse_number(value(key, index), line_, key, width);
  }
  uint32_t number_or(const char* key, Width width, uint32_t fallback) const {
    return has(key) ? number(key, width) : fallback;
  }
  // Fails unless key (or the alternative) was given.
  void require(const char* record, const char* key, const char* alternative = nullptr) const;
  // Fails when both a and b were given.
  void exclude(const char* record, const char* a, const char* b) const;

 private:
  int line_;
  std::map<std::string, std::vector<Token>> values_;
};
