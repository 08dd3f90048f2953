// What the 3D view shows: `render` gives the pixels murov-preview gives for the saved level
// and the same camera, in each light mode and at a light frame; and the editor's scene
// playback moves the camera, subtitle and fade frame by frame exactly as the game's own.
#include <gtest/gtest.h>

#include <string>

#include "level/level_file.h"
#include "murov_edit/model/level_source_file.h"
#include "murov_edit/model/scene_timeline.h"
#include "scenes/scene_playback.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

const std::string LEVEL2 = std::string(MUROV_SOURCE_DIR) + "/content/levels/level2.txt";

TEST(EditView, RenderIsMurovPreviewsFrameInEveryLightMode) {
  TempDir dir;
  // The level as it stands after edits, with a pack beside it as the editor finds one.
  const std::string pack =
      std::string(MUROV_BINARY).substr(0, std::string(MUROV_BINARY).rfind('/')) +
      "/assets/textures/texturepack.bin";
  std::filesystem::create_directories("textures");
  std::filesystem::copy_file(pack, "textures/texturepack.bin");
  std::filesystem::copy_file(LEVEL2, "level.txt");
  std::string script = "tile 10 16 8\nentity cell 9 16 texture 13 kind enemy\n";
  for (int mode = 0; mode <= 2; ++mode) {
    const std::string m = std::to_string(mode);
    script += "light_mode " + m + "\nsave mode" + m + ".dat\n" + "render 608 1056 16 edit" + m +
              ".png\n" + "render 608 1056 16 frame" + m + ".png light_frame 37\n";
  }
  script += "render 608 1056 16 override.png light_mode 1\n";
  write_file("s.txt", script);
  const CommandRun run = run_binary(MUROV_EDIT_BINARY, "--run s.txt level.txt", "env -u DISPLAY");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  for (int mode = 0; mode <= 2; ++mode) {
    const std::string m = std::to_string(mode);
    for (const char* frame : {"1", "37"}) {
      const std::string out = std::string("preview") + m + "_" + frame + ".png";
      const CommandRun preview = run_binary(
          MUROV_PREVIEW_BINARY, "mode" + m + ".dat --camera 608,1056,16 --light-frame " + frame +
                                    " --textures textures/texturepack.bin -o " + out);
      ASSERT_EQ(preview.exit_code, 0) << preview.all();
      const std::string edit =
          std::string(frame) == "1" ? "edit" + m + ".png" : "frame" + m + ".png";
      EXPECT_EQ(read_file(edit), read_file(out)) << "light mode " << m << ", light frame " << frame;
    }
  }
  EXPECT_EQ(read_file("override.png"), read_file("preview1_1.png"));
  EXPECT_NE(read_file("edit0.png"), read_file("edit2.png"));
}

TEST(EditView, ScenePlaybackFollowsTheGame) {
  reset_engine_state();
  EditLevel level;
  std::string error;
  ASSERT_TRUE(open_level(LEVEL2, level, error)) << error;
  const std::vector<uint8_t> bytes = encode_level(level.level);
  ASSERT_EQ(check_level_bytes(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr), 1);
  ASSERT_EQ(install_staged_level(), 1);
  player.x = 900;
  player.y = 700;
  player.angle = 300;
  SceneTimeline t;
  ASSERT_TRUE(start_timeline(t, level.level, player.x, player.y, player.angle));
  ASSERT_EQ(start_scene(), 1);
  int frames = 0;
  while (scene.scene_playing != 0) {
    update_scene();
    step_timeline(t, level.level);
    ++frames;
    ASSERT_EQ(t.x, player.x) << "frame " << frames;
    ASSERT_EQ(t.y, player.y) << "frame " << frames;
    ASSERT_EQ(t.angle, player.angle) << "frame " << frames;
    ASSERT_EQ(t.subtitle, scene.subtitle_index) << "frame " << frames;
    ASSERT_EQ(t.fade, scene.fade_level) << "frame " << frames;
    ASSERT_EQ(t.playing, scene.scene_playing != 0) << "frame " << frames;
  }
  EXPECT_EQ(frames, 421);
  platform_stop_sound();
  reset_engine_state();
}

}  // namespace
