// Game controllers through XInput, with a stand-in for XInputGetState (wine has no device):
// a controller plugged into any slot is seen within half a second of reads, pulled out at
// the next read, several count together, and a game played with one records the same keys
// as the same play on Linux (tests/platform/sdl/controller_test.cpp) and replays headless
// to the same dump.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/game_window.h"
#include "platform/win32/pads.h"
#include "shell/demo.h"
#include "shell/key_source.h"
#include "shell/launch_options.h"
#include "shell/main_loop.h"
#include "shell/state_dump.h"
#include "state/input_state.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// The four slots as the stand-in reports them.
struct Slot {
  bool connected = false;
  XINPUT_GAMEPAD pad = {};
};
Slot slots[4];
int calls = 0;

DWORD WINAPI stand_in(DWORD user, XINPUT_STATE* state) {
  calls += 1;
  if (user >= 4 || !slots[user].connected) return ERROR_DEVICE_NOT_CONNECTED;
  state->dwPacketNumber = static_cast<DWORD>(calls);
  state->Gamepad = slots[user].pad;
  return ERROR_SUCCESS;
}

class Win32Pads : public testing::Test {
 protected:
  void SetUp() override {
    for (Slot& s : slots) s = Slot{};
    reset_engine_for_test();
    platform_use_headless(0);
    win32_use_xinput(stand_in);
  }
  void TearDown() override {
    win32_use_xinput(nullptr);
    platform_use_headless(1);
  }
  static PlatformPadState read() {
    PlatformPadState state;
    platform_pad_state(&state);
    return state;
  }
};

TEST_F(Win32Pads, ControllersComeAndGoInAnySlot) {
  EXPECT_EQ(read().pads, 0);
  slots[2].connected = true;
  slots[2].pad.wButtons = XINPUT_GAMEPAD_A;
  slots[2].pad.sThumbLY = 30000;  // up
  int reads = 1;
  while (read().pads == 0 && reads < 100) ++reads;
  EXPECT_LE(reads, static_cast<int>(XINPUT_EMPTY_SLOT_READS)) << "noticed within half a second";
  PlatformPadState state = read();
  EXPECT_EQ(state.pads, 1);
  EXPECT_EQ(state.buttons, 1u << PAD_BUTTON_A);
  EXPECT_EQ(state.axes[PAD_AXIS_LEFT_Y], -30001);

  // A second controller; the two together.
  slots[0].connected = true;
  slots[0].pad.wButtons = XINPUT_GAMEPAD_START;
  slots[0].pad.bRightTrigger = 255;
  for (int i = 0; i < static_cast<int>(XINPUT_EMPTY_SLOT_READS); ++i) read();
  state = read();
  EXPECT_EQ(state.pads, 2);
  EXPECT_EQ(state.buttons, (1u << PAD_BUTTON_A) | (1u << PAD_BUTTON_START));
  EXPECT_EQ(state.axes[PAD_AXIS_RIGHT_TRIGGER], 32767);

  // Pulled out: gone at the next read, and a connected slot is read on every one.
  slots[2].connected = false;
  state = read();
  EXPECT_EQ(state.pads, 1);
  EXPECT_EQ(state.buttons, 1u << PAD_BUTTON_START);
  slots[0].pad.wButtons = 0;
  EXPECT_EQ(read().buttons, 0u);
}

// The play of the SDL test, with the controller in XInput's terms: the same recording.
TEST(Win32WindowPads, ARunWithAControllerRecordsTheKeysOfLinuxAndReplaysHeadless) {
  TempDir dir;  // the settings too: the run is portable
  for (Slot& s : slots) s = Slot{};
  reset_engine_for_test();
  platform_use_headless(0);
  win32_use_xinput(stand_in);
  slots[0].connected = true;
  ASSERT_EQ(demo_record_open("pad.demo"), 1);
  const char* args[] = {"murov", "--portable"};
  parse_run_options(2, const_cast<char**>(args));
  platform_set_args(2, const_cast<char**>(args));
  ASSERT_EQ(start_up(), START_UP_OK);
  SetForegroundWindow(win32_game_window());
  const auto frames = [](int n) {
    for (int i = 0; i < n; ++i) {
      int32_t message;
      while (platform_peek_message(&message)) {}
      run_frame();
      shell.frames_run += 1;
    }
  };
  frames(1);
  ASSERT_EQ(window_in_front(), 1) << "the game window is not in front";
  scene.scene_event_count = 0;
  struct Step {
    int frames;
    SHORT XINPUT_GAMEPAD::*axis;
    SHORT value;
    WORD button;
    BYTE right_trigger;
  };
  // Up on XInput's left stick is positive: SDL's -30000 is 29999 here, its 30000 -30001.
  const Step steps[] = {
      {30, &XINPUT_GAMEPAD::sThumbLY, 29999, 0, 0},
      {20, &XINPUT_GAMEPAD::sThumbRX, 25000, 0, 0},
      {15, &XINPUT_GAMEPAD::sThumbLX, -30000, XINPUT_GAMEPAD_X, 0},
      {5, nullptr, 0, XINPUT_GAMEPAD_DPAD_RIGHT, 249},
      {5, nullptr, 0, XINPUT_GAMEPAD_START, 0},
      {5, nullptr, 0, XINPUT_GAMEPAD_A, 0},
      {20, &XINPUT_GAMEPAD::sThumbLY, -30001, 0, 0},
  };
  frames(2);
  for (const Step& s : steps) {
    XINPUT_GAMEPAD& pad = slots[0].pad;
    if (s.axis != nullptr) pad.*(s.axis) = s.value;
    pad.wButtons = s.button;
    pad.bRightTrigger = s.right_trigger;
    frames(s.frames);
    pad = XINPUT_GAMEPAD{};
  }
  frames(3);
  shell.running = 0;
  static char window_dump[1 << 18];
  ASSERT_GT(compose_state_dump(window_dump, sizeof window_dump), 0u);
  ASSERT_EQ(demo_record_close(), DEMO_RECORD_WRITTEN);
  exit_sequence();
  win32_use_xinput(nullptr);
  platform_use_headless(1);
  std::string recorded = read_file("pad.demo");
  for (size_t at; (at = recorded.find('\r')) != std::string::npos;) recorded.erase(at, 1);
  const std::string keys =
      "3: -\n30: W\n20: RIGHT\n15: A M\n5: 3 CTRL\n5: ESC\n5: 1\n20: S\n3: -\n";
  ASSERT_GE(recorded.size(), keys.size());
  EXPECT_EQ(recorded.substr(recorded.size() - keys.size()), keys) << recorded;

  const CommandRun replay = run_murov("--headless --playdemo pad.demo --dump-state replay.json");
  ASSERT_EQ(replay.exit_code, 0) << replay.all();
  EXPECT_EQ(without_fps(read_file("replay.json")), without_fps(window_dump));
  EXPECT_EQ(options.current_weapon, 0);
}

}  // namespace
