// The editor's scene view against the game, frame by frame: the editor opens a level's
// source and plays its scene in the 3D view; the game runs the level file built from it
// through its own main loop, headless, from start-up. In every frame the camera, the
// subtitle and the fade the editor's view shows are the game's, the sound the editor notes
// is the one the game plays, and the scene ends in the same frame, through the same portal.
// Every shipped level's scene is played, and a scene of the test's own with waits, fade
// ramps, camera moves and turns, timed and untimed subtitles, one-shot, looping and stopped
// sounds, and a portal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/preview_link.h"
#include "murov_edit/model/scene_timeline.h"
#include "shell/demo.h"
#include "shell/main_loop.h"
#include "support/engine_reset.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

namespace fs = std::filesystem;

// What one frame of a scene shows and plays.
struct Shown {
  int32_t x = 0, y = 0, angle = 0;
  std::string subtitle;
  int32_t fade = 0;
  std::string sound;  // the host path of the sound that plays, "" for none
  bool loop = false;
  std::string portal;  // the level name and destination a portal was taken to, "" for none
  bool playing = false;

  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "camera " << s.x << "," << s.y << "," << s.angle << " subtitle \"" << s.subtitle
             << "\" fade " << s.fade << " sound \"" << s.sound << (s.loop ? "\" loop" : "\"")
             << " portal \"" << s.portal << "\"" << (s.playing ? " playing" : " ended");
}

std::string portal_text(const char* name, int32_t x, int32_t y, int32_t angle) {
  return std::string(name, strnlen(name, PORTAL_NAME_SIZE)) + " " + std::to_string(x) + "," +
         std::to_string(y) + "," + std::to_string(angle);
}

// What the game shows after a frame, read from its own state and the sound back end.
Shown game_shows() {
  Shown s;
  s.x = player.x;
  s.y = player.y;
  s.angle = player.angle;
  if (scene.subtitle_index >= 0 && scene.subtitle_index < scene.scene_text_count) {
    s.subtitle = scene.scene_texts[scene.subtitle_index].text;
  }
  s.fade = scene.fade_level;
  PlatformSoundStatus sound;
  platform_sound_status(&sound);
  s.sound = sound.file;
  s.loop = sound.loop != 0;
  if (world.pending_level_name[0] != 0) {
    s.portal = portal_text(world.pending_level_name, world.pending_x, world.pending_y,
                           world.pending_angle);
  }
  s.playing = scene.scene_playing != 0;
  return s;
}

// What the editor's view shows after a step of its timeline.
Shown editor_shows(const SceneTimeline& t, const LevelData& level) {
  const PreviewView v = scene_view_of(t, PreviewView{});
  Shown s;
  s.x = static_cast<int32_t>(v.x);
  s.y = static_cast<int32_t>(v.y);
  s.angle = static_cast<int32_t>(v.angle);
  s.subtitle = v.subtitle;
  s.fade = static_cast<int32_t>(v.fade);
  if (t.sound >= 0) {
    s.sound = host_path_text(std::string("assets/sounds/") +
                             level.texts[static_cast<size_t>(t.sound)].text);
    s.loop = t.sound_loop;
  }
  if (t.portal >= 0) {
    const PortalRecord& p = level.portals[static_cast<size_t>(t.portal)];
    s.portal = portal_text(p.level_name, p.dest_x, p.dest_y, p.dest_angle);
  }
  s.playing = t.playing;
  return s;
}

// The frames of a scene whose level file is assets/NAME in the current directory and
// whose source is source: the game started on it with C held in the first frame (which
// starts a scene that does not start by itself), and the editor's scene view from where
// the game's player stands when the scene begins. Returns the number of frames played.
int play_both(const std::string& name, const std::string& source) {
  EditLevel edit;
  std::string error;
  EXPECT_TRUE(open_level(source, edit, error)) << error;
  const LevelData& level = edit.level;

  reset_engine_for_test();
  const std::string demo_text = "C\n30000: -\n";
  EXPECT_EQ(demo_load_text(demo_text.data(), static_cast<uint32_t>(demo_text.size())), 1);
  std::vector<std::string> words = {"murov", name};
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  platform_set_args(static_cast<int>(args.size()), args.data());
  EXPECT_EQ(start_up(), START_UP_OK);
  EXPECT_EQ(world.load_error_timer, 0) << name << " did not load";

  SceneTimeline t;
  EXPECT_TRUE(start_timeline(t, level, player.x, player.y, player.angle)) << name;
  int frame = 0;
  while (t.playing && frame < 30000) {
    ++frame;
    run_frame();
    step_timeline(t);
    Shown game = game_shows();
    const Shown editor = editor_shows(t, level);
    // A portal that loads its level at once has moved the player there already.
    if (!editor.portal.empty()) {
      game.x = editor.x;
      game.y = editor.y;
      game.angle = editor.angle;
    }
    if (!(editor == game)) {
      ADD_FAILURE() << name << " frame " << frame << ":\n  editor " << editor << "\n  game   "
                    << game;
      break;
    }
  }
  EXPECT_FALSE(t.playing) << name << ": the scene did not end";
  platform_stop_sound();
  reset_engine_for_test();
  return frame;
}

TEST(EditScene, EveryShippedScenePlaysInTheEditorAsInTheGame) {
  const fs::path build = fs::path(MUROV_BINARY).parent_path();
  const fs::path sources = fs::path(MUROV_SOURCE_DIR) / "content" / "levels";
  const fs::path back = fs::current_path();
  int levels = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(sources)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string() + ".dat";
    ASSERT_TRUE(fs::exists(build / "assets" / name)) << name;
    fs::current_path(build);  // where the game finds assets/ and its sounds
    const int frames = play_both(name, entry.path().string());
    fs::current_path(back);
    EXPECT_GT(frames, 60) << name;
    ++levels;
  }
  EXPECT_GE(levels, 5);
}

// A room with two portals. The scene starts in the dark, fades in over 20 frames while a
// loop hums, shows a timed subtitle, moves and turns the camera (the turn an exact half
// turn, which goes the negative way), holds on a wait while a chime and an untimed subtitle
// fall due, turns back the short way round zero, stops the sound, hides the subtitle,
// fades out on a ramp and leaves through the second portal, whose fading change carries
// the scene's black on.
constexpr const char* OWN_SCENE = R"(version 5
spawn 4 4 64
map
################################
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#..............................#
#P............................P#
#..............................#
################################
portal cell 1 29 level_name "own.dat" dest 2 2 dest_angle 0 fade 1
portal cell 30 29 level_name "away.dat" dest 5 6 dest_angle 128 fade 1
text 0 "Первая строка"
text 1 "hum.wav"
text 2 "chime.wav"
text 3 "Вторая\nстрока"
event 0 set_fade level 16 frames 0
event 0 move_camera x 800 y 800 frames 0
event 0 play_sound text 1 loop
event 1 set_fade level 0 frames 20
event 5 show_subtitle text 0 frames 30
event 10 move_camera x 1201 y 903 frames 45
event 10 turn_camera angle 320 frames 25
event 20 wait frames 30
event 20 show_subtitle text 3 frames 0
event 25 play_sound text 2
event 60 turn_camera angle 10 frames 17
event 70 play_sound stop
event 72 play_sound text 1 loop
event 80 hide_subtitle
event 90 set_fade level 16 frames 24
event 100 move_camera x 1900 y 1850 frames 7
event 130 enter_portal portal 1
event 130 end_scene
)";

TEST(EditScene, AStepByStepSceneOfItsOwnPlaysInTheEditorAsInTheGame) {
  TempDir dir;
  fs::create_directories("assets/sounds");
  write_file("assets/sounds/hum.wav", wave_file(16, 1, 22050, sample_bytes(22050)));
  write_file("assets/sounds/chime.wav", wave_file(16, 1, 22050, sample_bytes(4410)));
  for (const char* start : {"", "scene_flags autostart\n"}) {
    write_file("own.txt", std::string(OWN_SCENE) + start);
    EditLevel edit;
    std::string error;
    ASSERT_TRUE(open_level("own.txt", edit, error)) << error;
    ASSERT_EQ(loader_verdict(edit), "");
    ASSERT_TRUE(save_level("assets/own.dat", edit, false, error)) << error;
    EXPECT_EQ(play_both("own.dat", "own.txt"), 131) << (*start != 0 ? "autostart" : "with C");
  }
}

}  // namespace
