// What the 3D view shows: `render` gives the pixels murov-preview gives for the saved level
// and the same camera, in each light mode and at a light frame (the scene view against the
// game: edit_scene_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "murov_edit/model/level_source_file.h"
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

}  // namespace
