// The actions' table (the engine key each stands for, its default keys and controller
// button, its name in the settings file), the translation of a frame's keys, rebinding
// with its swap, and the bindings' words in the settings file.
#include "frontend/bindings.h"

#include <cstdio>
#include <cstring>

#include "state/key_names.h"

// Holds the bindings in force and what must last from one frame to the next: the buttons last seen
// down, the key each one took, and the key chosen for the next weapon. Play and menu share it, so
// a button held while one gives way to the other keeps its key.
BindingState binding_state;

namespace {

using namespace bindings_detail;

constexpr int32_t PAD_STICK_DEAD_ZONE = 8192;  // a quarter of a stick's travel
constexpr int32_t PAD_TRIGGER_PULL = 16384;    // half of a trigger's travel

// The menu keys: never an action's, so a player can always find the way back.
bool menu_key(int32_t vk) { return vk == VK_ESCAPE || vk == VK_RETURN || vk == VK_BACKSPACE; }

// The digit key of the weapon after the one held: knife, pistol, shotgun in turn.
uint8_t next_weapon_key(int32_t current_weapon) {
  // Weapon 0 gives '2' and 1 gives '3'; 2, and a number out of range such as -1, give '1'.
  const int32_t next = current_weapon >= 0 && current_weapon < 2 ? current_weapon + 1 : 0;
  return static_cast<uint8_t>('1' + next);
}

// The controller inputs down now, bit PadBind - 1 (the triggers pulled past half count as
// buttons).
uint32_t pad_inputs(const PlatformPadState& p) {
  // Button b sits at bit b and so is input b + 1. Bits past the known buttons are dropped before
  // the triggers are added.
  uint32_t bits = p.buttons & ((1u << PAD_BUTTON_COUNT) - 1);
  if (p.axes[PAD_AXIS_LEFT_TRIGGER] > PAD_TRIGGER_PULL) bits |= 1u << (PAD_BIND_LEFT_TRIGGER - 1);
  if (p.axes[PAD_AXIS_RIGHT_TRIGGER] > PAD_TRIGGER_PULL) bits |= 1u << (PAD_BIND_RIGHT_TRIGGER - 1);
  return bits;
}

// A fixed table that does not read the player's bindings, so rebinding cannot change how the
// controller moves through menus. 0 means the input has no menu key.
uint8_t menu_key_of(int32_t input) {
  switch (input - 1) {
    case PAD_BUTTON_DPAD_UP:
      return VK_UP;
    case PAD_BUTTON_DPAD_DOWN:
      return VK_DOWN;
    case PAD_BUTTON_DPAD_LEFT:
      return VK_LEFT;
    case PAD_BUTTON_DPAD_RIGHT:
      return VK_RIGHT;
    case PAD_BUTTON_A:
      return VK_RETURN;
    case PAD_BUTTON_B:
    case PAD_BUTTON_START:
      return VK_ESCAPE;
    default:
      return 0;
  }
}

// Start is answered before the bindings are searched, so it is Escape whatever they hold. An input
// bound to no action gives 0.
uint8_t play_key_of(int32_t input, int32_t current_weapon) {
  if (input - 1 == PAD_BUTTON_START) return VK_ESCAPE;
  for (int32_t a = 0; a < ACTION_COUNT; ++a) {
    if (binding_state.bound.action[a].pad != input) continue;
    if (a == ACTION_NEXT_WEAPON) return next_weapon_key(current_weapon);
    return static_cast<uint8_t>(bindings_detail::ACTIONS[a].engine_key);
  }
  return 0;
}

// A button takes its key as it goes down, from the menu's or the game's table, and keeps it
// until it is released; the sticks hold their keys while pushed.
void add_pad(const PlatformPadState& p, bool menu, int32_t current_weapon, uint8_t (&down)[256]) {
  const uint32_t now = pad_inputs(p);
  // Down now but not at the last call: with 0011 before and 0110 now, only 0100 is new.
  const uint32_t went_down = now & ~binding_state.pad_buttons;
  for (int32_t input = 1; input < PAD_BIND_COUNT; ++input) {
    const uint32_t bit = 1u << (input - 1);
    if ((now & bit) == 0) {
      binding_state.pad_key[input] = 0;
    } else if ((went_down & bit) != 0) {
      // Chosen only at the press. A button A pressed in a menu stays Return until it is let go, so
      // confirming a choice does not also set off the action bound to A once play begins.
      binding_state.pad_key[input] = menu ? menu_key_of(input) : play_key_of(input, current_weapon);
    }
    // Keys are only set here, never cleared, so the controller adds to what the keyboard already
    // holds down.
    if (binding_state.pad_key[input] != 0) down[binding_state.pad_key[input]] = 1;
  }
  binding_state.pad_buttons = now;
  const int32_t* axis = p.axes;
  // The comparisons are strict, so exactly 8192 still counts as rest. The two axes are tested
  // apart, so a diagonal push holds two keys. The left stick works in menus as well; the right one
  // turns into arrow keys in play only.
  if (axis[PAD_AXIS_LEFT_Y] < -PAD_STICK_DEAD_ZONE) down[uint8_t{'W'}] = 1;
  if (axis[PAD_AXIS_LEFT_Y] > PAD_STICK_DEAD_ZONE) down[uint8_t{'S'}] = 1;
  if (axis[PAD_AXIS_LEFT_X] < -PAD_STICK_DEAD_ZONE) down[uint8_t{'A'}] = 1;
  if (axis[PAD_AXIS_LEFT_X] > PAD_STICK_DEAD_ZONE) down[uint8_t{'D'}] = 1;
  if (!menu) {
    if (axis[PAD_AXIS_RIGHT_X] < -PAD_STICK_DEAD_ZONE) down[VK_LEFT] = 1;
    if (axis[PAD_AXIS_RIGHT_X] > PAD_STICK_DEAD_ZONE) down[VK_RIGHT] = 1;
  }
}

}  // namespace

const Bindings& default_bindings() { return bindings_detail::DEFAULT_BINDINGS; }

int32_t action_engine_key(int32_t action) {
  return action >= 0 && action < ACTION_COUNT ? bindings_detail::ACTIONS[action].engine_key : 0;
}

// A key needs a name because the settings file stores bindings by name.
int bindable_key(int32_t vk) { return key_name_of(vk) != nullptr && !menu_key(vk); }

// Builds the engine's keys from nothing: apart from the three menu keys, a physical key gets
// through only by way of an action bound to it. The two arrays must be different ones, as engine
// is cleared before physical is read.
void translate_play_keys(const uint8_t (&physical)[256], const PlatformPadState& pad_state,
                         int32_t current_weapon, uint8_t (&engine)[256]) {
  std::memset(engine, 0, sizeof engine);
  engine[VK_ESCAPE] = physical[VK_ESCAPE];
  engine[VK_RETURN] = physical[VK_RETURN];
  engine[VK_BACKSPACE] = physical[VK_BACKSPACE];
  bool next_weapon_held = false;
  for (int32_t a = 0; a < ACTION_COUNT; ++a) {
    bool held = false;
    // 0 marks an empty slot, and the mask keeps the index inside the 256 keys.
    for (int32_t key : binding_state.bound.action[a].keys)
      held = held || (key != 0 && physical[key & 0xFF]);
    if (!held) continue;
    if (a == ACTION_NEXT_WEAPON) {
      next_weapon_held = true;
    } else {
      engine[bindings_detail::ACTIONS[a].engine_key] = 1;
    }
  }
  // The key of the next weapon is chosen as the key goes down, like a button's.
  uint8_t& next = binding_state.next_weapon_key;
  // Without the kept key, holding it would run through the weapons: from weapon 0 it picks '2',
  // and once weapon 1 is in hand a fresh choice would be '3'.
  if (!next_weapon_held) {
    next = 0;
  } else if (next == 0) {
    next = next_weapon_key(current_weapon);
  }
  if (next != 0) engine[next] = 1;
  add_pad(pad_state, false, current_weapon, engine);
}

void add_menu_pad_keys(const PlatformPadState& pad_state, uint8_t (&down)[256]) {
  // Forgets the choice made in play, so a key still held when play resumes chooses again from the
  // weapon then in hand.
  binding_state.next_weapon_key = 0;
  add_pad(pad_state, true, -1, down);
}

// Tells what is held now, not what was newly pressed. With several down, the lowest input number
// wins; Start is passed over because it cannot be bound.
int32_t pad_bind_pressed(const PlatformPadState& pad_state) {
  const uint32_t now = pad_inputs(pad_state);
  for (int32_t input = 1; input < PAD_BIND_COUNT; ++input) {
    if ((now & (1u << (input - 1))) != 0 && input - 1 != PAD_BUTTON_START) return input;
  }
  return PAD_BIND_NONE;
}

// Gives input to one slot, and the slot that had it takes this one's old input. If one action has
// E and another Q, giving Q to the first leaves E with the second. The other slot is reported
// through the pointers, -1 when there was none. A return of 0 changes no binding.
int rebind_action(int32_t action, int32_t slot, int32_t input, int32_t* other_action,
                  int32_t* other_slot) {
  if (other_action != nullptr) *other_action = -1;
  if (other_slot != nullptr) *other_slot = -1;
  if (action < 0 || action >= ACTION_COUNT || slot < 0 || slot >= BIND_SLOTS) return 0;
  Bindings& b = binding_state.bound;
  const bool pad_slot = slot == BIND_SLOT_PAD;
  // Keys and controller inputs are numbered separately, so the slot decides which check applies.
  if (pad_slot
          ? (input <= PAD_BIND_NONE || input >= PAD_BIND_COUNT || input - 1 == PAD_BUTTON_START)
          : !bindable_key(input)) {
    return 0;
  }
  int32_t& mine = pad_slot ? b.action[action].pad : b.action[action].keys[slot];
  const int32_t before = mine;
  for (int32_t a = 0; a < ACTION_COUNT; ++a) {
    for (int32_t s = 0; s < BIND_SLOTS; ++s) {
      // Only slots of the same kind are compared, as a key and a button may share a number.
      // Skipping the slot itself keeps rebinding it to its present input from being reported as a
      // swap.
      if ((s == BIND_SLOT_PAD) != pad_slot || (a == action && s == slot)) continue;
      int32_t& theirs = pad_slot ? b.action[a].pad : b.action[a].keys[s];
      if (theirs != input) continue;
      theirs = before;
      if (other_action != nullptr) *other_action = a;
      if (other_slot != nullptr) *other_slot = s;
    }
  }
  mine = input;
  return 1;
}

const char* action_setting_name(int32_t action) {
  return action >= 0 && action < ACTION_COUNT ? bindings_detail::ACTIONS[action].name : "";
}

const char* pad_bind_name(int32_t input) {
  return input > PAD_BIND_NONE && input < PAD_BIND_COUNT ? bindings_detail::PAD_NAMES[input] : "-";
}

// Reads exactly three words parted by blanks: two keys, then a controller input. bindings is
// written only after all three are understood, so a refused value leaves the action as it was. "-
// - -" is valid and unbinds it.
int parse_action_binding(int32_t action, const char* value, uint32_t n, Bindings* bindings) {
  if (action < 0 || action >= ACTION_COUNT) return 0;
  int32_t words[BIND_SLOTS] = {0, 0, PAD_BIND_NONE};
  uint32_t at = 0;
  for (int32_t slot = 0; slot < BIND_SLOTS; ++slot) {
    while (at < n && (value[at] == ' ' || value[at] == '\t')) ++at;
    const uint32_t start = at;
    while (at < n && value[at] != ' ' && value[at] != '\t') ++at;
    const uint32_t length = at - start;
    if (length == 0) return 0;
    char word[16];
    if (length >= sizeof word) return 0;
    std::memcpy(word, value + start, length);
    word[length] = 0;
    if (std::strcmp(word, "-") == 0) continue;
    bool found = false;
    if (slot == BIND_SLOT_PAD) {
      for (int32_t p = 1; p < PAD_BIND_COUNT; ++p) {
        // Start is refused here, and the menu keys below, so the settings file is held to the same
        // rule as rebind_action.
        if (std::strcmp(word, bindings_detail::PAD_NAMES[p]) == 0 && p - 1 != PAD_BUTTON_START) {
          words[slot] = p;
          found = true;
        }
      }
    } else {
      for (const KeyName& k : KEY_NAMES) {
        if (std::strcmp(word, k.name) == 0 && !menu_key(k.vk)) {
          words[slot] = k.vk;
          found = true;
        }
      }
    }
    if (!found) return 0;
  }
  while (at < n && (value[at] == ' ' || value[at] == '\t')) ++at;
  // Anything left after the third word refuses the value.
  if (at != n) return 0;
  bindings->action[action] = ActionBinding{{words[0], words[1]}, words[2]};
  return 1;
}

// Writes the form parse_action_binding reads. Returns the length without the NUL, or 0 when the
// text does not fit, in which case out may hold a cut-off piece.
uint32_t compose_action_binding(int32_t action, const Bindings& bindings, char* out,
                                uint32_t size) {
  if (action < 0 || action >= ACTION_COUNT || size == 0) return 0;
  const ActionBinding& a = bindings.action[action];
  const char* first = a.keys[0] != 0 ? key_name_of(a.keys[0]) : "-";
  const char* second = a.keys[1] != 0 ? key_name_of(a.keys[1]) : "-";
  const int n = std::snprintf(out, size, "%s %s %s", first != nullptr ? first : "-",
                              second != nullptr ? second : "-", pad_bind_name(a.pad));
  return n > 0 && static_cast<uint32_t>(n) < size ? static_cast<uint32_t>(n) : 0;
}
