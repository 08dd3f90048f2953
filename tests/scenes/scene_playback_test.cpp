// Scene playback in-process: when events run (file order, waits holding the rest), the
// camera moves and turns with their truncating interpolation, fade ramps, subtitle end
// times, sounds, the end of a scene, and enter_portal's hand-over to the level change.
// Every expected number is worked out by hand from the script.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scenes/scene_playback.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

// Event types by their file numbers.
constexpr uint8_t END = 0, WAIT = 1, MOVE = 2, TURN = 3, SHOW = 4, HIDE = 5, SOUND = 6, FADE = 7,
                  PORTAL = 8;

SceneEvent ev(uint16_t time, uint8_t type, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0,
              uint8_t flags = 0) {
  return SceneEvent{time, type, flags, a1, a2, a3};
}

class ScenePlayback : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine_for_test(); }
  void TearDown() override {
    platform_stop_sound();
    reset_engine_for_test();
  }

  void script(const std::vector<SceneEvent>& events, const std::vector<std::string>& texts = {}) {
    for (size_t i = 0; i < events.size(); ++i) scene.scene_events[i] = events[i];
    for (size_t i = 0; i < texts.size(); ++i) {
      std::memset(scene.scene_texts[i].text, 0, sizeof scene.scene_texts[i].text);
      std::memcpy(scene.scene_texts[i].text, texts[i].data(), texts[i].size());
    }
    scene.scene_event_count = static_cast<int32_t>(events.size());
    scene.scene_text_count = static_cast<int32_t>(texts.size());
  }
  // Starts the scene and plays n frames of it, as the player step would without keys.
  void play(int32_t n) {
    ASSERT_EQ(start_scene(), 1);
    frames(n);
  }
  void frames(int32_t n) {
    for (int32_t i = 0; i < n && scene.scene_playing != 0; ++i) update_scene();
  }
};

TEST_F(ScenePlayback, AWaitHoldsLaterEventsAndDueEventsRunTogetherInFileOrder) {
  player.x = 160;
  player.y = 160;
  script({ev(0, WAIT, 30), ev(0, MOVE, 300, 200, 0), ev(5, TURN, 100, 0), ev(40, END)});
  play(1);  // clock 0: the wait starts
  EXPECT_EQ(scene.scene_wait, 30);
  EXPECT_EQ(scene.scene_next, 1);
  frames(29);  // clocks 1..29: the wait counts down to 1
  EXPECT_EQ(scene.scene_wait, 1);
  EXPECT_EQ(scene.scene_clock, 30);
  EXPECT_EQ(player.x, 160);
  EXPECT_EQ(player.angle, 0);
  frames(1);  // clock 30: the wait is over, both events run (the second's time is long past)
  EXPECT_EQ(scene.scene_wait, 0);
  EXPECT_EQ(scene.scene_next, 3);
  EXPECT_EQ(player.x, 300);
  EXPECT_EQ(player.y, 200);
  EXPECT_EQ(player.angle, 100);
  frames(9);  // clocks 31..39
  EXPECT_EQ(scene.scene_playing, 1);
  frames(1);  // clock 40: end_scene stops at once; the clock stays where it stood
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(scene.scene_clock, 40);
  EXPECT_EQ(scene.scene_next, 4);
}

TEST_F(ScenePlayback, EventsOfOneFrameBuildOnEachOther) {
  // The second move starts where the first put the camera; a wait of 0 holds nothing; the
  // second subtitle replaces the first within the same frame.
  player.x = 100;
  player.y = 100;
  script({ev(0, MOVE, 500, 100, 0), ev(0, WAIT, 0), ev(0, MOVE, 600, 100, 4), ev(0, SHOW, 0, 0),
          ev(0, SHOW, 1, 0), ev(9, END)},
         {"one", "two"});
  play(1);
  EXPECT_EQ(scene.camera_move.start_x, 500);
  EXPECT_EQ(scene.scene_next, 5);
  EXPECT_EQ(scene.subtitle_index, 1);
  frames(1);
  EXPECT_EQ(player.x, 525);
}

TEST_F(ScenePlayback, TurnsTakeTheShorterWayAndTruncateTowardZero) {
  // delta = ((target - start + 256) mod 512) - 256; each frame the angle is
  // (start + delta * elapsed / frames) mod 512 with the division truncating toward zero.
  struct Case {
    int32_t start, target, frames, delta;
    std::vector<int32_t> angles;  // after each frame that follows the event's own
  };
  const Case cases[] = {
      {500, 10, 4, 22, {505, 511, 4, 10}},    // 5.5 -> 5, 16.5 -> 16
      {10, 500, 4, -22, {5, 511, 506, 500}},  // -5.5 -> -5, not -6: through 0 the short way
      {0, 256, 2, -256, {384, 256}},          // an exact half turn goes the negative way
      {256, 0, 2, -256, {128, 0}},
      {300, 300, 3, 0, {300, 300, 300}},
      {10, 500, 0, -22, {}},  // no frames: set at once, in the event's own frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target));
    reset_engine_for_test();
    player.angle = c.start;
    script({ev(0, TURN, c.target, c.frames), ev(1000, END)});
    play(1);
    EXPECT_EQ(player.angle, c.frames == 0 ? c.target : c.start);
    if (c.frames != 0) {
      EXPECT_EQ(scene.camera_turn.delta, c.delta);
    }
    for (int32_t expected : c.angles) {
      frames(1);
      EXPECT_EQ(player.angle, expected) << "clock " << scene.scene_clock - 1;
    }
    EXPECT_EQ(scene.camera_turn.duration, 0);  // done exactly at start clock + frames
  }
}

TEST_F(ScenePlayback, MovesInterpolateWithoutCollisionAndTruncateTowardZero) {
  struct Case {
    int32_t x, y, tx, ty, frames;
    std::vector<std::pair<int32_t, int32_t>> path;  // after each frame after the event's
  };
  const Case cases[] = {
      // y: 100 - 50/3 = 83.3 -> 84 (not 83), 100 - 100/3 -> 67, then the exact target.
      {100, 100, 200, 50, 3, {{133, 84}, {166, 67}, {200, 50}}},
      {2000, 40, 10, 2040, 2, {{1005, 1040}, {10, 2040}}},
      {100, 100, 1000, 1900, 0, {}},  // no frames: on the target in the event's frame
  };
  for (const Case& c : cases) {
    reset_engine_for_test();
    player.x = c.x;
    player.y = c.y;
    // Walls in the way do not matter to the camera.
    for (int32_t i = 0; i < MAP_CELLS; ++i) world.tiles[i] = 1;
    script({ev(0, MOVE, c.tx, c.ty, c.frames), ev(1000, END)});
    play(1);
    EXPECT_EQ(player.x, c.frames == 0 ? c.tx : c.x);
    EXPECT_EQ(player.y, c.frames == 0 ? c.ty : c.y);
    for (auto [x, y] : c.path) {
      frames(1);
      EXPECT_EQ(player.x, x);
      EXPECT_EQ(player.y, y);
    }
    EXPECT_EQ(scene.camera_move.duration, 0);
  }
}

TEST_F(ScenePlayback, FadeRampsStartFromTheCurrentLevel) {
  // 0 to 16 over 32 frames: level = 16 * elapsed / 32. At clock 8 the ramp first advances
  // (level 4), then a new ramp to 0 over 4 frames starts from there: 3, 2, 1, 0.
  script({ev(0, FADE, 16, 32), ev(8, FADE, 0, 4), ev(20, FADE, 11, 0), ev(30, END)});
  play(1);
  EXPECT_EQ(scene.fade_level, 0);
  const int32_t first[] = {0, 1, 1, 2, 2, 3, 3};  // clocks 1..7
  for (int32_t level : first) {
    frames(1);
    EXPECT_EQ(scene.fade_level, level);
  }
  frames(1);  // clock 8
  EXPECT_EQ(scene.fade_level, 4);
  EXPECT_EQ(scene.fade_ramp.start, 4);
  for (int32_t level : {3, 2, 1, 0}) {
    frames(1);
    EXPECT_EQ(scene.fade_level, level);
  }
  EXPECT_EQ(scene.fade_ramp.duration, 0);
  frames(8);  // clocks 13..20: the set without frames applies at once
  EXPECT_EQ(scene.fade_level, 11);

  // Downward ramps truncate toward zero too: 16 - 16/3 = 10.67 -> 11, then 6, 0.
  reset_engine_for_test();
  script({ev(0, FADE, 16, 0), ev(0, FADE, 0, 3), ev(9, END)});
  play(1);
  EXPECT_EQ(scene.fade_level, 16);
  for (int32_t level : {11, 6, 0}) {
    frames(1);
    EXPECT_EQ(scene.fade_level, level);
  }
}

TEST_F(ScenePlayback, SubtitlesHideAtTheirEndTimeOrWhenReplacedOrHidden) {
  struct Shown {
    int32_t clock, index, end;  // subtitle_index and subtitle_end after that clock's frame
  };
  struct Case {
    const char* what;
    std::vector<SceneEvent> events;
    std::vector<Shown> shown;
  };
  const Case cases[] = {
      {"60 frames from clock 100 are the clocks 100..159",
       {ev(100, SHOW, 0, 60), ev(300, END)},
       {{99, -1, 0}, {100, 0, 160}, {159, 0, 160}, {160, -1, 0}}},
      {"a second subtitle replaces the text and the end time",
       {ev(100, SHOW, 0, 60), ev(130, SHOW, 1, 10), ev(300, END)},
       {{129, 0, 160}, {130, 1, 140}, {139, 1, 140}, {140, -1, 0}, {165, -1, 0}}},
      {"no frames: shown until hidden",
       {ev(0, SHOW, 1, 0), ev(200, HIDE), ev(300, END)},
       {{0, 1, 0}, {199, 1, 0}, {200, -1, 0}}},
      {"a subtitle shown after a hide in the same frame stays",
       {ev(0, SHOW, 0, 0), ev(10, HIDE), ev(10, SHOW, 1, 5), ev(300, END)},
       {{10, 1, 15}, {14, 1, 15}, {15, -1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_engine_for_test();
    script(c.events, {"first", "second"});
    ASSERT_EQ(start_scene(), 1);
    for (const Shown& s : c.shown) {
      frames(s.clock + 1 - scene.scene_clock);
      ASSERT_EQ(scene.scene_clock, s.clock + 1);
      EXPECT_EQ(scene.subtitle_index, s.index) << "clock " << s.clock;
      EXPECT_EQ(scene.subtitle_end, s.end) << "clock " << s.clock;
    }
  }
}

TEST_F(ScenePlayback, SoundsPlayFromTheSoundFolderAndStopWithTheScene) {
  TempDir dir;
  std::filesystem::create_directories("assets/sounds");
  write_file("assets/sounds/hum.wav", wave_file(16, 1, 22050, sample_bytes(44100)));
  write_file("assets/sounds/bell.wav", wave_file(8, 1, 11025, sample_bytes(11025 * 60)));
  script({ev(0, SOUND, 0, 0, 0, 1), ev(5, SHOW, 2, 0), ev(5, WAIT, 3), ev(10, SOUND, 1),
          ev(20, SOUND, -1), ev(30, SOUND, 3), ev(40, SOUND, 0, 0, 0, 1), ev(90, END)},
         {"hum.wav", "bell.wav", "text", "missing.wav"});
  auto sound = [] {
    PlatformSoundStatus s;
    platform_sound_status(&s);
    return std::string(s.file) + (s.loop ? " loop" : "");
  };
  play(1);
  EXPECT_EQ(sound(), host_path_text("assets/sounds/hum.wav") + " loop");
  frames(9);  // later events leave it playing
  EXPECT_EQ(sound(), host_path_text("assets/sounds/hum.wav") + " loop");
  frames(1);  // clock 10: replaced by a one-shot sound
  EXPECT_EQ(sound(), host_path_text("assets/sounds/bell.wav"));
  frames(10);  // clock 20: -1 stops it
  EXPECT_EQ(sound(), "");
  frames(10);  // clock 30: a missing file plays nothing, and the scene goes on
  EXPECT_EQ(sound(), "");
  EXPECT_EQ(scene.scene_playing, 1);
  frames(10);  // clock 40
  EXPECT_EQ(sound(), host_path_text("assets/sounds/hum.wav") + " loop");
  stop_scene();  // as Tab does
  EXPECT_EQ(sound(), "");
}

TEST_F(ScenePlayback, StopSceneResetsPlaybackAndRemembersThePlayersCell) {
  player.x = 200;   // column 3
  player.y = 1000;  // row 15
  script({ev(0, MOVE, 1000, 1000, 50), ev(0, TURN, 300, 50), ev(0, FADE, 16, 50),
          ev(0, SHOW, 0, 80), ev(2, WAIT, 40), ev(60, END)},
         {"hello"});
  play(4);
  ASSERT_EQ(scene.scene_wait, 39);
  const int32_t x = player.x, angle = player.angle;
  stop_scene();
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(scene.subtitle_index, -1);
  EXPECT_EQ(scene.subtitle_end, 0);
  EXPECT_EQ(scene.fade_level, 0);
  EXPECT_EQ(scene.scene_wait, 0);
  EXPECT_EQ(scene.camera_move.duration, 0);
  EXPECT_EQ(scene.camera_turn.duration, 0);
  EXPECT_EQ(scene.fade_ramp.duration, 0);
  EXPECT_EQ(scene.scene_clock, 4);  // clock and next event are kept
  EXPECT_EQ(scene.scene_next, 5);
  EXPECT_EQ(world.last_cell, 15 * 32 + (x >> 6));
  // The camera stays where the scene left it.
  EXPECT_EQ(player.x, x);
  EXPECT_EQ(player.angle, angle);

  // A new start begins at the first event with the clock at 0.
  ASSERT_EQ(start_scene(), 1);
  EXPECT_EQ(scene.scene_clock, 0);
  EXPECT_EQ(scene.scene_next, 0);
  frames(1);
  EXPECT_EQ(scene.camera_move.start_x, x);
}

TEST_F(ScenePlayback, ScriptsWithoutEventsDoNotStartAndUnknownTypesEnd) {
  scene.scene_pending = 1;
  EXPECT_EQ(start_scene(), 0);
  EXPECT_EQ(scene.scene_pending, 0);
  EXPECT_EQ(scene.scene_playing, 0);

  script({ev(0, 9)});  // the loader never lets such a type through
  play(1);
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(scene.scene_clock, 0);
}

class EnterPortal : public ScenePlayback {
 protected:
  void SetUp() override {
    ScenePlayback::SetUp();
    world.portal_count = 2;
    std::memcpy(world.portals[0].level_name, "dest.dat", 9);
    world.portals[0].dest_x = 5;
    world.portals[0].dest_y = 6;
    world.portals[0].dest_angle = 128;
    world.portals[0].fade = 1;
    world.portals[1] = world.portals[0];
    world.portals[1].fade = 0;
    player.x = 96;   // column 1
    player.y = 160;  // row 2
  }
};

TEST_F(EnterPortal, AFadingPortalStartsFromTheDarknessTheSceneReached) {
  struct Case {
    std::vector<SceneEvent> fade;  // set before the portal event at clock 32
    int32_t transition_fade;
  };
  const Case cases[] = {
      {{ev(0, FADE, 16, 32)}, 16},  // faded to black: the change goes on from black
      {{ev(0, FADE, 5, 0)}, 5},
      {{ev(0, FADE, 2, 0)}, 2},  // one step darker than the transition's start
      {{ev(0, FADE, 1, 0)}, 1},
      {{}, 1},  // no scene fade: the transition's own start
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<SceneEvent> events = c.fade;
    events.push_back(ev(32, PORTAL, 0));
    events.push_back(ev(40, END));
    script(events);
    play(33);
    EXPECT_EQ(scene.scene_playing, 0);
    EXPECT_EQ(scene.fade_level, 0);
    EXPECT_EQ(scene.scene_clock, 32);
    EXPECT_EQ(world.transition_state, 1);
    EXPECT_EQ(world.transition_fade, c.transition_fade);
    EXPECT_STREQ(world.pending_level_name, "dest.dat");
    EXPECT_EQ(world.pending_x, 5);
    EXPECT_EQ(world.pending_y, 6);
    EXPECT_EQ(world.pending_angle, 128);
    EXPECT_EQ(world.movement_blocked, 1);
    EXPECT_EQ(world.last_cell, 2 * 32 + 1);
  }
}

TEST_F(EnterPortal, APortalWithoutFadeLoadsAtOnceAndTheNewLevelsSceneTakesOver) {
  TempDir dir;
  std::filesystem::create_directories("assets");
  LevelBuilder dest;
  dest.scene_flags = 1;
  dest.event(0, SHOW, 0, 0).event(10, END).text("there");
  write_file("assets/dest.dat", dest.bytes());
  script({ev(0, FADE, 16, 0), ev(3, PORTAL, 1), ev(40, END)});
  play(4);
  EXPECT_EQ(world.transition_state, 0);
  EXPECT_EQ(world.transition_fade, 0);  // no change fade; the scene fade was reset
  EXPECT_EQ(player.x, 5 * 64 + 32);
  EXPECT_EQ(player.y, 6 * 64 + 32);
  EXPECT_EQ(player.angle, 128);
  EXPECT_EQ(scene.scene_event_count, 2);
  EXPECT_EQ(scene.scene_pending, 1);  // the new level starts its own scene next frame
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(scene.fade_level, 0);

  // A destination that does not load leaves the level and shows the error line.
  std::filesystem::remove("assets/dest.dat");
  SetUp();
  script({ev(0, PORTAL, 1), ev(40, END)});
  play(1);
  EXPECT_EQ(scene.scene_playing, 0);
  EXPECT_EQ(world.load_error_timer, 180);
  EXPECT_EQ(player.x, 96);
}

}  // namespace
