// The keys by name: the Windows virtual-key codes the engine knows its keys by, with the
// names demos, recordings and the settings' key bindings give them. The order is the bit
// order of a demo's runs; keys added later go at the end, so earlier recordings read and
// write the same.
#pragma once

#include <cstdint>

struct KeyName {
  const char* name;
  int32_t vk;
};

// clang-format off
constexpr KeyName KEY_NAMES[] = {
    {"A", 'A'}, {"B", 'B'}, {"C", 'C'}, {"D", 'D'}, {"E", 'E'}, {"F", 'F'}, {"G", 'G'},
    {"H", 'H'}, {"I", 'I'}, {"J", 'J'}, {"K", 'K'}, {"L", 'L'}, {"M", 'M'}, {"N", 'N'},
    {"O", 'O'}, {"P", 'P'}, {"Q", 'Q'}, {"R", 'R'}, {"S", 'S'}, {"T", 'T'}, {"U", 'U'},
    {"V", 'V'}, {"W", 'W'}, {"X", 'X'}, {"Y", 'Y'}, {"Z", 'Z'}, {"0", '0'}, {"1", '1'},
    {"2", '2'}, {"3", '3'}, {"4", '4'}, {"5", '5'}, {"6", '6'}, {"7", '7'}, {"8", '8'},
    {"9", '9'}, {"UP", 0x26}, {"DOWN", 0x28}, {"LEFT", 0x25}, {"RIGHT", 0x27},
    {"SPACE", 0x20}, {"SHIFT", 0x10}, {"CTRL", 0x11}, {"TAB", 0x09}, {"ESC", 0x1B},
    {"F1", 0x70}, {"F2", 0x71}, {"F3", 0x72}, {"F4", 0x73}, {"F5", 0x74}, {"F6", 0x75},
    {"F7", 0x76}, {"F8", 0x77}, {"F9", 0x78}, {"F10", 0x79}, {"F11", 0x7A}, {"F12", 0x7B},
    {"MOUSE1", 0x01}, {"MINUS", 0xBD}, {"EQUALS", 0xBB},
    // The keys of the game from the title: its menus (Enter, Backspace), and the keys and
    // mouse buttons the player can bind an action to.
    {"RETURN", 0x0D}, {"BACKSPACE", 0x08}, {"MOUSE2", 0x02}, {"MOUSE3", 0x04},
    {"ALT", 0x12}, {"INSERT", 0x2D}, {"DELETE", 0x2E}, {"HOME", 0x24}, {"END", 0x23},
    {"PGUP", 0x21}, {"PGDN", 0x22}, {"LBRACKET", 0xDB}, {"RBRACKET", 0xDD},
    {"SEMICOLON", 0xBA}, {"QUOTE", 0xDE}, {"COMMA", 0xBC}, {"PERIOD", 0xBE},
    {"SLASH", 0xBF}, {"BACKSLASH", 0xDC}, {"BACKQUOTE", 0xC0},
    {"NUM0", 0x60}, {"NUM1", 0x61}, {"NUM2", 0x62}, {"NUM3", 0x63}, {"NUM4", 0x64},
    {"NUM5", 0x65}, {"NUM6", 0x66}, {"NUM7", 0x67}, {"NUM8", 0x68}, {"NUM9", 0x69},
};
// clang-format on
constexpr uint32_t KEY_NAME_COUNT = sizeof KEY_NAMES / sizeof KEY_NAMES[0];
// The keys the engine alone reads and records: the first ones of the table.
constexpr uint32_t ENGINE_KEY_NAME_COUNT = 60;
static_assert(KEY_NAMES[ENGINE_KEY_NAME_COUNT - 1].vk == 0xBB);

// The name of the key with virtual-key code vk, or nullptr.
constexpr const char* key_name_of(int32_t vk) {
  for (const KeyName& k : KEY_NAMES) {
    if (k.vk == vk) return k.name;
  }
  return nullptr;
}
