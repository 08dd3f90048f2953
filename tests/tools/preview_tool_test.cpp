// The murov-preview binary: a level file's frame through a real server, compared with the
// game's own render of the level loaded by its loader, in BMP and PNG, with the scene
// overlay and with a texture pack; and every bad argument or failure named, with no
// image left behind.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/texture_bank.h"
#include "level/level_file.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "math/cp1251.h"
#include "render/frame_buffer.h"
#include "render/wall_caster.h"
#include "scenes/scene_playback.h"
#include "state/scene_state.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

using Frame = std::vector<uint32_t>;

// Runs the built murov-preview program as a separate process, so it shares no engine state with
// the renders that this test makes in its own process.
CommandRun run_tool(const std::string& args) { return run_binary(MUROV_PREVIEW_BINARY, args); }

// A room in the dynamic light mode with a glass pane, pillars, two sprites and lights.
LevelBuilder sample_level() {
  // Both sides of a comparison start from this one level: the tests write its bytes to a file, and
  // the tool and game_frame each load that file.
  LevelBuilder b;
  for (int i = 0; i < 32; ++i) b.tile(i, 0, 1).tile(i, 31, 2).tile(0, i, 3).tile(31, i, 4);
  b.tile(5, 2, 8).tile(8, 1, 7).tile(8, 2, 9).tile(8, 3, 7).tile(3, 5, 5);
  b.ceiling_color = 0xAA404850;  // the top byte is cleared when the level is installed
  // The scale is 16.16 fixed point, where 0x10000 is 1.0, so the second sprite is drawn at half
  // size.
  b.entity(420, 170, 10).entity(380, 120, 11, 0x8000);
  b.light_config.light_mode = 2;
  b.light(300, 160, 300, 200, 1, 1 | 2 | 4, 0xFFEECC).light(450, 260, 400, 180, 4, 3, 0x66AAFF);
  // Gives neighbouring cells different colours while the mask keeps each channel at 127 or less:
  // cell 1 gets 0x010203, and cell 128 gives 0x810180, masked to 0x010100.
  for (uint32_t cell = 0; cell < 1024; ++cell) b.lightmap[cell] = (cell * 0x010203) & 0x7F7F7F;
  return b;
}

// The game's own frame: the level loaded by load_level, the camera placed, the light
// animation at light_frame, render_view, and what a playing scene draws over it.
Frame game_frame(const std::string& level_path, int32_t x, int32_t y, int32_t angle,
                 uint32_t light_frame, const char* subtitle = nullptr, int32_t fade = -1) {
  // The engine state is global, so each call starts from a reset; otherwise the level, lights or
  // replaced textures of an earlier call could show in this frame. The tables and textures are
  // then built again before anything is rendered.
  reset_engine_for_test();
  build_angle_tables();
  build_textures();
  // A level load places the player and replaces the scene and light state, so the camera, light
  // clock and subtitle are all set after it. EXPECT is used because ASSERT cannot return from a
  // function that has a result.
  EXPECT_EQ(load_level(level_path.c_str(), -1, 0, 0), 1);
  player.x = x;
  player.y = y;
  player.angle = angle;
  // The clock is set one short because animate_lights makes the last step itself: frame 40 starts
  // from 39, and the game's first frame starts from 0 and is drawn at 1.
  lights.light_clock = light_frame - 1;
  animate_lights();
  render_view();
  // A fade of -1 means no overlay at all, while 0 still draws the overlay at fade level 0. A
  // subtitle given without a fade is therefore not drawn.
  if (fade >= 0) {
    if (subtitle != nullptr) {
      std::strcpy(scene.scene_texts[0].text, subtitle);
      scene.scene_text_count = 1;
      scene.subtitle_index = 0;
    }
    // The fade comes last because it works on the finished picture, darkening or not the subtitle
    // along with the view.
    draw_scene_overlay();
    scene.fade_level = fade;
    apply_fade();
  }
  // Returns a copy, so a frame kept by a test survives later renders into the same global buffer.
  return Frame(frame_buffer, frame_buffer + FB_PIXELS);
}

Frame bmp_pixels(const std::string& path) {
  const std::string bytes = read_file(path);
  // Any other size gives an empty frame, which cannot equal a rendered one, so a missing or cut
  // file fails the caller's comparison instead of being read past its end.
  if (bytes.size() != 54 + FB_PIXELS * 4) return {};
  Frame f(FB_PIXELS);
  std::memcpy(f.data(), bytes.data() + 54, FB_PIXELS * 4);
  return f;
}

Frame png_pixels(const std::string& path) {
  png_image image;
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 240u);
  image.format = PNG_FORMAT_RGB;
  // The buffer is sized from the image's own header, so an image of the wrong size is still read
  // within bounds after the checks above have reported it.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  Frame f(rgb.size() / 3);
  for (size_t i = 0; i < f.size(); ++i) {
    // Packs three bytes into the frame buffer's layout with a zero top byte: 12 34 56 becomes
    // 0x123456.
    f[i] = static_cast<uint32_t>(rgb[3 * i]) << 16 | static_cast<uint32_t>(rgb[3 * i + 1]) << 8 |
           rgb[3 * i + 2];
  }
  return f;
}

TEST(PreviewTool, WritesTheGamesFrameOfALevelAsBmpAndPng) {
  TempDir dir;
  const std::string level = dir.path() + "/room.dat";
  write_file(level, sample_level().bytes());
  CommandRun r = run_tool(shell_quote(level) + " --camera 150,170,20 --light-frame 40 -o a.bmp");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  const Frame expected = game_frame(level, 150, 170, 20, 40);
  EXPECT_EQ(bmp_pixels("a.bmp"), expected);
  // The bitmap is the game's screenshot format: its header too.
  reset_engine_for_test();
  // Only the 54 header bytes are compared, so it does not matter that the reset engine holds no
  // picture of the level.
  save_screenshot();
  EXPECT_EQ(read_file("a.bmp").substr(0, 54), read_file("screenshot.bmp").substr(0, 54));

  // The upper-case name also checks that the format is chosen from the extension without regard to
  // case.
  r = run_tool(shell_quote(level) + " --camera 150,170,20 --light-frame 40 -o A.PNG");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  EXPECT_EQ(png_pixels("A.PNG"), expected);

  // Without --light-frame the frame is the game's first, light_clock 1.
  r = run_tool(shell_quote(level) + " --camera 150,170,20 -o first.bmp");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  EXPECT_EQ(bmp_pixels("first.bmp"), game_frame(level, 150, 170, 20, 1));
}

TEST(PreviewTool, DrawsTheSceneOverlayAndATexturePack) {
  TempDir dir;
  const std::string level = dir.path() + "/room.dat";
  write_file(level, sample_level().bytes());
  // The shell passes a backslash and an n, which the tool must turn into a line break; the
  // expected text has a real line break and is converted to CP1251.
  CommandRun r = run_tool(shell_quote(level) +
                          " --camera 200,160,500 --overlay --subtitle 'Дверь\\nоткрыта' "
                          "--fade 5 -o scene.bmp");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  EXPECT_EQ(bmp_pixels("scene.bmp"),
            game_frame(level, 200, 160, 500, 1, cp1251("Дверь\nоткрыта"), 5));

  // A pack of two slots replaces slots 0 and 1; the rest stay procedural.
  std::string pack = "MVTX";
  // The explicit length keeps the zero bytes, which would otherwise end the string. The two
  // little-endian words are version 1 and a count of 2.
  pack += std::string("\x01\x00\x02\x00", 4);
  for (uint32_t colour : {0x123456u, 0x00C0FFu}) {
    for (int i = 0; i < 128 * 128; ++i) {
      // Texels are stored low byte first, so 0x123456 becomes 56 34 12 00. Each slot takes 128 *
      // 128 * 4 = 65536 bytes.
      for (int b = 0; b < 4; ++b) pack += static_cast<char>((colour >> (8 * b)) & 0xFF);
    }
  }
  write_file("pack.bin", pack);
  r = run_tool(shell_quote(level) + " --camera 200,160,300 --textures pack.bin -o packed.bmp");
  ASSERT_EQ(r.exit_code, 0) << r.all();
  // Called for the state it leaves behind: the level loaded and the camera placed, ready for its
  // textures to be replaced and the view rendered again.
  game_frame(level, 200, 160, 300, 1);
  for (uint32_t& t : texture_bank.slots[0]) t = 0x123456;
  for (uint32_t& t : texture_bank.slots[1]) t = 0x00C0FF;
  // The slots were written directly, so the engine has to be told before the next render.
  texture_bank_changed();
  render_view();
  const Frame packed(frame_buffer, frame_buffer + FB_PIXELS);
  EXPECT_EQ(bmp_pixels("packed.bmp"), packed);
  // Guards against an empty success: if neither replaced slot were visible from this camera, the
  // comparison above would pass even with the pack ignored.
  EXPECT_NE(packed, game_frame(level, 200, 160, 300, 1));
}

TEST(PreviewTool, NamesEveryBadArgumentAndFailureAndWritesNothing) {
  TempDir dir;
  write_file("room.dat", sample_level().bytes());
  LevelBuilder bad = sample_level();
  // The sample already has entities 0 and 1, so this one is entity 2 in the expected message.
  bad.entity(3000, 10, 3);
  write_file("bad.dat", bad.bytes());
  // Eight header bytes announce one slot and ten bytes of text follow, 18 in all, where 65544 are
  // needed.
  write_file("pack.bin", std::string("MVTX\x01\x00\x01\x00 too short", 18));
  std::filesystem::create_directory("dir");
  struct Case {
    std::string args;
    std::string message;
  };
  // A valid level and camera, so that each case built on it has a single fault to report.
  const std::string ok = "room.dat --camera 100,100,0 ";
  // Numeric cases sit just past their limits: 2048 is 32 cells of 64 units, 512 follows the last
  // angle 511, 17 follows the last fade level, and 96 characters are one more than fit.
  const Case cases[] = {
      {"--camera 100,100,0 -o out.png", "missing the level file"},
      {"room.dat -o out.png", "missing --camera X,Y,ANGLE"},
      {"room.dat --camera 100,100,0", "missing -o OUT.png"},
      {"room.dat --camera 1,2 -o out.png", "--camera needs X,Y,ANGLE"},
      {"room.dat --camera 1,2,3,4 -o out.png", "--camera needs X,Y,ANGLE"},
      {"room.dat --camera 2048,5,0 -o out.png", "X and Y must be below 2048"},
      {"room.dat --camera 5,5,512 -o out.png", "ANGLE must be 0..511"},
      {"room.dat --camera", "missing value after --camera"},
      {ok + "-o out.jpg", "must end in .png or .bmp"},
      {ok + "--light-frame -3 -o out.png", "--light-frame needs a frame number"},
      {ok + "--overlay --fade 17 -o out.png", "--fade needs a level 0..16"},
      {ok + "--fade 3 -o out.png", "--fade needs --overlay"},
      {ok + "--subtitle hello -o out.png", "--subtitle needs --overlay"},
      {ok + "--overlay --subtitle " + std::string(96, 'x') + " -o out.png",
       "96 characters, at most 95 fit"},
      {ok + "--overlay --subtitle '\\q' -o out.png", "--subtitle: unknown escape"},
      {ok + "--bogus -o out.png", "unknown option --bogus"},
      {"room.dat other.dat --camera 1,1,1 -o out.png", "one level file only"},
      {"missing.dat --camera 100,100,0 -o out.png", "missing.dat: cannot open the file"},
      {"bad.dat --camera 100,100,0 -o out.png",
       "bad.dat: the loader refuses this level: entity 2: entity.x"},
      {ok + "--textures pack.bin -o out.png",
       "pack.bin: the file size must be exactly count * 65536 + 8 bytes (value 18)"},
      {ok + "--server /nonexistent/murov -o out.png",
       "cannot start the preview server /nonexistent/murov"},
      // The level tool is no server: it refuses the server's option and exits with 1.
      {ok + "--server " + shell_quote(MUROV_LEVEL_BINARY) + " -o out.png",
       "ended without a frame (exit code 1)"},
      {ok + "-o dir/no/such/out.png", "dir/no/such/out.png: cannot write the file"},
      {ok + "-o dir/no/such/out.bmp", "dir/no/such/out.bmp: cannot write the file"},
  };
  for (const Case& c : cases) {
    CommandRun r = run_tool(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.args << "\n" << r.all();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.all();
    // Checked after every case, so a stray image is reported with the arguments that made it.
    EXPECT_FALSE(std::filesystem::exists("out.png") || std::filesystem::exists("out.jpg"))
        << c.args;
  }
}

}  // namespace
