// The real binary in headless runs: exit codes, the state dump, the screenshot of a demo
// run, demo record and replay, the timedemo line, and the errors of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

TEST(HeadlessRun, FramesAndStateDump) {
  TempDir dir;
  CommandRun r = run_murov("--headless --frames 100 --dump-state state.json");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  std::string json = read_file("state.json");
  EXPECT_EQ(json_number(json, "frame"), 100);
  EXPECT_EQ(json_number(json, "fps_value"), 63);
  EXPECT_EQ(json_number(json, "running"), 0);
  EXPECT_EQ(json_number(json, "health"), 100);
  EXPECT_EQ(json_number(json, "current_weapon"), 1);
  EXPECT_EQ(json_number(json, "minimap_on"), 1);
  EXPECT_EQ(json_number(json, "flashlight_on"), 1);
  EXPECT_EQ(json_number(json, "last_cell"), -1);  // dumped before the exit sequence
  // With no level file the default level is loaded: border walls, the door at (10, 8).
  std::string tiles = json_string(json, "tiles");
  ASSERT_EQ(tiles.size(), 1024u);
  EXPECT_EQ(tiles.substr(0, 32), std::string(32, '1'));
  EXPECT_EQ(tiles[8 * 32 + 10], '5');
  EXPECT_EQ(tiles[14 * 32 + 20], '0');
  EXPECT_EQ(json_player_number(json, "x"), 160);
  EXPECT_EQ(json_string(json, "toast_text"), "");
}

TEST(HeadlessRun, TheTickWrapDoesNotChangeTheRun) {
  TempDir dir;
  ASSERT_EQ(run_murov("--headless --frames 200 --dump-state a.json").exit_code, 0);
  ASSERT_EQ(
      run_murov("--headless --frames 200 --tick-start 4294967000 --dump-state b.json").exit_code,
      0);
  EXPECT_EQ(read_file("a.json"), read_file("b.json"));
}

TEST(HeadlessRun, ADemoRunDumpsItsStateAndScreenshot) {
  TempDir dir;
  write_file("keys.demo", "# toggles, then a screenshot\nM\nF1\n-\nL\nF12\n3: -\n");
  CommandRun r = run_murov("--headless --playdemo keys.demo --dump-state state.json");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  std::string json = read_file("state.json");
  EXPECT_EQ(json_number(json, "frame"), 8);
  EXPECT_EQ(json_number(json, "minimap_on"), 0);
  EXPECT_EQ(json_number(json, "hud_debug"), 1);
  EXPECT_EQ(json_number(json, "light_mode"), 1);
  EXPECT_EQ(json_string(json, "toast_text"), "СВЕТ: ЗАПЕЧЁННЫЙ (Lightmap)");
  EXPECT_EQ(json_number(json, "toast_timer"), 60 - 5);
  std::string bmp = read_file("screenshot.bmp");
  ASSERT_EQ(bmp.size(), 307254u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST(HeadlessRun, ARecordedSessionReplaysExactly) {
  TempDir dir;
  write_file("in.demo", "3: W\nESC\n2\n-\nESC\n4: SPACE L\nF NOFOCUS\n-\n");
  ASSERT_EQ(
      run_murov("--headless --playdemo in.demo --record out.demo --dump-state a.json").exit_code,
      0);
  ASSERT_EQ(run_murov("--headless --playdemo out.demo --dump-state b.json").exit_code, 0);
  EXPECT_EQ(read_file("a.json"), read_file("b.json"));
  EXPECT_NE(read_file("out.demo").find("4: L SPACE"), std::string::npos) << read_file("out.demo");
}

TEST(HeadlessRun, TimedemoReportsItsFrames) {
  TempDir dir;
  write_file("t.demo", "120: W\n");
  CommandRun r = run_murov("--timedemo t.demo");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  EXPECT_EQ(r.all().rfind("timedemo: 120 frames, ", 0), 0u) << r.all();
  EXPECT_NE(r.all().find(" fps"), std::string::npos);
}

TEST(BadInput, ClearErrorsAndExitCodes) {
  TempDir dir;
  write_file("bad.demo", "W\n\nQ W JUMP\n");
  struct Case {
    std::string args, env;
    int code;
    std::string message;
  };
  const Case cases[] = {
    {"--headless --playdemo bad.demo", "", 2, "line 3: unknown key 'JUMP'"},
    {"--headless --playdemo missing.demo", "", 2, "cannot open the demo file"},
    {"--headless --frames many", "", 2, "usage: murov"},
    {"--headless --bogus", "", 2, "unknown option '--bogus'"},
#if !defined(_WIN32)  // a Windows session always has its desktop
    // (The user's directories in the test's folder: the game reads its settings before it
    // looks for a display.)
    {"--frames 3",
     "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" +
         shell_quote(dir.path() + "/data") +
         " XDG_CONFIG_HOME=" + shell_quote(dir.path() + "/config"),
     1, "no display is available"},
#endif
    // The preview server answers a missing block by its exit code alone.
    {"--preview:murov-test-no-such-block --headless", "", 2, ""},
    {"--headless --frames 1 --dump-state no/such/dir/s.json", "", 1,
     "cannot write the state dump no/such/dir/s.json: the file cannot be created"},
    {"--headless --frames 1 --sound-log no/such/dir/s.log", "", 2,
     "cannot write the sound log no/such/dir/s.log"},
    {"--headless --frames 1 --sound-out no/such/dir/s.wav", "", 2,
     "cannot write the sound output no/such/dir/s.wav"},
    {"--frames 1 --sound-out s.wav", "", 2, "--sound-out writes the sound of a headless run"},
    {"--help", "", 0, "--playdemo FILE"},
    {"--version", "", 0, "murov "},
  };
  for (const Case& c : cases) {
    CommandRun r = run_murov(c.args, c.env);
    EXPECT_EQ(r.exit_code, c.code) << c.args << "\n" << r.all();
    EXPECT_NE(r.all().find(c.message), std::string::npos) << c.args << "\n" << r.all();
  }
}

#if !defined(_WIN32)  // the shell's file size limit stands in for a full disk
// A full disk, as the game meets it: with a file size limit (and SIGXFSZ ignored) every
// write past 1024 bytes fails the way a write to a full disk does. The run still plays to
// its end; the exit code and a message say which output is incomplete.
TEST(BadInput, WritesThatFailOnAFullDiskFailTheRun) {
  TempDir dir;
  std::string keys;
  for (int i = 0; i < 600; ++i) keys += "W\nS\n";  // 1200 runs: a recording of about 2.4 KB
  write_file("in.demo", keys);
  const std::string full_disk = "trap '' XFSZ; ulimit -f 2;";

  CommandRun r = run_murov("--timedemo in.demo --record out.demo", full_disk);
  EXPECT_EQ(r.exit_code, 1) << r.all();
  EXPECT_NE(r.all().find("timedemo: 1200 frames"), std::string::npos) << r.all();
  EXPECT_NE(r.all().find("the recording out.demo is incomplete: writing it failed"),
            std::string::npos)
      << r.all();
  EXPECT_EQ(read_file("out.demo").size(), 1024u);

  r = run_murov("--headless --frames 5 --dump-state state.json", full_disk);
  EXPECT_EQ(r.exit_code, 1) << r.all();
  EXPECT_NE(r.all().find("cannot write the state dump state.json: writing the file failed"),
            std::string::npos)
      << r.all();

  // 20 frames of sound are 61,440 bytes: the wave output is cut short, and says so.
  r = run_murov("--headless --frames 20 --sound-out out.wav", full_disk);
  EXPECT_EQ(r.exit_code, 1) << r.all();
  EXPECT_NE(r.all().find("the sound output out.wav is incomplete: writing it failed"),
            std::string::npos)
      << r.all();

  // A screenshot is only a picture: the game neither stops nor fails for a short one.
  write_file("shot.demo", "F12\n3: -\n");
  r = run_murov("--timedemo shot.demo", full_disk);
  EXPECT_EQ(r.exit_code, 0) << r.all();
  EXPECT_NE(r.all().find("timedemo: 4 frames"), std::string::npos) << r.all();
  EXPECT_EQ(read_file("screenshot.bmp").size(), 1024u);

  // The same runs on a disk with room succeed.
  EXPECT_EQ(run_murov("--timedemo in.demo --record out.demo").exit_code, 0);
  EXPECT_EQ(run_murov("--headless --frames 5 --dump-state state.json").exit_code, 0);
  EXPECT_GT(read_file("out.demo").size(), 2400u);
}
#endif

TEST(BadInput, AnUnwritableScreenshotIsSkipped) {
  TempDir dir;
  std::filesystem::create_directory("screenshot.bmp");
  write_file("shot.demo", "F12\n-\nF12\n");
  CommandRun r = run_murov("--headless --playdemo shot.demo");
  EXPECT_EQ(r.exit_code, 0) << r.all();
  EXPECT_TRUE(std::filesystem::is_directory("screenshot.bmp"));
}

TEST(BadInput, GameKeywordsWithDashesAreNoUnknownOptions) {
  TempDir dir;
  CommandRun r = run_murov(
      "--headless --frames 1 --noweapons --adventure --action --debug-hud "
      "--clean-hud");
  EXPECT_EQ(r.exit_code, 0) << r.all();
  EXPECT_EQ(r.all().find("unknown option"), std::string::npos) << r.all();
}

}  // namespace
