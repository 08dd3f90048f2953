// Key bindings: the keys and buttons held become the engine keys of their actions (the
// defaults give the engine's own keys), a button keeps the key it took as it went down,
// rebinding swaps with the action that held the input, and the bindings' lines of the
// settings file read back as they were written.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "frontend/bindings.h"
#include "support/engine_reset.h"

namespace {

constexpr int32_t VK_SPACE = 0x20, VK_UP = 0x26, VK_CONTROL = 0x11, VK_RETURN = 0x0D;
constexpr int32_t VK_ESCAPE = 0x1B, VK_MOUSE_RIGHT = 0x02;

// The engine keys down for the physical keys held, with no controller.
std::set<int32_t> engine_keys(std::initializer_list<int32_t> held, int32_t weapon = 1,
                              const PlatformPadState& pad = PlatformPadState{}) {
  uint8_t physical[256] = {};
  for (int32_t vk : held) physical[vk] = 1;
  uint8_t engine[256] = {};
  translate_play_keys(physical, pad, weapon, engine);
  std::set<int32_t> down;
  for (int32_t vk = 0; vk < 256; ++vk) {
    if (engine[vk]) down.insert(vk);
  }
  return down;
}

PlatformPadState pad_with(std::initializer_list<uint32_t> buttons) {
  PlatformPadState p{};
  p.pads = 1;
  for (uint32_t b : buttons) p.buttons |= 1u << b;
  return p;
}

TEST(Bindings, TheDefaultsGiveTheEnginesOwnKeys) {
  reset_engine_for_test();
  struct Case {
    const char* what;
    std::initializer_list<int32_t> held;
    std::set<int32_t> engine;
  };
  const Case cases[] = {
      {"W", {'W'}, {'W'}},
      {"Up walks forward as W", {VK_UP}, {'W'}},
      {"Space uses and fires", {VK_SPACE}, {VK_SPACE}},
      {"Ctrl and the left button fire", {VK_CONTROL, 0x01}, {VK_CONTROL}},
      {"H shows the debug HUD as F1", {'H'}, {0x70}},
      {"the menu keys pass", {VK_ESCAPE, VK_RETURN}, {VK_ESCAPE, VK_RETURN}},
      {"an unbound key gives nothing", {'Q', VK_MOUSE_RIGHT}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine_keys(c.held), c.engine) << c.what;
}

TEST(Bindings, ARebindingMovesTheActionAndSwapsWithTheOneThatHeldTheKey) {
  reset_engine_for_test();
  int32_t other = -2, slot = -2;
  // Forward onto I: I walks forward, W does nothing now.
  ASSERT_TRUE(rebind_action(ACTION_FORWARD, 0, 'I', &other, &slot));
  EXPECT_EQ(other, -1);
  EXPECT_EQ(engine_keys({'I'}), (std::set<int32_t>{'W'}));
  EXPECT_EQ(engine_keys({'W'}), (std::set<int32_t>{}));
  // Fire onto E, which was use's: use takes fire's old key, Ctrl.
  ASSERT_TRUE(rebind_action(ACTION_FIRE, 0, 'E', &other, &slot));
  EXPECT_EQ(other, ACTION_USE);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(engine_keys({'E'}), (std::set<int32_t>{VK_CONTROL}));
  EXPECT_EQ(engine_keys({VK_CONTROL}), (std::set<int32_t>{'E'}));
  // The menu keys cannot be taken.
  EXPECT_FALSE(rebind_action(ACTION_USE, 1, VK_ESCAPE));
  EXPECT_FALSE(rebind_action(ACTION_USE, 1, VK_RETURN));
  // A controller button: skip the scene on Y, which the scene action held.
  ASSERT_TRUE(rebind_action(ACTION_SKIP_SCENE, BIND_SLOT_PAD, PAD_BUTTON_Y + 1, &other, &slot));
  EXPECT_EQ(other, ACTION_SCENE);
  EXPECT_EQ(binding_state.bound.action[ACTION_SCENE].pad, PAD_BUTTON_BACK + 1);
}

TEST(Bindings, AButtonKeepsTheKeyItTookAsItWentDown) {
  reset_engine_for_test();
  // A in a menu is Enter, and stays Enter while held into the game: no door is used.
  uint8_t menu[256] = {};
  add_menu_pad_keys(pad_with({PAD_BUTTON_A}), menu);
  EXPECT_EQ(menu[VK_RETURN], 1);
  EXPECT_EQ(engine_keys({}, 1, pad_with({PAD_BUTTON_A})), (std::set<int32_t>{VK_RETURN}));
  // Released and pressed again in the game, it is use.
  EXPECT_EQ(engine_keys({}, 1, PlatformPadState{}), (std::set<int32_t>{}));
  EXPECT_EQ(engine_keys({}, 1, pad_with({PAD_BUTTON_A})), (std::set<int32_t>{'E'}));
  // The next weapon's digit is the one after the weapon held when B went down.
  EXPECT_EQ(engine_keys({}, 1, pad_with({PAD_BUTTON_B})), (std::set<int32_t>{'3'}));
  EXPECT_EQ(engine_keys({}, 2, pad_with({PAD_BUTTON_B})), (std::set<int32_t>{'3'}));
  EXPECT_EQ(engine_keys({}, 2, PlatformPadState{}), (std::set<int32_t>{}));
  EXPECT_EQ(engine_keys({}, 2, pad_with({PAD_BUTTON_B})), (std::set<int32_t>{'1'}));
  // The sticks walk and turn; in a menu the left stick's W and S move the choice.
  PlatformPadState sticks{};
  sticks.axes[PAD_AXIS_LEFT_Y] = -20000;
  sticks.axes[PAD_AXIS_RIGHT_X] = 20000;
  EXPECT_EQ(engine_keys({}, 1, sticks), (std::set<int32_t>{'W', 0x27}));
}

TEST(Bindings, TheSettingsLinesReadBackAsWritten) {
  reset_engine_for_test();
  ASSERT_TRUE(rebind_action(ACTION_FORWARD, 1, 0xBA));  // ;
  ASSERT_TRUE(rebind_action(ACTION_RUN, BIND_SLOT_PAD, PAD_BUTTON_LEFT_STICK + 1));
  Bindings read = default_bindings();
  for (int32_t a = 0; a < ACTION_COUNT; ++a) {
    char words[64];
    const uint32_t n = compose_action_binding(a, binding_state.bound, words, sizeof words);
    ASSERT_GT(n, 0u) << action_setting_name(a);
    ASSERT_TRUE(parse_action_binding(a, words, n, &read)) << words;
  }
  EXPECT_EQ(std::memcmp(&read, &binding_state.bound, sizeof read), 0);
  char words[64];
  const uint32_t n =
      compose_action_binding(ACTION_FORWARD, binding_state.bound, words, sizeof words);
  EXPECT_EQ(std::string(words, n), "W SEMICOLON -");
  for (const char* bad : {"W", "W UP", "W UP - X", "W NOSUCH -", "ESC - -", "W - START"}) {
    Bindings b = default_bindings();
    EXPECT_FALSE(
        parse_action_binding(ACTION_FORWARD, bad, static_cast<uint32_t>(std::strlen(bad)), &b))
        << bad;
  }
}

}  // namespace
