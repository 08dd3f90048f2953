// Game controllers through SDL's virtual joysticks, in a game with a window on SDL's dummy
// video driver: every button and stick direction the game maps sets its input flag,
// controllers plugged in and pulled out while the game runs and two at once all count,
// and a run played with a controller and recorded replays headless to the same dump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lighting/light_state.h"
#include "shell/demo.h"
#include "shell/input.h"
#include "shell/key_source.h"
#include "shell/launch_options.h"
#include "shell/main_loop.h"
#include "shell/pad_keys.h"
#include "shell/state_dump.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// A virtual controller with the standard layout, which SDL opens as a game controller.
class VirtualPad {
 public:
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis a, int16_t value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, value);
  }
  void unplug() {
    if (joystick_ == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// The game with a window on the dummy video driver, in a folder of its own, run frame by
// frame from the test.
class ControllerGame : public testing::Test {
 protected:
  void SetUp() override {
    env_.set("SDL_VIDEODRIVER", "dummy");
    env_.set("SDL_AUDIODRIVER", "dummy");
    env_.set("XDG_DATA_HOME", dir_.path() + "/data");
    env_.set("XDG_CONFIG_HOME", dir_.path() + "/config");
    reset_engine_for_test();
    platform_use_headless(0);
  }
  void TearDown() override {
    exit_sequence();
    platform_use_headless(1);
  }
  void start(std::vector<const char*> args = {}) {
    args.insert(args.begin(), "murov");
    parse_run_options(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    platform_set_args(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    ASSERT_EQ(start_up(), START_UP_OK);
  }
  // Takes the waiting messages (controllers arrive and change there), then runs a frame.
  void frame() {
    int32_t message;
    while (platform_peek_message(&message)) {}
    run_frame();
    shell.frames_run += 1;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Only the sampling of a frame, whose flags the frame's end would clear.
  void sample() {
    int32_t message;
    while (platform_peek_message(&message)) {}
    sample_input();
  }
  // The keys the controllers hold in the next frame, by virtual-key code.
  std::vector<int> held_keys() {
    frame();
    std::vector<int> keys;
    for (int vk = 0; vk < 256; ++vk) {
      if (keys_now.down[vk]) keys.push_back(vk);
    }
    return keys;
  }

  TempDir dir_;
  ScopedEnv env_;
};

TEST_F(ControllerGame, EveryButtonAndStickDirectionSetsItsFlag) {
  start();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  frames(2);  // the controller arrives
  ASSERT_EQ(window_in_front(), 1) << "the dummy window has no focus";
  scene.scene_event_count = 0;  // no scene to start or skip

  struct Case {
    const char* what;
    SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID: an axis
    SDL_GameControllerAxis axis;
    int16_t value;
    uint8_t InputState::*flag;
  };
  // clang-format off
  const Case cases[] = {
      {"left stick up", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, -20000, &InputState::move_forward},
      {"left stick down", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, 20000, &InputState::move_backward},
      {"left stick left", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, -20000, &InputState::strafe_left},
      {"left stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 20000, &InputState::strafe_right},
      {"right stick left", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, -20000, &InputState::turn_left},
      {"right stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, 20000, &InputState::turn_right},
      {"left trigger", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, &InputState::run_held},
      {"left stick click", SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_AXIS_INVALID, 0, &InputState::run_held},
      {"right stick click", SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_AXIS_INVALID, 0, &InputState::screenshot_pressed},
      {"A", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0, &InputState::use_pressed},
      {"Back", SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID, 0, &InputState::skip_pressed},
  };
  // clang-format on
  for (const Case& c : cases) {
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.button(c.button, true);
    if (c.axis != SDL_CONTROLLER_AXIS_INVALID) pad.axis(c.axis, c.value);
    sample();
    EXPECT_EQ(input.*(c.flag), 1) << c.what;
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.button(c.button, false);
    if (c.axis != SDL_CONTROLLER_AXIS_INVALID) pad.axis(c.axis, 0);
    sample();
    EXPECT_EQ(input.*(c.flag), 0) << c.what << " let go";
  }
  // Within the dead zone a stick does nothing.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -8000);
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 8000);
  EXPECT_EQ(held_keys(), std::vector<int>{});
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);

  // The settings the buttons toggle, and the weapons.
  struct Toggle {
    const char* what;
    SDL_GameControllerButton button;
    const int32_t* value;
    int32_t expected;
  };
  int32_t minimap = 0;
  const int32_t light_mode_before = lights.light_mode;
  // clang-format off
  const Toggle toggles[] = {
      {"right trigger fires", SDL_CONTROLLER_BUTTON_INVALID, &stats.ammo, stats.ammo - 1},
      {"X flips the minimap", SDL_CONTROLLER_BUTTON_X, &minimap, 0},
      {"LB flips the flashlight", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, &lights.flashlight_on, !lights.flashlight_on},
      {"RB changes the light mode", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, &lights.light_mode, (light_mode_before + 1) % 3},
      {"D-pad down flips the debug HUD", SDL_CONTROLLER_BUTTON_DPAD_DOWN, &options.hud_debug, 1},
      {"D-pad left takes the knife", SDL_CONTROLLER_BUTTON_DPAD_LEFT, &options.current_weapon, 0},
      {"D-pad up takes the pistol", SDL_CONTROLLER_BUTTON_DPAD_UP, &options.current_weapon, 1},
      {"D-pad right takes the shotgun", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, &options.current_weapon, 2},
      {"B goes on to the knife", SDL_CONTROLLER_BUTTON_B, &options.current_weapon, 0},
      {"Y goes on to the pistol", SDL_CONTROLLER_BUTTON_Y, &options.current_weapon, 1},
      {"Start opens the pause menu", SDL_CONTROLLER_BUTTON_START, &input.paused, 1},
      {"B in the pause menu closes it", SDL_CONTROLLER_BUTTON_B, &input.paused, 0},
  };
  // clang-format on
  for (const Toggle& t : toggles) {
    if (t.button == SDL_CONTROLLER_BUTTON_INVALID) {
      pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    } else {
      pad.button(t.button, true);
    }
    frames(2);
    minimap = input.minimap_on;
    EXPECT_EQ(*t.value, t.expected) << t.what;
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    if (t.button != SDL_CONTROLLER_BUTTON_INVALID) pad.button(t.button, false);
    frames(40);  // past the weapon's cooldown
  }
}

TEST_F(ControllerGame, ButtonsChooseByThePauseMenuDeathAndBack) {
  start();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  frames(2);
  struct Case {
    const char* what;
    std::vector<SDL_GameControllerButton> buttons;  // pressed in this order, a frame apart
    int32_t paused;
    int32_t dead;
    std::vector<int> keys;  // what the controller holds after the last press
  };
  // clang-format off
  const Case cases[] = {
      {"A uses", {SDL_CONTROLLER_BUTTON_A}, 0, 0, {'E'}},
      {"A restarts after death", {SDL_CONTROLLER_BUTTON_A}, 0, 1, {'R'}},
      {"Back and A start the scene", {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_A}, 0, 0, {VK_TAB, 'C'}},
      {"Back and LB save", {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, 0, 0, {VK_TAB, VK_F5}},
      {"Back and RB load", {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, 0, 0, {VK_TAB, VK_F9}},
      {"Back and D-pad up raise the volume", {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, 0, {VK_TAB, VK_EQUALS}},
      {"Back and D-pad down lower it", {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0, 0, {VK_TAB, VK_MINUS}},
      {"pause menu: A is [1]", {SDL_CONTROLLER_BUTTON_A}, 1, 0, {'1'}},
      {"pause menu: X is [2]", {SDL_CONTROLLER_BUTTON_X}, 1, 0, {'2'}},
      {"pause menu: Y is [3]", {SDL_CONTROLLER_BUTTON_Y}, 1, 0, {'3'}},
      {"pause menu: B is [4]", {SDL_CONTROLLER_BUTTON_B}, 1, 0, {'4'}},
      {"pause menu: D-pad down is [5]", {SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 1, 0, {'5'}},
      {"pause menu: D-pad up is [2]", {SDL_CONTROLLER_BUTTON_DPAD_UP}, 1, 0, {'2'}},
  };
  // clang-format on
  for (const Case& c : cases) {
    input.paused = c.paused;
    stats.dead = c.dead;
    for (SDL_GameControllerButton b : c.buttons) {
      pad.button(b, true);
      held_keys();
    }
    // The menu or death may end with the press; the buttons keep the keys they chose.
    input.paused = 0;
    stats.dead = 0;
    std::vector<int> keys = held_keys();
    EXPECT_EQ(keys, c.keys) << c.what;
    for (SDL_GameControllerButton b : c.buttons) pad.button(b, false);
    input.paused = 0;
    frames(2);
  }
  // Back pressed together with the button it changes is no skip as well.
  pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(held_keys(), std::vector<int>{'C'});
}

TEST_F(ControllerGame, BackAndAInThePauseMenuDuringASceneGoOnAndSkipIt) {
  // A start level with a scene of ten seconds.
  LevelBuilder level;
  level.event(600, SCENE_END);
  std::filesystem::create_directories("assets");
  write_file("assets/map.dat", level.bytes());
  start();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  frames(2);
  ASSERT_EQ(scene.scene_event_count, 1);
  // Back, then A with Back held: C, the scene starts.
  pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
  frames(2);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frames(2);
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  pad.button(SDL_CONTROLLER_BUTTON_BACK, false);
  frames(5);
  ASSERT_EQ(scene.scene_playing, 1);
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  frames(2);
  pad.button(SDL_CONTROLLER_BUTTON_START, false);
  frames(2);
  ASSERT_EQ(input.paused, 1);
  // In the pause menu Back changes no button: A is [1] and Back is Tab, together too, so
  // the menu closes and the scene is skipped in the same frame.
  pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(held_keys(), (std::vector<int>{VK_TAB, '1'}));
  EXPECT_EQ(input.paused, 0);
  EXPECT_EQ(scene.scene_playing, 0);
}

TEST_F(ControllerGame, ControllersPluggedInAndOutWhileTheGameRunsAllCount) {
  start();
  frames(2);
  EXPECT_EQ(held_keys(), std::vector<int>{});
  VirtualPad first;
  ASSERT_TRUE(first.ok()) << SDL_GetError();
  first.axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  frames(2);
  EXPECT_EQ(held_keys(), std::vector<int>{'W'});
  {
    VirtualPad second;
    ASSERT_TRUE(second.ok()) << SDL_GetError();
    second.axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
    second.button(SDL_CONTROLLER_BUTTON_X, true);
    frames(2);
    EXPECT_EQ(held_keys(), (std::vector<int>{VK_RIGHT, 'M', 'W'})) << "both controllers count";
  }  // the second one is pulled out
  frames(2);
  EXPECT_EQ(held_keys(), std::vector<int>{'W'});
  first.unplug();
  frames(2);
  EXPECT_EQ(held_keys(), std::vector<int>{});
  VirtualPad again;
  ASSERT_TRUE(again.ok()) << SDL_GetError();
  again.button(SDL_CONTROLLER_BUTTON_A, true);
  frames(2);
  EXPECT_EQ(held_keys(), std::vector<int>{'E'}) << "a controller plugged in again";
}

TEST_F(ControllerGame, ARecordedRunWithAControllerReplaysHeadlessToTheSameDump) {
  ASSERT_EQ(demo_record_open("pad.demo"), 1);
  start();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  // Walk and turn, strafe, flip the minimap, shoot, take the shotgun, pause and go on.
  struct Step {
    int frames;
    SDL_GameControllerAxis axis;
    int16_t value;
    SDL_GameControllerButton button;
  };
  const Step steps[] = {
      {30, SDL_CONTROLLER_AXIS_LEFTY, -30000, SDL_CONTROLLER_BUTTON_INVALID},
      {20, SDL_CONTROLLER_AXIS_RIGHTX, 25000, SDL_CONTROLLER_BUTTON_INVALID},
      {15, SDL_CONTROLLER_AXIS_LEFTX, -30000, SDL_CONTROLLER_BUTTON_X},
      {5, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32000, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {5, SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_START},
      {5, SDL_CONTROLLER_AXIS_INVALID, 0, SDL_CONTROLLER_BUTTON_A},
      {20, SDL_CONTROLLER_AXIS_LEFTY, 30000, SDL_CONTROLLER_BUTTON_INVALID},
  };
  frames(3);
  for (const Step& s : steps) {
    if (s.axis != SDL_CONTROLLER_AXIS_INVALID) pad.axis(s.axis, s.value);
    if (s.button != SDL_CONTROLLER_BUTTON_INVALID) pad.button(s.button, true);
    frames(s.frames);
    if (s.axis != SDL_CONTROLLER_AXIS_INVALID) pad.axis(s.axis, 0);
    if (s.button != SDL_CONTROLLER_BUTTON_INVALID) pad.button(s.button, false);
  }
  frames(3);
  shell.running = 0;  // as the run's end leaves it
  static char window_dump[1 << 18];
  ASSERT_GT(compose_state_dump(window_dump, sizeof window_dump), 0u);
  ASSERT_EQ(demo_record_close(), DEMO_RECORD_WRITTEN);
  const std::string recorded = read_file("pad.demo");
  // The controller's keys, as the keyboard's would be written.
  const std::string keys =
      "3: -\n30: W\n20: RIGHT\n15: A M\n5: 3 CTRL\n5: ESC\n5: 1\n20: S\n3: -\n";
  ASSERT_GE(recorded.size(), keys.size());
  EXPECT_EQ(recorded.substr(recorded.size() - keys.size()), keys) << recorded;

  const CommandRun replay = run_murov("--headless --playdemo pad.demo --dump-state replay.json");
  ASSERT_EQ(replay.exit_code, 0) << replay.all();
  EXPECT_EQ(without_fps(read_file("replay.json")), without_fps(window_dump));
  EXPECT_NE(player.angle, 0);
  EXPECT_EQ(options.current_weapon, 0)
      << "A in the pause menu is [1]: back to the game with the knife";
  EXPECT_EQ(input.minimap_on, 0);
}

}  // namespace
