// What the editor's window rests on, without a window: the frame clock that paces what
// moves at the game's 60 frames a second, the camera's flight on the game's own walk, the
// layout from the window's size and the place it opens at, the settings file with the
// shortcut table, the texture slots' names and kinds, and the textures a level is shown
// with (the game's own pack for a level without one, the new folder's after Save As).
#include <gtest/gtest.h>

#include <filesystem>

#include "level/entity_kinds.h"
#include "murov_edit/model/camera_flight.h"
#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/editor_settings.h"
#include "murov_edit/model/folder_listing.h"
#include "murov_edit/model/frame_clock.h"
#include "murov_edit/model/texture_slots.h"
#include "murov_edit/model/window_layout.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(EditFrameClock, FramesFollowRealTimeWhateverTheLoopsPace) {
  // The same second asked for in passes of 1 ms, of 40 ms, and once: 60 frames each time
  // (but for the last pass's limit of 8 after a long stall).
  for (uint64_t pass_us : {1000u, 40000u, 1000000u}) {
    FrameClock clock;
    start_clock(clock, 5000000);
    uint32_t frames = 0;
    for (uint64_t t = 5000000 + pass_us; t <= 6000000; t += pass_us) frames += frames_due(clock, t);
    EXPECT_EQ(frames, pass_us == 1000000u ? MOST_FRAMES_AT_ONCE : 60u) << pass_us;
  }
  FrameClock clock;
  EXPECT_EQ(frames_due(clock, 100000), 0u);  // stopped
  start_clock(clock, 0);
  EXPECT_EQ(frames_due(clock, GAME_FRAME_US - 1), 0u);
  EXPECT_EQ(until_next_frame(clock, GAME_FRAME_US - 1), 1u);
  EXPECT_EQ(frames_due(clock, GAME_FRAME_US), 1u);
  // After a stall the frames beyond the limit are dropped, not caught up later.
  EXPECT_EQ(frames_due(clock, 100 * GAME_FRAME_US), MOST_FRAMES_AT_ONCE);
  EXPECT_EQ(frames_due(clock, 101 * GAME_FRAME_US), 1u);
}

TEST(EditCameraFlight, AFrameOfFlightIsAFrameOfTheGamesWalk) {
  // The game's player walks 3 map units a frame, runs 6 and turns 4 steps; along the axes
  // the direction tables give whole units, and 45 degrees floors 3 * 0.7071 to 2.
  const struct {
    uint32_t angle;
    FlightKeys keys;
    int32_t frames, dx, dy, turned;
  } cases[] = {
      {0, {true, false, false, false, false, false, false}, 30, 90, 0, 0},
      {128, {true, false, false, false, false, false, false}, 30, 0, 90, 0},
      {0, {false, true, false, false, false, false, false}, 10, -30, 0, 0},
      {0, {false, false, false, true, false, false, false}, 10, 0, 30, 0},
      {0, {true, false, false, false, false, false, true}, 10, 60, 0, 0},
      {64, {true, false, false, false, false, false, false}, 10, 20, 20, 0},
      {0, {false, false, false, false, false, true, false}, 30, 0, 0, 120},
      {0, {false, false, false, false, true, false, false}, 1, 0, 0, 508},
  };
  for (const auto& c : cases) {
    PreviewView v;
    v.x = 1000;
    v.y = 1000;
    v.angle = c.angle;
    for (int32_t f = 0; f < c.frames; ++f) fly_one_frame(v, c.keys);
    EXPECT_EQ(static_cast<int32_t>(v.x) - 1000, c.dx) << c.angle;
    EXPECT_EQ(static_cast<int32_t>(v.y) - 1000, c.dy) << c.angle;
    EXPECT_EQ(v.angle, (c.angle + static_cast<uint32_t>(c.turned)) & 511) << c.angle;
  }
  PreviewView edge;
  edge.x = 2046;
  edge.angle = 0;
  fly_one_frame(edge, FlightKeys{true, false, false, false, false, false, false});
  EXPECT_EQ(edge.x, 2047u);  // kept on the map
}

TEST(EditWindowLayout, ThePartsFillTheWindowWithoutOverlapping) {
  const struct {
    float w, h;
    int32_t scale;
  } cases[] = {{1024, 640, 1},  {1100, 700, 1}, {1229, 691, 1},
               {1440, 1080, 2}, {1728, 972, 2}, {2400, 1300, 2}};
  for (const auto& c : cases) {
    const WindowLayout l = lay_out_window(c.w, c.h, 22, 24);
    EXPECT_EQ(l.view_scale, c.scale) << c.w << "x" << c.h;
    const Box boxes[] = {l.tools, l.grid, l.view, l.panels, l.status};
    float area = 0;
    for (const Box& b : boxes) {
      EXPECT_GE(b.x, 0) << c.w;
      EXPECT_LE(b.x + b.w, c.w) << c.w;
      EXPECT_LE(b.y + b.h, c.h) << c.w;
      area += b.w * b.h;
    }
    EXPECT_EQ(area, c.w * (c.h - 22)) << c.w << "x" << c.h;  // all but the menu bar, once
    EXPECT_GE(l.grid.w, GRID_MIN_WIDTH) << c.w;
    EXPECT_GE(l.panels.h, 250) << c.h;
    EXPECT_GE(l.view.w, 320.0f * l.view_scale + 2 * BOX_PADDING);
  }
}

TEST(EditWindowLayout, TheWindowOpensOnAScreen) {
  const std::vector<ScreenRect> screens = {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
  const ScreenRect first = opening_window_rect(screens, nullptr);
  EXPECT_EQ(first, (ScreenRect{68, 38, 1229, 691}));
  // A saved place on either screen is kept; one off every screen, or too small, is not.
  const ScreenRect second{1400, 50, 1500, 900};
  EXPECT_EQ(opening_window_rect(screens, &second), second);
  const ScreenRect gone{3400, 50, 1500, 900};
  EXPECT_EQ(opening_window_rect(screens, &gone), first);
  const ScreenRect small{10, 10, 500, 300};
  EXPECT_EQ(opening_window_rect(screens, &small), first);
  // A screen below the least size gets a window as large as it.
  EXPECT_EQ(opening_window_rect({{0, 0, 800, 600}}, nullptr), (ScreenRect{0, 0, 800, 600}));
}

TEST(EditSettings, TheFileKeepsTheWindowTheKeysAndTheRecentFolders) {
  std::string problems;
  EditorSettings s = parse_editor_settings(
      "# comment\nwindow_x=10\nwindow_y=20\nwindow_w=1300\nwindow_h=800\nkey.undo=Ctrl+U\n"
      "key.redo=\nrecent_file=/a/b.txt\nrecent_folder=/a\n",
      problems);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(s.has_window);
  EXPECT_EQ(s.window, (ScreenRect{10, 20, 1300, 800}));
  KeyChord undo;
  ASSERT_TRUE(parse_chord("ctrl+u", undo));
  EXPECT_EQ(command_of_chord(s.keys, undo), 4);  // "undo"
  KeyChord z;
  ASSERT_TRUE(parse_chord("Ctrl+Z", z));
  EXPECT_EQ(command_of_chord(s.keys, z), -1);
  KeyChord y;
  ASSERT_TRUE(parse_chord("Ctrl+Y", y));
  EXPECT_EQ(command_of_chord(s.keys, y), -1);  // redo has no keys now
  // Written and read back, the same settings.
  std::string again;
  const EditorSettings back = parse_editor_settings(editor_settings_text(s), again);
  EXPECT_EQ(again, "");
  EXPECT_EQ(editor_settings_text(back), editor_settings_text(s));
  // What it does not take is named, and the rest still taken.
  problems.clear();
  s = parse_editor_settings(
      "window_w=abc\nkey.nothing=Ctrl+Q\nkey.save=Hyper+S\nvolume=3\nnoise\n"
      "key.copy=Ctrl+Shift+C\n",
      problems);
  EXPECT_EQ(problems,
            "settings.ini:1: window_w abc is out of range\n"
            "settings.ini:2: key.nothing: no such command\n"
            "settings.ini:3: key.save: 'Hyper+S' is not a key like Ctrl+Shift+S\n"
            "settings.ini:4: unknown setting volume\n"
            "settings.ini:5: not name=value\n");
  EXPECT_FALSE(s.has_window);
  EXPECT_EQ(keys_text(s.keys, 6), "Ctrl+Shift+C");
  EXPECT_EQ(keys_text(s.keys, 2), "Ctrl+S");  // the refused line left the default
}

TEST(EditSettings, TheyLiveInTheEditorsPartOfTheUsersSettingsDirectory) {
  TempDir dir;
  ScopedEnv env;
  env.set("XDG_DATA_HOME", dir.path() + "/data");
  env.set("XDG_CONFIG_HOME", dir.path() + "/config");
  EXPECT_EQ(editor_data_dir(), dir.path() + "/data/murov/murov-edit/");
  EXPECT_EQ(editor_settings_dir(), dir.path() + "/config/murov/murov-edit/");
  EditorSettings s;
  remember_recent(s, "levels/one.txt");
  remember_recent(s, "two.dat");
  remember_recent(s, "levels/one.txt");
  ASSERT_EQ(s.recent_files.size(), 2u);
  EXPECT_EQ(s.recent_files[0], (fs::current_path() / "levels" / "one.txt").string());
  EXPECT_EQ(s.recent_folders[0], (fs::current_path() / "levels").string());
  std::string error, problems;
  ASSERT_TRUE(save_editor_settings(s, error)) << error;
  EXPECT_TRUE(fs::exists(dir.path() + "/config/murov/murov-edit/settings.ini"));
  EXPECT_FALSE(fs::exists(dir.path() + "/data/murov/murov-edit/settings.ini"));
  EXPECT_EQ(load_editor_settings(problems).recent_files, s.recent_files);
}

TEST(EditSlots, EachKindGetsTheSlotThatDrawsIt) {
  // The slots that give an entity its kind give it back; the others are the shipped
  // pack's images of the kind.
  for (int32_t kind : {KIND_ENEMY, KIND_MEDKIT, KIND_AMMO_PACK, KIND_BARREL}) {
    EXPECT_EQ(kind_of_texture(slot_of_kind(kind)), kind) << kind;
  }
  EXPECT_EQ(slot_name(static_cast<int32_t>(slot_of_kind(KIND_KEY)), SlotSource::SHIPPED_PACK),
            "key");
  EXPECT_EQ(slot_name(static_cast<int32_t>(slot_of_kind(KIND_SWITCH)), SlotSource::SHIPPED_PACK),
            "switch");
  EXPECT_EQ(slot_name(13, SlotSource::SHIPPED_PACK), "enemy");
  EXPECT_EQ(slot_name(13, SlotSource::BUILT_IN), "empty (transparent)");
  EXPECT_EQ(slot_name(13, SlotSource::OTHER_PACK), "slot 13");
}

// A new level is shown with the pack the game ships, so that its enemies, medkits and
// ammunition are seen; saved beside a pack of its own, it takes that one.
TEST(EditSlots, ALevelWithoutAPackShowsTheGamesPack) {
  TempDir dir;
  const std::string shipped = shipped_texture_pack(MUROV_BINARY);
  ASSERT_NE(shipped, "");
  EditSession s;
  s.server_path = MUROV_BINARY;
  s.new_level();
  EXPECT_EQ(s.texture_pack_path(), shipped);
  EXPECT_TRUE(s.texture_pack_shipped());
  EXPECT_EQ(s.slot_source(), SlotSource::SHIPPED_PACK);
  const uint32_t* enemy = s.texels() + 13 * TEXTURE_SLOT_TEXELS;
  int visible = 0;
  for (uint32_t i = 0; i < TEXTURE_SLOT_TEXELS; ++i) visible += enemy[i] != 0x00FF00FF;
  EXPECT_GT(visible, 1000);
  // A folder with a pack of its own: Save As there takes it at once.
  fs::create_directories("mine/textures");
  std::string out, error;
  ASSERT_TRUE(s.run("save_textures mine/textures/texturepack.bin", out, error)) << error;
  EditSession other;
  other.server_path = MUROV_BINARY;
  other.new_level();
  ASSERT_TRUE(other.run(
      "texture 2 " + std::string(MUROV_SOURCE_DIR) + "/content/textures/brick.png", out, error))
      << error;
  ASSERT_TRUE(other.run("save_textures mine/textures/texturepack.bin", out, error)) << error;
  ASSERT_TRUE(s.run("save mine/level.txt", out, error)) << error;
  EXPECT_EQ(s.texture_pack_path(), (fs::path("mine") / "textures" / "texturepack.bin").string());
  EXPECT_FALSE(s.texture_pack_shipped());
  EXPECT_EQ(s.slot_source(), SlotSource::OTHER_PACK);
  EXPECT_EQ(std::vector<uint32_t>(s.texels(), s.texels() + ALL_TEXELS),
            std::vector<uint32_t>(other.texels(), other.texels() + ALL_TEXELS));
}

TEST(EditFileDialog, AFolderShowsItsFoldersAndLevelsAndThePackThere) {
  TempDir dir;
  fs::create_directories("b/textures");
  fs::create_directories("a");
  for (const char* f : {"z.txt", "m.DAT", "e.zip", "notes.md", "z.txt.autosave.txt", ".hidden.txt"})
    std::ofstream(f) << "x";
  std::ofstream("b/textures/texturepack.bin") << "x";
  const FolderListing levels = list_folder(".", false);
  EXPECT_EQ(levels.folders, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(levels.files, (std::vector<std::string>{"e.zip", "m.DAT", "z.txt"}));
  EXPECT_EQ(list_folder(".", true).files.size(), 5u);
  EXPECT_NE(list_folder("missing", false).error, "");
  EXPECT_EQ(pack_for_folder("b", "/game/pack.bin"),
            (fs::path("b") / "textures" / "texturepack.bin").string());
  EXPECT_EQ(pack_for_folder("a", "/game/pack.bin"), "/game/pack.bin");
  EXPECT_EQ(pack_for_folder("a", ""), "");
}

}  // namespace
