// What the game says on standard error when a file it was given or found does not serve:
// each line names the file as it was tried and the reason, and the game goes on as it
// always did (the built-in level, the built-in textures, no sound) or stops with code 2 as
// it always did (a demo or recording that cannot be used). With every file in order, or a
// file simply absent where the engine has its own, nothing is said.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

TEST(Messages, AFileThatDoesNotServeIsNamedWithItsReason) {
  TempDir dir;
  std::filesystem::create_directories("assets/sounds");
  std::filesystem::create_directories("assets/textures");
  write_file("assets/bad.dat", "garbage");
  // Scenes that start by themselves and play a sound that is missing or no wave.
  for (const char* sound : {"gone.wav", "text.wav"}) {
    LevelBuilder b;
    b.scene_flags = 1;
    b.text(sound).event(0, SCENE_PLAY_SOUND, 0).event(5, SCENE_END);
    write_file(std::string("assets/") + sound + ".dat", b.bytes());
  }
  write_file("assets/sounds/text.wav", "this is no wave\n");
  write_file("bad.demo", "W\nJUMP\n");
  write_file("shot.demo", "F12\n-\n");
  struct Case {
    const char* what;
    std::string args;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {"all in order", "--headless --frames 2", 0, ""},
      {"a level outside assets/", "../mylevel.dat --headless --frames 2", 0,
       "murov: the level " + host_path_text("assets/") +
           "../mylevel.dat cannot be loaded (file: file.open: the file "
           "must exist and open for reading (value 0)); the built-in level is played instead (a "
           "relative level name is looked for under assets/)\n"},
      {"a level that is no level", "bad.dat --headless --frames 2", 0,
       "murov: the level " + host_path_text("assets/bad.dat") +
           " cannot be loaded (file: file.header_read: the file must "
           "hold the 38-byte header (value 7)); the built-in level is played instead (a relative "
           "level name is looked for under assets/)\n"},
      {"a missing sound", "gone.wav.dat --headless --frames 3", 0,
       "murov: the sound " + host_path_text("assets/sounds/gone.wav") +
           " does not play: the file is missing or cannot be read\n"},
      {"a sound that is no wave", "text.wav.dat --headless --frames 3", 0,
       "murov: the sound " + host_path_text("assets/sounds/text.wav") +
           " does not play: it is not a wave file that plays (uncompressed, A-law or mu-law "
           "samples)\n"},
      {"a missing demo", "--headless --playdemo nothere.demo", 2,
       "murov: demo nothere.demo: cannot open the demo file\n"},
      {"a demo with a bad line", "--headless --playdemo bad.demo", 2,
       "murov: demo bad.demo: line 2: unknown key 'JUMP'\n"},
      // Named by their full paths: the current directory and the name as it was given.
      {"a screenshot that cannot be written", "--headless --playdemo shot.demo", 0,
       "murov: the screenshot could not be written to " + dir.path() + host_path_text("/") +
           "screenshot.bmp\n"},
      {"a recording that cannot be written", "--headless --record no/dir/out.demo", 2,
       "murov: cannot write the demo file " + dir.path() + host_path_text("/") +
           "no/dir/out.demo\n"},
  };
  std::filesystem::create_directories("screenshot.bmp");  // F12 cannot make its file
  for (const Case& c : cases) {
    const CommandRun r = run_murov(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }

  // A texture pack that is there but refused, and the game on the built-in textures.
  write_file("assets/textures/texturepack.bin", "MVTX\x01");
  const CommandRun pack = run_murov("--headless --frames 2");
  EXPECT_EQ(pack.exit_code, 0);
  EXPECT_EQ(pack.err, "murov: the texture pack " +
                          host_path_text("assets/textures/texturepack.bin") +
                          " is refused: the version (a 16-bit word after the magic) must be 1; "
                          "the built-in textures are used\n");
}

}  // namespace
