// The words of the level text format: tile characters, the names of entity kinds, scene
// event types, light modes, types and flags, and quoted strings of Windows-1251 bytes.
#pragma once

#include <cstdint>
#include <string>

// One character per tile code 0..15; '?' stands for a cell set by a `tile` line.
char tile_char(uint8_t code);
// The code of a map character: the canonical ones above, plus the digits 0..9 and the
// hex letters a..f for codes 0..15. -1 for '?', -2 for anything else.
int tile_code_of_char(char c);

struct NameValue {
  const char* name;
  uint32_t value;
};

// Name tables, each ended by {nullptr, 0}.
extern const NameValue ENTITY_KIND_NAMES[];
extern const NameValue SCENE_EVENT_NAMES[];
extern const NameValue LIGHT_MODE_NAMES[];
extern const NameValue LIGHT_TYPE_NAMES[];
extern const NameValue LIGHT_FLAG_NAMES[];

// The name of value in table, or nullptr.
const char* name_of(const NameValue* table, uint32_t value);
// The value of name in table; false when the table lacks it.
bool value_of(const NameValue* table, const std::string& name, uint32_t& value);
// "a, b, c": the table's names, for error messages.
std::string names_list(const NameValue* table);

// The named arguments of a scene event type: the word and the argument word (1..3) it
// stands for, ended by {nullptr, 0}; unknown types have none.
struct EventArgName {
  const char* name;
  int arg;
};
const EventArgName* event_arg_names(uint32_t type);

// A byte field as a quoted string: trailing NULs dropped, Windows-1251 letters as UTF-8,
// line feed as \n, NUL as \0, quote and backslash escaped, every other byte that would not
// read back as itself or not show (controls, DEL, unassigned and invisible code points)
// as \xHH.
std::string quote_bytes(const char* bytes, size_t size);

// The inside of a quoted string back to bytes: UTF-8 characters to their Windows-1251
// codes, escapes \n \t \r \0 \" \\ and \xHH. False with a message for a malformed
// escape, malformed UTF-8 or a character that Windows-1251 lacks.
bool unquote_bytes(const std::string& inside, std::string& bytes, std::string& error);
