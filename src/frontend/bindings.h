// Key bindings of the game from the title: every action the player takes has the engine
// key it stands for (the key the engine reads), up to two keys or mouse buttons and one
// controller button bound to it. Each frame of play the keys and buttons the player holds
// become the engine keys of their actions before anything is recorded, so a demo holds the
// engine's keys and replays the same whatever the bindings. While a menu shows nothing is
// translated: the menus read the keys as they are (and a controller's D-pad, A and B as
// the arrows, Enter and Esc).
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum BindAction : int32_t {
  ACTION_FORWARD = 0,
  ACTION_BACKWARD,
  ACTION_STRAFE_LEFT,
  ACTION_STRAFE_RIGHT,
  ACTION_TURN_LEFT,
  ACTION_TURN_RIGHT,
  ACTION_RUN,
  ACTION_USE,
  ACTION_FIRE,
  ACTION_USE_FIRE,  // the engine's Space: use and fire at once
  ACTION_KNIFE,
  ACTION_PISTOL,
  ACTION_SHOTGUN,
  ACTION_NEXT_WEAPON,  // the digit of the weapon after the one held
  ACTION_FLASHLIGHT,
  ACTION_LIGHT_MODE,
  ACTION_MINIMAP,
  ACTION_DEBUG_HUD,
  ACTION_SCENE,
  ACTION_SKIP_SCENE,
  ACTION_QUICKSAVE,
  ACTION_QUICKLOAD,
  ACTION_VOLUME_DOWN,
  ACTION_VOLUME_UP,
  ACTION_SCREENSHOT,
  ACTION_COUNT
};

// A controller input an action can be bound to: PlatformPadButton + 1, or the triggers.
enum PadBind : int32_t {
  PAD_BIND_NONE = 0,
  PAD_BIND_LEFT_TRIGGER = PAD_BUTTON_COUNT + 1,
  PAD_BIND_RIGHT_TRIGGER = PAD_BUTTON_COUNT + 2,
  PAD_BIND_COUNT = PAD_BUTTON_COUNT + 3,
};

constexpr int32_t BIND_KEY_SLOTS = 2;  // keys or mouse buttons per action
constexpr int32_t BIND_SLOT_PAD = 2;   // the slot of the controller's button
constexpr int32_t BIND_SLOTS = 3;

struct ActionBinding {
  int32_t keys[BIND_KEY_SLOTS];  // virtual-key codes, 0 for none
  int32_t pad;                   // PadBind
};

struct Bindings {
  ActionBinding action[ACTION_COUNT];
};

namespace bindings_detail {
constexpr int32_t VK_MOUSE_LEFT = 0x01;
constexpr int32_t VK_BACKSPACE = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F5 = 0x74;
constexpr int32_t VK_F9 = 0x78;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_EQUALS = 0xBB;
constexpr int32_t VK_MINUS = 0xBD;

constexpr int32_t pad(uint32_t button) { return static_cast<int32_t>(button) + 1; }

struct ActionInfo {
  const char* name;    // in the settings file: bind_NAME
  int32_t engine_key;  // what the engine reads
  ActionBinding defaults;
};

// clang-format off
constexpr ActionInfo ACTIONS[ACTION_COUNT] = {
    {"forward",      'W',         {{'W', VK_UP}, PAD_BIND_NONE}},
    {"backward",     'S',         {{'S', VK_DOWN}, PAD_BIND_NONE}},
    {"strafe_left",  'A',         {{'A', 0}, PAD_BIND_NONE}},
    {"strafe_right", 'D',         {{'D', 0}, PAD_BIND_NONE}},
    {"turn_left",    VK_LEFT,     {{VK_LEFT, 0}, PAD_BIND_NONE}},
    {"turn_right",   VK_RIGHT,    {{VK_RIGHT, 0}, PAD_BIND_NONE}},
    {"run",          VK_SHIFT,    {{VK_SHIFT, 0}, PAD_BIND_LEFT_TRIGGER}},
    {"use",          'E',         {{'E', 0}, pad(PAD_BUTTON_A)}},
    {"fire",         VK_CONTROL,  {{VK_CONTROL, VK_MOUSE_LEFT}, PAD_BIND_RIGHT_TRIGGER}},
    {"use_fire",     VK_SPACE,    {{VK_SPACE, 0}, PAD_BIND_NONE}},
    {"knife",        '1',         {{'1', 0}, pad(PAD_BUTTON_DPAD_LEFT)}},
    {"pistol",       '2',         {{'2', 0}, pad(PAD_BUTTON_DPAD_UP)}},
    {"shotgun",      '3',         {{'3', 0}, pad(PAD_BUTTON_DPAD_RIGHT)}},
    {"next_weapon",  0,           {{0, 0}, pad(PAD_BUTTON_B)}},
    {"flashlight",   'F',         {{'F', 0}, pad(PAD_BUTTON_LEFT_SHOULDER)}},
    {"light_mode",   'L',         {{'L', 0}, pad(PAD_BUTTON_RIGHT_SHOULDER)}},
    {"minimap",      'M',         {{'M', 0}, pad(PAD_BUTTON_X)}},
    {"debug_hud",    VK_F1,       {{VK_F1, 'H'}, pad(PAD_BUTTON_DPAD_DOWN)}},
    {"scene",        'C',         {{'C', 0}, pad(PAD_BUTTON_Y)}},
    {"skip_scene",   VK_TAB,      {{VK_TAB, 0}, pad(PAD_BUTTON_BACK)}},
    {"quicksave",    VK_F5,       {{VK_F5, 0}, PAD_BIND_NONE}},
    {"quickload",    VK_F9,       {{VK_F9, 0}, PAD_BIND_NONE}},
    {"volume_down",  VK_MINUS,    {{VK_MINUS, 0}, PAD_BIND_NONE}},
    {"volume_up",    VK_EQUALS,   {{VK_EQUALS, 0}, PAD_BIND_NONE}},
    {"screenshot",   VK_F12,      {{VK_F12, 0}, pad(PAD_BUTTON_RIGHT_STICK)}},
};

constexpr const char* PAD_NAMES[PAD_BIND_COUNT] = {
    "-", "A", "B", "X", "Y", "BACK", "GUIDE", "START", "LS", "RS", "LB", "RB",
    "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT", "LT", "RT"};
// clang-format on

constexpr Bindings make_defaults() {
  Bindings b{};
  for (int32_t a = 0; a < ACTION_COUNT; ++a) b.action[a] = ACTIONS[a].defaults;
  return b;
}
constexpr Bindings DEFAULT_BINDINGS = make_defaults();

}  // namespace bindings_detail

// The bindings in use and what the translation remembers from frame to frame: the
// controller's buttons of the last frame, and the key each button took as it went down
// (a button keeps its meaning until released, so A that closes a menu uses no door).
struct BindingState {
  Bindings bound = bindings_detail::DEFAULT_BINDINGS;
  uint32_t pad_buttons = 0;  // bit PadBind - 1
  uint8_t pad_key[PAD_BIND_COUNT] = {};
  uint8_t next_weapon_key = 0;  // the digit a held next-weapon key chose, 0 when not held
};

extern BindingState binding_state;

// The bindings a fresh game has.
const Bindings& default_bindings();

// The engine key an action stands for (0 for the next weapon, which has none of its own).
int32_t action_engine_key(int32_t action);

// This frame's engine keys (by virtual-key code) from the keys and mouse buttons held
// (physical, by virtual-key code) and the controllers, while the game is played. Keys that
// are no action's (Esc, Enter, Backspace) pass as they are; the sticks move (left) and
// turn (right) as they always do.
void translate_play_keys(const uint8_t (&physical)[256], const PlatformPadState& pad,
                         int32_t current_weapon, uint8_t (&engine)[256]);

// The keys a menu reads from the controllers: D-pad and left stick as the arrows, A as
// Enter, B and Start as Esc; added to down.
void add_menu_pad_keys(const PlatformPadState& pad, uint8_t (&down)[256]);

// The controller input held down now that no action holds yet, as a PadBind (the first),
// for the Controls menu waiting for a button; PAD_BIND_NONE when there is none.
int32_t pad_bind_pressed(const PlatformPadState& pad);

// Binds input (a virtual-key code for slots 0 and 1, a PadBind for BIND_SLOT_PAD) to the
// action's slot. Where another action (or the other key slot of this one) held the input,
// it takes the input this slot had before: the two are swapped, and *other_action and
// *other_slot (when given) name it; -1 when nothing was swapped. Returns 1 when bound; 0
// for an input that cannot be bound (a menu key, or an unknown one).
int rebind_action(int32_t action, int32_t slot, int32_t input, int32_t* other_action = nullptr,
                  int32_t* other_slot = nullptr);

// 1 for a key or mouse button an action may be bound to (every key of state/key_names.h but
// Esc, Enter and Backspace).
int bindable_key(int32_t vk);

// The settings file's words for bindings: "bind_NAME=KEY KEY PAD" lines, NAME the action's
// name, each KEY a key name of state/key_names.h or "-", PAD a controller name or "-".
const char* action_setting_name(int32_t action);
const char* pad_bind_name(int32_t pad);
// Reads one binding line's value (length n) into bindings for the action; 0 when the words
// are not a binding.
int parse_action_binding(int32_t action, const char* value, uint32_t n, Bindings* bindings);
// Writes the value of the action's line into out; its length.
uint32_t compose_action_binding(int32_t action, const Bindings& bindings, char* out, uint32_t size);
