// Input sampling driven by demo frames: latches, toggles and their toasts, focus loss,
// the pause menu's keys, weapon keys and the scene mute.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hud/toast.h"
#include "lighting/light_state.h"
#include "math/cp1251.h"
#include "shell/demo.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"

namespace {

// Drives the sampling step with scripted key lines and checks the global state it leaves behind.
// sample() loads a demo text, calls sample_input() once per demo frame and copies the global input
// after each call, so a test can pick a frame by its index. Effects kept elsewhere, in options,
// lights, toast and shell, are read after the last frame. All of that state outlives a single
// demo, so a test that plays several demos resets the engine between them.
class InputSampling : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine_for_test(); }

  // Samples one frame per demo frame and keeps what each frame saw.
  std::vector<InputState> sample(const std::string& demo_text) {
    // A count repeats its line: "5: SPACE" makes five frames. EXPECT is needed here because ASSERT
    // returns without a value and does not compile in a function that returns one.
    EXPECT_EQ(demo_load_text(demo_text.data(), static_cast<uint32_t>(demo_text.size())), 1)
        << demo.error;
    std::vector<InputState> frames;
    while (!demo_finished()) {
      // This call uses up one demo frame, which is what ends the loop. The copy has to follow it,
      // since the next call overwrites input.
      sample_input();
      frames.push_back(input);
    }
    return frames;
  }

  static std::string toast_text() { return toast.toast_text; }
};

// Flags hold 0 or 1, so their sum is the number of frames in which the flag was set.
int count_frames(const std::vector<InputState>& frames, uint8_t InputState::*flag) {
  int n = 0;
  for (const InputState& f : frames) n += f.*flag;
  return n;
}

TEST_F(InputSampling, HeldSpaceGivesOneUseAndOneFireInTheFirstFrame) {
  auto frames = sample("5: SPACE\n");
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0].use_pressed, 1);
  EXPECT_EQ(frames[0].fire_pressed, 1);
  EXPECT_EQ(count_frames(frames, &InputState::use_pressed), 1);
  EXPECT_EQ(count_frames(frames, &InputState::fire_pressed), 1);
}

// Each key is held in frames 0-2, released in frame 3 and held again in frames 4-5. Two presses
// must give two set flags, at frames 0 and 4, however long the key stays down.
TEST_F(InputSampling, EveryOnePressActionFiresOncePerPress) {
  struct Case {
    const char* key;
    uint8_t InputState::*flag;
  };
  const Case cases[] = {
      {"E", &InputState::use_pressed},       {"CTRL", &InputState::fire_pressed},
      {"MOUSE1", &InputState::fire_pressed}, {"F12", &InputState::screenshot_pressed},
      {"C", &InputState::scene_pressed},     {"TAB", &InputState::skip_pressed},
      {"R", &InputState::restart_pressed},
  };
  for (const Case& c : cases) {
    // Without this, latches and toggles left by the previous key would carry over into this demo.
    reset_engine_for_test();
    std::string k = c.key;
    auto frames = sample("3: " + k + "\n-\n2: " + k + "\n");
    EXPECT_EQ(count_frames(frames, c.flag), 2) << c.key;
    EXPECT_EQ(frames[0].*c.flag, 1) << c.key;
    EXPECT_EQ(frames[4].*c.flag, 1) << c.key;
  }
}

// The count shifts the indexes: frames 0-1 come from the first line, then one frame for each
// further line. The arrows stand in for W and S here, and run_held drops as soon as SHIFT is gone.
TEST_F(InputSampling, HeldKeysSetMovementEveryFrame) {
  auto frames = sample("2: W LEFT SHIFT\nUP D\nDOWN A RIGHT\nS\n");
  EXPECT_EQ(frames[1].move_forward, 1);
  EXPECT_EQ(frames[1].turn_left, 1);
  EXPECT_EQ(frames[1].run_held, 1);
  EXPECT_EQ(frames[2].move_forward, 1);
  EXPECT_EQ(frames[2].strafe_right, 1);
  EXPECT_EQ(frames[2].run_held, 0);
  EXPECT_EQ(frames[3].move_backward, 1);
  EXPECT_EQ(frames[3].strafe_left, 1);
  EXPECT_EQ(frames[3].turn_right, 1);
  EXPECT_EQ(frames[4].move_backward, 1);
  EXPECT_EQ(frames[4].move_forward, 0);
}

// The minimap starts on. Frame 0 flips it to 0, the three further held frames leave it there, and
// the new press in frame 5 flips it back to 1.
TEST_F(InputSampling, HoldingMTogglesTheMinimapOnce) {
  auto frames = sample("4: M\n-\nM\n");
  EXPECT_EQ(frames[0].minimap_on, 0);
  EXPECT_EQ(frames[3].minimap_on, 0);
  EXPECT_EQ(frames[5].minimap_on, 1);
}

// The minimap flag has to keep its starting value 1, which shows that M was ignored too.
TEST_F(InputSampling, NothingActsWhileTheWindowIsNotInFront) {
  auto frames = sample("3: W SPACE CTRL E M NOFOCUS\n");
  for (const InputState& f : frames) {
    EXPECT_EQ(f.move_forward, 0);
    EXPECT_EQ(f.use_pressed, 0);
    EXPECT_EQ(f.fire_pressed, 0);
    EXPECT_EQ(f.minimap_on, 1);
  }
}

TEST_F(InputSampling, FocusLossReleasesOnlyTheActionLatches) {
  // Actions held across the focus loss fire again on return...
  struct Action {
    const char* key;
    uint8_t InputState::*flag;
  };
  const Action actions[] = {
      {"E", &InputState::use_pressed},     {"F12", &InputState::screenshot_pressed},
      {"C", &InputState::scene_pressed},   {"TAB", &InputState::skip_pressed},
      {"CTRL", &InputState::fire_pressed}, {"R", &InputState::restart_pressed},
  };
  for (const Action& a : actions) {
    reset_engine_for_test();
    std::string k = a.key;
    // Three frames with the key down throughout, the middle one without focus. A latch that
    // survived the middle frame would keep frame 2 at 0.
    auto frames = sample(k + "\n" + k + " NOFOCUS\n" + k + "\n");
    EXPECT_EQ(frames[1].*a.flag, 0) << a.key;
    EXPECT_EQ(frames[2].*a.flag, 1) << a.key;
  }
  reset_engine_for_test();
  EXPECT_EQ(sample("M\nM NOFOCUS\nM\n")[2].minimap_on, 1);  // flipped twice

  // ...while Esc, F1/H, L and F keep their latches and act only once.
  reset_engine_for_test();
  // From the reset state one action each gives paused 1, light mode 1, flashlight 0 and debug HUD
  // 1. A second action in frame 2 would undo the pause, the flashlight and the HUD switch and move
  // the light on to mode 2.
  auto frames = sample("ESC L F H\nESC L F H NOFOCUS\nESC L F H\n");
  EXPECT_EQ(frames[2].paused, 1);
  EXPECT_EQ(lights.light_mode, 1);
  EXPECT_EQ(lights.flashlight_on, 0);
  EXPECT_EQ(options.hud_debug, 1);
}

TEST_F(InputSampling, TheMenuDigitsKeepTheirSharedLatchAcrossFocusLoss) {
  // [2] held through the focus loss does not act again, and a second digit pressed while
  // one is held does not act either: the five digits share one latch.
  sample("ESC\n2\n2 NOFOCUS\n2\n2 3\n");
  EXPECT_EQ(options.weapons_shown, 0);  // flipped once
  EXPECT_EQ(options.hud_debug, 0);      // [3] never acted
  EXPECT_EQ(input.paused, 1);
}

// Each demo ends on the frame of its last press, so the toast read afterwards belongs to that
// press and its timer still has the full 60. The three L cases walk the light modes round from the
// starting one.
TEST_F(InputSampling, TogglesShowTheirToasts) {
  struct Case {
    const char* demo;
    std::string text;
    int32_t colour;
  };
  const Case cases[] = {
      {"F1\n", std::string(cp1251("ИНТЕРФЕЙС: РЕЖИМ ОТЛАДКИ")), 0x00FFFF},
      {"H\n-\nH\n", std::string(cp1251("ИНТЕРФЕЙС: ЧИСТЫЙ ВИД")), 0x00FF00},
      {"F\n", std::string(cp1251("ФОНАРИК: ВЫКЛ [F]")), 0x808080},
      {"F\n-\nF\n", std::string(cp1251("ФОНАРИК: ВКЛ [F]")), 0x00FFFF},
      {"L\n", std::string(cp1251("СВЕТ: ЗАПЕЧЁННЫЙ (Lightmap)")), 0x00FFFF},
      {"L\n-\nL\n", std::string(cp1251("СВЕТ: ДИНАМИЧЕСКИЙ С ФИЗИКОЙ")), 0xFFFF00},
      {"L\n-\nL\n-\nL\n", std::string(cp1251("СВЕТ: ВЫКЛЮЧЕН (Flat)")), 0x808080},
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    sample(c.demo);
    EXPECT_EQ(toast_text(), c.text) << c.demo;
    EXPECT_EQ(toast.toast_colour, c.colour) << c.demo;
    EXPECT_EQ(toast.toast_timer, 60) << c.demo;
  }
  // The baked-light text holds the capital Yo of the code page.
  EXPECT_NE(std::strchr(cp1251("ЗАПЕЧЁННЫЙ").c_str(), '\xA8'), nullptr);
}

TEST_F(InputSampling, ThreePressesOfLReturnToTheStartingLightModeWithThreeToasts) {
  lights.light_mode = LIGHT_MODE_DYNAMIC;
  demo_load_text("L\n-\nL\n-\nL\n", 10);
  int toasts = 0;
  while (!demo_finished()) {
    // Clearing the timer before each sampling makes a value of 60 mean that this very frame raised
    // a toast. The light mode goes 2, 0, 1 and back to 2.
    toast.toast_timer = 0;
    sample_input();
    toasts += toast.toast_timer == 60;
  }
  EXPECT_EQ(toasts, 3);
  EXPECT_EQ(lights.light_mode, 2);
}

// Digit n picks weapon n - 1. With several digits down in one frame the highest wins: "1 2 3" ends
// at 2 and "1 2" at 1. Both switches must be on, or the choice stays at -1.
TEST_F(InputSampling, WeaponKeysChooseOnlyWhileWeaponsAreOn) {
  struct Case {
    int32_t enabled, shown;
    const char* demo;
    int32_t weapon;
  };
  const Case cases[] = {
      {1, 1, "1\n", 0},        {1, 1, "3\n", 2},  {1, 1, "1 2 3\n", 2}, {1, 1, "1 2\n", 1},
      {0, 0, "1\n2\n3\n", -1}, {1, 0, "3\n", -1}, {0, 1, "3\n", -1},
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    options.weapons_enabled = c.enabled;
    options.weapons_shown = c.shown;
    if (!c.enabled || !c.shown) options.current_weapon = -1;
    sample(c.demo);
    EXPECT_EQ(options.current_weapon, c.weapon) << c.demo << " " << c.enabled << c.shown;
  }
}

TEST_F(InputSampling, PauseMutesMovementAndCombatButNotScreenshots) {
  auto frames = sample("ESC\nW UP LEFT RIGHT SPACE CTRL MOUSE1 F12\n");
  const InputState& f = frames[1];
  EXPECT_EQ(f.paused, 1);
  // The flags are not negative, so a sum of 0 proves that each one is 0.
  EXPECT_EQ(f.move_forward + f.turn_left + f.turn_right + f.use_pressed + f.fire_pressed, 0);
  EXPECT_EQ(f.screenshot_pressed, 1);
}

TEST_F(InputSampling, PauseMenuEntries) {
  // Frames by index: 0 opens the menu, 1 picks [1], 3 opens it again and 5 picks [5]. The empty
  // frames between release the keys. Clearing shell.running does not stop sample(), which ends
  // with the demo.
  auto frames = sample("ESC\n1\n-\nESC\n-\n5\n");
  EXPECT_EQ(frames[1].paused, 0);  // [1] back to the game
  EXPECT_EQ(frames[3].paused, 1);
  EXPECT_EQ(shell.running, 0);  // [5] quits

  reset_engine_for_test();
  frames = sample("ESC\n4\n");
  EXPECT_EQ(frames[1].paused, 0);
  // Entry [4] closes the menu and asks for the restart within the same frame.
  EXPECT_EQ(frames[1].restart_pressed, 1);
}

// One digit press serves both readers in the same frame: the menu entry and the weapon choice. [1]
// closes the menu and picks weapon 0; [3] switches the debug HUD and picks weapon 2 while the menu
// stays open.
TEST_F(InputSampling, MenuDigitsAlsoChooseWeaponsWhileWeaponsAreOn) {
  sample("ESC\n1\n");
  EXPECT_EQ(input.paused, 0);
  EXPECT_EQ(options.current_weapon, 0);

  reset_engine_for_test();
  sample("ESC\n3\n");
  EXPECT_EQ(input.paused, 1);
  EXPECT_EQ(options.hud_debug, 1);
  EXPECT_EQ(options.current_weapon, 2);
  EXPECT_STREQ(toast.toast_text, cp1251("ИНТЕРФЕЙС: РЕЖИМ ОТЛАДКИ"));
}

TEST_F(InputSampling, MenuEntryTwoSwitchesWeaponsOffAndOnAgain) {
  sample("ESC\n2\n");
  EXPECT_EQ(options.weapons_shown, 0);
  EXPECT_EQ(options.weapons_enabled, 0);
  // The digit 2 would also pick weapon 1, so -1 shows that switching weapons off has the last word
  // in that frame.
  EXPECT_EQ(options.current_weapon, -1);
  EXPECT_EQ(options.crosshair_on, 0);
  EXPECT_STREQ(toast.toast_text, cp1251("РЕЖИМ: БЕЗ ОРУЖИЯ (КВЕСТ)"));
  // This toast runs for 80, longer than the 60 of the light, flashlight and HUD toasts.
  EXPECT_EQ(toast.toast_timer, 80);
  EXPECT_EQ(toast.toast_colour, 0x00FF00);

  reset_engine_for_test();
  sample("ESC\n3: 2\n");  // held for three frames: acts once
  EXPECT_EQ(options.weapons_shown, 0);

  reset_engine_for_test();
  sample("ESC\n2\n-\n2\n");
  EXPECT_EQ(options.weapons_shown, 1);
  EXPECT_EQ(options.weapons_enabled, 1);
  EXPECT_EQ(options.current_weapon, 1);
  EXPECT_EQ(options.crosshair_on, 1);
  EXPECT_STREQ(toast.toast_text, cp1251("РЕЖИМ: ОРУЖИЕ ВКЛЮЧЕНО"));
  EXPECT_EQ(toast.toast_colour, 0xFFFF00);
  EXPECT_EQ(input.paused, 1);  // the menu stays open
}

TEST_F(InputSampling, AScenePlayingMutesMovementUseAndFireButNotSkip) {
  // Set by hand: sampling alone is run here, so nothing plays the scene on or ends it during the
  // demo.
  scene.scene_playing = 1;
  auto frames = sample("W SHIFT SPACE TAB C F12 R\n");
  const InputState& f = frames[0];
  EXPECT_EQ(f.move_forward + f.run_held + f.use_pressed + f.fire_pressed, 0);
  EXPECT_EQ(f.skip_pressed, 1);
  EXPECT_EQ(f.scene_pressed, 1);
  EXPECT_EQ(f.screenshot_pressed, 1);
  EXPECT_EQ(f.restart_pressed, 1);
}

}  // namespace
