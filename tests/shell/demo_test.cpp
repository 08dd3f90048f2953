// The demo text format: runs, key names, comments, errors that name their line, and a
// recording that replays frame for frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/demo.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"

namespace {

// The frames a demo text expands to, each as "keys|focus" with the pressed keys' codes.
std::vector<std::string> expand(const std::string& text) {
  EXPECT_EQ(demo_load_text(text.data(), static_cast<uint32_t>(text.size())), 1) << demo.error;
  std::vector<std::string> frames;
  uint8_t down[256];
  int32_t in_front;
  while (demo_next_frame(down, in_front)) {
    std::string f;
    for (int vk = 0; vk < 256; ++vk) {
      if (down[vk]) f += std::to_string(vk) + " ";
    }
    frames.push_back(f + (in_front ? "|front" : "|away"));
  }
  return frames;
}

TEST(DemoFormat, LinesExpandToFrames) {
  auto frames = expand("# comment\n\n3: w\n  -  \nSpace shift nofocus\r\n2 : f12 mouse1\n");
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_EQ(frames[0], "87 |front");
  EXPECT_EQ(frames[2], "87 |front");
  EXPECT_EQ(frames[3], "|front");
  EXPECT_EQ(frames[4], "16 32 |away");
  EXPECT_EQ(frames[5], "1 123 |front");
  EXPECT_EQ(frames[6], "1 123 |front");
  EXPECT_EQ(demo_finished(), 1);
}

TEST(DemoFormat, EveryKeyNameIsKnown) {
  auto frames = expand(
      "A Z 0 9 UP DOWN LEFT RIGHT SPACE SHIFT CTRL TAB ESC F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 "
      "F12 MOUSE1\n");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0],
            "1 9 16 17 27 32 37 38 39 40 48 57 65 90 112 113 114 115 116 117 118 119 120 121 "
            "122 123 |front");
}

TEST(DemoFormat, MalformedLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"W\nJUMP\n", "line 2: unknown key 'JUMP'"},
      {"0: W\n", "line 1: bad frame count"},
      {"x: W\n", "line 1: bad frame count"},
      {": W\n", "line 1: bad frame count"},
      {"-5: W\n", "line 1: bad frame count"},
      {"99999999999: W\n", "line 1: bad frame count"},
      {"# c\n\n3:\n", "line 3: expected '-' or key names"},
      {"W -\n", "line 1: expected '-' or key names"},
      {"F13\n", "line 1: unknown key 'F13'"},
  };
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(demo_load_text(t.data(), static_cast<uint32_t>(t.size())), 0) << c.text;
    EXPECT_STREQ(demo.error, c.error) << c.text;
  }
  // A NUL byte inside a name is part of the name, not its end: "0<NUL>FZ" is no key 0.
  const std::string nul_inside("W\n0\0FZ\n", 7);
  EXPECT_EQ(demo_load_text(nul_inside.data(), static_cast<uint32_t>(nul_inside.size())), 0);
  EXPECT_EQ(std::string(demo.error).rfind("line 2: unknown key '0", 0), 0u) << demo.error;
}

TEST(DemoFormat, ARecordingReplaysFrameForFrame) {
  TempDir dir;
  const std::string original = "2: W\nW NOFOCUS\n-\n4: space ctrl\nF12\n";
  std::vector<std::string> frames = expand(original);

  // Play the demo again and record every frame it hands out.
  ASSERT_EQ(demo_record_open("rec.demo"), 1);
  ASSERT_EQ(demo_load_text(original.data(), static_cast<uint32_t>(original.size())), 1);
  uint8_t down[256];
  int32_t in_front;
  while (demo_next_frame(down, in_front)) demo_record_frame(down, in_front);
  EXPECT_EQ(demo_record_close(), DEMO_RECORD_WRITTEN);

  std::string recorded = read_file("rec.demo");
  EXPECT_NE(recorded.find("\n# recorded by: "), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\n4: SPACE CTRL\n"), std::string::npos) << recorded;
  EXPECT_EQ(expand(recorded), frames);
  demo.playing = 0;
}

TEST(DemoFormat, ARecordingStopsAtItsLimitWithWholeLines) {
  TempDir dir;
  // Every key down, then none: lines of about 170 and 8 bytes. The recording starts as if
  // all but its last 2000 bytes had been written already.
  uint8_t all[256];
  std::memset(all, 1, sizeof all);
  const uint8_t none[256] = {};
  ASSERT_EQ(demo_record_open("long.demo"), 1);
  demo.record_written = DEMO_MAX_BYTES - 2000;
  for (int frame = 0; frame < 100; ++frame) demo_record_frame(frame % 2 ? none : all, 0);
  EXPECT_EQ(demo_record_close(), DEMO_RECORD_CUT);
  const std::string recorded = read_file("long.demo");
  EXPECT_LE(recorded.size(), 2000u);
  EXPECT_GT(recorded.size(), 2000u - 180);
  // It ends with a whole line, and all of it plays as a demo.
  EXPECT_EQ(recorded.back(), '\n');
  EXPECT_EQ(demo_load_text(recorded.data(), static_cast<uint32_t>(recorded.size())), 1)
      << demo.error;
  EXPECT_GT(demo.frames_left, 10u);
  demo.playing = 0;
}

TEST(DemoFormat, LongDemosPlayToTheEnd) {
  // Far more lines than a session changes keys in an hour, each a run of its own.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += (i % 2 ? "W\n" : "2: -\n");
  ASSERT_EQ(demo_load_text(text.data(), static_cast<uint32_t>(text.size())), 1) << demo.error;
  uint8_t down[256];
  int32_t in_front;
  uint32_t frames = 0, forward = 0;
  while (demo_next_frame(down, in_front)) {
    ++frames;
    forward += down['W'];
  }
  EXPECT_EQ(frames, 150000u);
  EXPECT_EQ(forward, 50000u);
  EXPECT_EQ(demo_finished(), 1);
  demo.playing = 0;
}

TEST(DemoFormat, AByteOrderMarkIsNoKey) {
  auto frames = expand("\xEF\xBB\xBFW\n");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], "87 |front");
  demo.playing = 0;
}

}  // namespace

namespace {

// Frames with their mouse turns, as "keys|turn".
std::vector<std::string> expand_turns(const std::string& text) {
  EXPECT_EQ(demo_load_text(text.data(), static_cast<uint32_t>(text.size())), 1) << demo.error;
  std::vector<std::string> frames;
  uint8_t down[256];
  int32_t in_front;
  int32_t turn;
  while (demo_next_frame(down, in_front, &turn)) {
    std::string f;
    for (int vk = 0; vk < 256; ++vk) {
      if (down[vk]) f += std::to_string(vk) + " ";
    }
    frames.push_back(f + "|" + std::to_string(turn));
  }
  return frames;
}

TEST(DemoFormat, MouseTurnsAndTheVolumeKeysPlayAndRecord) {
  TempDir dir;
  const std::string original =
      "SET minimap=0 volume=40 music_volume=30\nturn=5\n2: W TURN=-3\nMINUS EQUALS\n-\n";
  const std::vector<std::string> frames = expand_turns(original);
  EXPECT_EQ(frames, (std::vector<std::string>{"|5", "87 |-3", "87 |-3", "187 189 |0", "|0"}));
  EXPECT_EQ(demo.settings.minimap, 0);
  EXPECT_EQ(demo.settings.volume, 40);
  EXPECT_EQ(demo.settings.music_volume, 30);
  EXPECT_EQ(demo.settings.debug_hud, -1);

  ASSERT_EQ(demo_record_open("rec.demo"), 1);
  // Only what differs from the built-in values.
  demo_record_settings(DemoSettings{0, 0, 1, 100, 100, 100, 60});
  ASSERT_EQ(demo_load_text(original.data(), static_cast<uint32_t>(original.size())), 1);
  uint8_t down[256];
  int32_t in_front, turn;
  while (demo_next_frame(down, in_front, &turn)) demo_record_frame(down, in_front, turn);
  EXPECT_EQ(demo_record_close(), DEMO_RECORD_WRITTEN);
  const std::string recorded = read_file("rec.demo");
  EXPECT_NE(recorded.find("\nSET minimap=0 fewer_flashes=1 scene_volume=60\nTURN=5\n2: W "
                          "TURN=-3\nMINUS EQUALS\n-\n"),
            std::string::npos)
      << recorded;
  EXPECT_EQ(expand_turns(recorded), frames);
  demo.playing = 0;

  // A recording with nothing but the built-in settings has no SET line.
  ASSERT_EQ(demo_record_open("plain.demo"), 1);
  demo_record_settings(DemoSettings{1, 0, 0, 100, 100, 100, 100});
  EXPECT_EQ(demo_record_close(), DEMO_RECORD_WRITTEN);
  EXPECT_EQ(read_file("plain.demo").find("SET"), std::string::npos);
}

TEST(DemoFormat, MalformedTurnsAndSettingsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"TURN=513\n", "line 1: TURN= needs -512..512"},
      {"W TURN=\n", "line 1: TURN= needs -512..512"},
      {"TURN=5x\n", "line 1: TURN= needs -512..512"},
      {"TURN=--5\n", "line 1: TURN= needs -512..512"},
      {"SET minimap=2\n", "line 1: minimap must be 0..1"},
      {"SET volume=101\n", "line 1: volume must be 0..100"},
      {"SET volume\n", "line 1: unknown setting 'volume'"},
      {"SET loud=1\n", "line 1: unknown setting 'loud=1'"},
      {"W\nSET minimap=0\n", "line 2: SET comes before the first frame"},
  };
  for (const Case& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(demo_load_text(t.data(), static_cast<uint32_t>(t.size())), 0) << c.text;
    EXPECT_STREQ(demo.error, c.error) << c.text;
  }
}

}  // namespace
