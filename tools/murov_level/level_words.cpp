// The words of the level text format: tile characters, name tables and quoted strings.
#include "murov_level/level_words.h"

#include <cstdio>

#include "level/entity_kinds.h"
#include "level/level_file.h"
#include "lighting/light_state.h"
#include "math/cp1251.h"

namespace {

// The index is the tile code. The characters must stay distinct, and a digit or a letter a..f may
// stand only at its own hex value, or tile_code_of_char would read it as another code.
constexpr char TILE_CHARS[16] = {'.', '#', '2', '3', '4', 'D', 'O', '7',
                                 'G', '9', 'P', 'b', 'c', 'd', 'e', 'f'};

// Bytes that read back as themselves from UTF-8 but would not show in a text editor:
// the no-break space and the soft hyphen.
bool is_invisible(uint8_t b) { return b == 0xA0 || b == 0xAD; }

// The table covers the upper half of Windows-1251, where 0 marks a byte without a character. Bytes
// from 0xC0 up are Cyrillic letters without gaps, so they need no lookup.
bool is_assigned(uint8_t b) {
  return b < 0x80 || b >= 0xC0 || cp1251_detail::upper_half[b - 0x80] != 0;
}

// Three bytes are enough, as Windows-1251 characters lie below U+10000. U+0416 becomes D0 96 and
// U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// -1 marks a character that is no hex digit; unquote_bytes uses the same value for a digit that is
// absent.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One UTF-8 character from s at i (advanced past it); false when malformed.
bool read_utf8(const std::string& s, size_t& i, uint32_t& cp) {
  // i must be inside the string on entry. The lead byte gives the number of continuation bytes;
  // 0x80..0xC1 and 0xF5 up cannot start a character and are refused.
  const uint8_t b = static_cast<uint8_t>(s[i]);
  size_t extra;
  if (b < 0x80) {
    cp = b;
    extra = 0;
  } else if (b >= 0xC2 && b < 0xE0) {
    cp = b & 0x1F;
    extra = 1;
  } else if (b >= 0xE0 && b < 0xF0) {
    cp = b & 0x0F;
    extra = 2;
  } else if (b >= 0xF0 && b < 0xF5) {
    cp = b & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // Makes sure the last continuation byte exists before the loop reads it, so a character cut off
  // at the end of the string counts as malformed.
  if (i + extra >= s.size()) return false;
  for (size_t k = 1; k <= extra; ++k) {
    const uint8_t c = static_cast<uint8_t>(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  i += 1 + extra;
  // Two-byte overlong forms are already ruled out by the lead byte starting at 0xC2. For longer
  // ones the value shows it: E0 80 AF decodes to 0x2F, which fits one byte.
  return !(extra == 2 && cp < 0x800) && !(extra == 3 && cp < 0x10000);  // no overlong forms
}

}  // namespace

const NameValue ENTITY_KIND_NAMES[] = {
    {"decoration", KIND_DECORATION}, {"enemy", KIND_ENEMY}, {"medkit", KIND_MEDKIT},
    {"ammo_pack", KIND_AMMO_PACK},   {"key", KIND_KEY},     {"switch", KIND_SWITCH},
    {"barrel", KIND_BARREL},         {nullptr, 0},
};

const NameValue SCENE_EVENT_NAMES[] = {
    {"end_scene", SCENE_END},
    {"wait", SCENE_WAIT},
    {"move_camera", SCENE_MOVE_CAMERA},
    {"turn_camera", SCENE_TURN_CAMERA},
    {"show_subtitle", SCENE_SHOW_SUBTITLE},
    {"hide_subtitle", SCENE_HIDE_SUBTITLE},
    {"play_sound", SCENE_PLAY_SOUND},
    {"set_fade", SCENE_SET_FADE},
    {"enter_portal", SCENE_ENTER_PORTAL},
    {nullptr, 0},
};

const NameValue LIGHT_MODE_NAMES[] = {
    {"flat", LIGHT_MODE_FLAT},
    {"lightmap", LIGHT_MODE_LIGHTMAP},
    {"dynamic", LIGHT_MODE_DYNAMIC},
    {nullptr, 0},
};

// clang-format off
const NameValue LIGHT_TYPE_NAMES[] = {
    {"static", LIGHT_STATIC},   {"dynamic", LIGHT_DYNAMIC}, {"fading", LIGHT_FADING},
    {"pulsing", LIGHT_PULSING}, {nullptr, 0},
};
// clang-format on

const NameValue LIGHT_FLAG_NAMES[] = {
    {"on", LIGHT_ON},
    {"shadows", LIGHT_SHADOWS},
    {"flicker", LIGHT_FLICKER},
    {nullptr, 0},
};

// The lists are static, so the returned pointer stays valid after the call. The words are used for
// reading order as well: arguments are written in the order of the list.
const EventArgName* event_arg_names(uint32_t type) {
  static constexpr EventArgName none[] = {{nullptr, 0}};
  static constexpr EventArgName wait[] = {{"frames", 1}, {nullptr, 0}};
  static constexpr EventArgName move[] = {{"x", 1}, {"y", 2}, {"frames", 3}, {nullptr, 0}};
  static constexpr EventArgName turn[] = {{"angle", 1}, {"frames", 2}, {nullptr, 0}};
  static constexpr EventArgName subtitle[] = {{"text", 1}, {"frames", 2}, {nullptr, 0}};
  static constexpr EventArgName sound[] = {{"text", 1}, {nullptr, 0}};
  static constexpr EventArgName fade[] = {{"level", 1}, {"frames", 2}, {nullptr, 0}};
  static constexpr EventArgName portal[] = {{"portal", 1}, {nullptr, 0}};
  switch (type) {
    case SCENE_WAIT:
      return wait;
    case SCENE_MOVE_CAMERA:
      return move;
    case SCENE_TURN_CAMERA:
      return turn;
    case SCENE_SHOW_SUBTITLE:
      return subtitle;
    case SCENE_PLAY_SOUND:
      return sound;
    case SCENE_SET_FADE:
      return fade;
    case SCENE_ENTER_PORTAL:
      return portal;
    // end_scene, hide_subtitle and unknown types get the empty list rather than nullptr, so
    // callers can loop without a test.
    default:
      return none;
  }
}

char tile_char(uint8_t code) { return code < 16 ? TILE_CHARS[code] : '?'; }

// The canonical characters are tried first, then plain hex digits. '#' and '1' both give 1, 'P'
// and 'a' both give 10, while 'D' is 5 and 'd' is 13.
int tile_code_of_char(char c) {
  for (int code = 0; code < 16; ++code) {
    if (TILE_CHARS[code] == c) return code;
  }
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c == '?' ? -1 : -2;
}

// The table must end with a null name, which is what stops the loop. If two rows shared a value
// the first would win.
const char* name_of(const NameValue* table, uint32_t value) {
  for (; table->name != nullptr; ++table) {
    if (table->value == value) return table->name;
  }
  return nullptr;
}

// Matches the exact spelling, including case. value is left as it was when the name is not found.
bool value_of(const NameValue* table, const std::string& name, uint32_t& value) {
  for (; table->name != nullptr; ++table) {
    if (name == table->name) {
      value = table->value;
      return true;
    }
  }
  return false;
}

std::string names_list(const NameValue* table) {
  std::string list;
  for (; table->name != nullptr; ++table) {
    if (!list.empty()) list += ", ";
    list += table->name;
  }
  return list;
}

std::string quote_bytes(const char* bytes, size_t size) {
  while (size > 0 && bytes[size - 1] == 0) --size;
  std::string out = "\"";
  for (size_t i = 0; i < size; ++i) {
    // Unsigned, because the range tests below would go wrong for bytes from 0x80 up where char is
    // signed.
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == 0) {
      // Trailing NULs are already gone, so this is one with other bytes after it: A, NUL, B, NUL
      // becomes "A\0B".
      out += "\\0";
    } else if ((b >= 0x20 && b < 0x7F) || (b >= 0x80 && is_assigned(b) && !is_invisible(b))) {
      append_utf8(out, cp1251_detail::code_point_of(b));
    } else {
      // Holds the backslash, the x, two digits and the NUL. A tab also takes this form, as \x09.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", b);
      out += escape;
    }
  }
  return out + "\"";
}

// inside comes without its outer quotes. On failure bytes keeps what was converted up to that
// point, so it is of use only when the result is true.
bool unquote_bytes(const std::string& inside, std::string& bytes, std::string& error) {
  bytes.clear();
  // No step in the loop header, because an escape and a UTF-8 character each move i by their own
  // length.
  for (size_t i = 0; i < inside.size();) {
    if (inside[i] == '\\') {
      if (i + 1 >= inside.size()) {
        error = "a backslash ends the string";
        return false;
      }
      const char e = inside[i + 1];
      // Past the backslash and its letter, so for \x the index now stands on the first hex digit.
      i += 2;
      switch (e) {
        case 'n':
          bytes += '\n';
          break;
        case 't':
          bytes += '\t';
          break;
        case 'r':
          bytes += '\r';
          break;
        case '0':
          // Takes a single 0 and is not an octal escape: \01 gives a NUL followed by the character
          // 1.
          bytes += '\0';
          break;
        case '"':
          bytes += '"';
          break;
        case '\\':
          bytes += '\\';
          break;
        case 'x': {
          const int hi = i < inside.size() ? hex_digit(inside[i]) : -1;
          const int lo = i + 1 < inside.size() ? hex_digit(inside[i + 1]) : -1;
          if (hi < 0 || lo < 0) {
            error = "\\x needs two hex digits";
            return false;
          }
          // For \x1F hi is 1 and lo is 15, giving byte 31.
          bytes += static_cast<char>(hi * 16 + lo);
          i += 2;
          break;
        }
        default:
          error = std::string("unknown escape \\") + e;
          return false;
      }
      continue;
    }
    uint32_t cp;
    if (!read_utf8(inside, i, cp)) {
      error = "the string is not valid UTF-8";
      return false;
    }
    const uint8_t b = cp1251_detail::byte_of(cp);
    // byte_of answers '?' for a character it cannot map, so a '?' counts as a failure unless the
    // text really held one.
    if (b == '?' && cp != '?') {
      char message[64];
      std::snprintf(message, sizeof message, "character U+%04X has no Windows-1251 code", cp);
      error = message;
      return false;
    }
    bytes += static_cast<char>(b);
  }
  return true;
}
