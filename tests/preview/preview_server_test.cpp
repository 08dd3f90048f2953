// The preview server driven the way an editor drives it: the host library creates the
// block and starts the real game binary on it. Set-up failures, refused requests and the
// limits they keep, the camera angle, unused entity records, the texture generation, the
// scene overlay and fade, quitting and the host's death. Frames are compared with the
// game's own render of the same world, loaded through a level file by the game's loader.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/texture_bank.h"
#include "level/level_file.h"
#include "lighting/light_sources.h"
#include "lighting/light_state.h"
#include "math/angle_tables.h"
#include "platform/platform.h"
#include "preview_host/preview_host.h"
#include "render/frame_buffer.h"
#include "render/wall_caster.h"
#include "state/world_state.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/temp_dir.h"

// After the engine's headers, whose key names the system's macros would otherwise replace.
#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

constexpr uint32_t WAIT_MS = 20000;  // generous: the sanitizer build starts slowly
constexpr uint32_t SENTINEL = 0xA5A5A5A5;

using Frame = std::vector<uint32_t>;

// A walled room seen from (160, 160) along +x: a glass pane two cells ahead, walls of
// several textures, a closed door, two sprites and three lights of different kinds over
// a Lightmap that changes from cell to cell.
PreviewScene sample_scene() {
  PreviewScene s;
  auto tile = [&s](int column, int row, uint8_t code) { s.tiles[row * 32 + column] = code; };
  for (int i = 0; i < 32; ++i) {
    tile(i, 0, 1);
    tile(i, 31, 2);
    tile(0, i, 3);
    tile(31, i, 4);
  }
  for (int row = 1; row < 6; ++row) tile(9, row, 7);
  tile(4, 2, 8);  // glass
  tile(9, 3, 5);  // closed door
  tile(6, 4, 9);
  s.entity_count = 2;
  s.entities[0] = {400, 176, 10, 0x10000, 0, 0};
  s.entities[1] = {460, 120, 11, 0x8000, 0, 0};
  s.light_count = 3;
  s.lights[0] = {300, 160, 300, 200, 200, 1, 1 | 2 | 4, 0xFFEECC, 0, 0};  // dynamic, flickering
  s.lights[1] = {500, 250, 400, 180, 180, 4, 1 | 2, 0x66AAFF, 0, 0};      // pulsing
  s.lights[2] = {200, 100, 200, 150, 150, 0, 1, 0xFF0000, 0, 0};          // static
  for (uint32_t cell = 0; cell < PREVIEW_LIGHTMAP_CELLS; ++cell) {
    s.lightmap[cell] = ((cell * 37) & 0xFF) << 16 | ((cell * 11) & 0xFF) << 8 | 0x40;
  }
  s.light_frame = 37;
  return s;
}

// The frame a game shows of the same world: a level file with these tiles, colours,
// entities and lights, loaded by the game's loader, the camera put in place, the light
// animation stepped to light_frame, and render_view.
Frame game_frame(const PreviewScene& s, const uint32_t* texels = nullptr) {
  LevelBuilder level;
  level.spawn_x = static_cast<uint16_t>(s.camera_x >> 6);
  level.spawn_y = static_cast<uint16_t>(s.camera_y >> 6);
  level.ceiling_color = s.ceiling_color;
  level.floor_color = s.floor_color;
  std::memcpy(level.tiles, s.tiles, sizeof level.tiles);
  for (uint32_t i = 0; i < s.entity_count; ++i) {
    const PreviewEntityRecord& e = s.entities[i];
    level.entity(e.x, e.y, e.texture, e.scale, e.behaviour, e.distance2);
  }
  level.light_config = {s.light_mode,
                        s.ambient_level,
                        s.flashlight_on,
                        s.flashlight_range,
                        s.flashlight_intensity,
                        s.flashlight_cone,
                        1,
                        0};
  for (uint32_t i = 0; i < s.light_count; ++i) {
    LightSource light;
    std::memcpy(&light, &s.lights[i], sizeof light);
    level.lights.push_back(light);
  }
  level.lightmap.assign(s.lightmap.begin(), s.lightmap.end());

  TempDir dir;
  write_file(dir.path() + "/level.dat", level.bytes());
  reset_engine_for_test();
  build_angle_tables();
  build_textures();
  EXPECT_EQ(load_level((dir.path() + "/level.dat").c_str(), -1, 0, 0), 1);
  if (texels != nullptr) {
    std::memcpy(texture_bank.slots, texels, PREVIEW_TEXEL_BYTES);
    texture_bank_changed();
  }
  EXPECT_LT(s.camera_angle, 512u);
  player.x = static_cast<int32_t>(s.camera_x);
  player.y = static_cast<int32_t>(s.camera_y);
  player.angle = static_cast<int32_t>(s.camera_angle);
  lights.light_clock = s.light_frame - 1;
  animate_lights();
  render_view();
  return Frame(frame_buffer, frame_buffer + FB_PIXELS);
}

std::vector<uint32_t> bank_of(uint32_t colour) {
  return std::vector<uint32_t>(PREVIEW_TEXTURE_SLOTS * PREVIEW_SLOT_TEXELS, colour);
}

uint32_t halve(uint32_t c) { return (c & 0xFEFEFE) >> 1; }

// A block with a server on it, closed (quit or killed) at the end of the scope.
struct Server {
  PreviewHost host;
  explicit Server(const std::function<void(PreviewHost&)>& before_start = {}) {
    EXPECT_TRUE(preview_host_create(host, nullptr));
    if (before_start) before_start(host);
    EXPECT_TRUE(preview_host_start(host, MUROV_BINARY));
  }
  ~Server() { preview_host_close(host); }

  // The frame for scene, or an empty frame (with a test failure) when none came.
  Frame render(const PreviewScene& scene) {
    EXPECT_TRUE(preview_host_write_scene(host, scene));
    if (!preview_host_render(host, WAIT_MS)) {
      ADD_FAILURE() << "no frame: error " << host.error << ", exit code " << host.exit_code;
      return {};
    }
    const uint32_t* f = preview_host_frame(host);
    return Frame(f, f + PREVIEW_FRAME_PIXELS);
  }

  uint32_t status() const { return platform_atomic_load(host.block + PREVIEW_AT_STATUS); }
};

// Starts the server with exactly this option and returns its exit code.
int32_t exit_code_for(const std::string& option) {
  const char* args[] = {MUROV_BINARY, option.c_str(), nullptr};
  const int32_t server = platform_process_start(MUROV_BINARY, args);
  EXPECT_NE(server, PLATFORM_NO_HANDLE);
  int32_t code = -1;
  EXPECT_TRUE(platform_process_wait(server, WAIT_MS, &code)) << option;
  platform_process_close(server);
  return code;
}

std::string unique_name(const char* what) {
  return std::string("murov-test-") + what + "-" + std::to_string(platform_process_id());
}

TEST(PreviewSetUp, BlocksThatCannotBeOpenedEndWithCode2) {
  // An object short of the block, with a header that is right otherwise, and the same
  // header at the full size, which is served: only the size differs.
  // The blocks stay open while the servers look for them: on Windows a name goes with
  // the last handle.
  auto make_block = [](const std::string& name, uint32_t size) {
    const int32_t mapping = platform_shared_create(name.c_str(), size);
    EXPECT_NE(mapping, PLATFORM_NO_HANDLE);
    uint8_t* view = platform_shared_map(mapping, size);
    std::memcpy(view, PREVIEW_MAGIC, 4);
    preview_put_u32(view, PREVIEW_AT_VERSION, PREVIEW_VERSION);
    preview_put_u32(view, PREVIEW_AT_HOST_PID, platform_process_id());
    preview_put_u32(view, PREVIEW_AT_STATUS, PREVIEW_STATUS_QUIT);  // leave at once if served
    platform_shared_unmap(view, size);
    return mapping;
  };
  const std::string short_name = unique_name("short");
  const std::string full_name = unique_name("full");
  // Windows keeps a mapping's size in whole pages and maps any view that fits in them, so
  // there the block is a page short; a POSIX host checks the size to the byte.
#if defined(_WIN32)
  const uint32_t short_size = PREVIEW_BLOCK_SIZE - 4096;
#else
  const uint32_t short_size = PREVIEW_BLOCK_SIZE - 1;
#endif
  const int32_t short_block = make_block(short_name, short_size);
  const int32_t full_block = make_block(full_name, PREVIEW_BLOCK_SIZE);
  // More than the block: the rest is not used.
  const std::string long_name = unique_name("long");
  const int32_t long_block = make_block(long_name, PREVIEW_BLOCK_SIZE + 4096);

  struct Case {
    std::string option;
    int32_t code;
  };
  const Case cases[] = {
      {"--preview:" + unique_name("missing"), 2},
      {"--preview:", 2},
      {"--preview:murov-test/with-slash", 2},
      {"--preview:" + short_name, 2},
      {"--preview:" + full_name, 0},
      {"--preview:" + long_name, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(exit_code_for(c.option), c.code) << c.option;
  platform_shared_close(short_block);
  platform_shared_close(full_block);
  platform_shared_close(long_block);
  platform_shared_remove(short_name.c_str());
  platform_shared_remove(full_name.c_str());
  platform_shared_remove(long_name.c_str());
}

TEST(PreviewSetUp, AWrongHeaderOrHostEndsWithCode2) {
  struct Case {
    const char* what;
    std::function<void(PreviewHost&)> spoil;
  };
  const Case cases[] = {
      {"magic", [](PreviewHost& h) { h.block[PREVIEW_AT_MAGIC + 3] = 'X'; }},
      {"version 1", [](PreviewHost& h) { preview_put_u32(h.block, PREVIEW_AT_VERSION, 1); }},
      {"version 3", [](PreviewHost& h) { preview_put_u32(h.block, PREVIEW_AT_VERSION, 3); }},
      {"host pid 0", [](PreviewHost& h) { preview_put_u32(h.block, PREVIEW_AT_HOST_PID, 0); }},
      // Above the largest process id Linux hands out.
      {"host pid of no process",
       [](PreviewHost& h) { preview_put_u32(h.block, PREVIEW_AT_HOST_PID, 0x7FFFFFFF); }},
  };
  for (const Case& c : cases) {
    Server server(c.spoil);
    // A request is waiting, so a server that got past set-up would answer it.
    EXPECT_TRUE(preview_host_write_scene(server.host, sample_scene()));
    platform_atomic_exchange(server.host.block + PREVIEW_AT_STATUS, PREVIEW_STATUS_REQUEST);
    ASSERT_TRUE(preview_host_wait_exit(server.host, WAIT_MS)) << c.what;
    EXPECT_EQ(server.host.exit_code, 2) << c.what;
    EXPECT_EQ(server.status(), PREVIEW_STATUS_REQUEST) << c.what;
  }
}

TEST(PreviewRequest, ValuesOutOfRangeEndWithCode2AndNoFrame) {
  struct Case {
    const char* what;
    std::function<void(PreviewScene&)> edit;
    bool served;
  };
  auto valid_entity = [](PreviewScene& s, uint32_t i) {
    s.entities[i] = {static_cast<int32_t>(96 + 40 * i), 300, 12, 0x10000, 7, 9};
  };
  auto valid_light = [](PreviewScene& s, uint32_t i) {
    s.lights[i] = {static_cast<int32_t>(100 + 100 * i), 900, 2048, 255, 255, 4, 7, 0xFFFFFF, 0, 0};
  };
  const Case cases[] = {
      {"camera_x 2047", [](PreviewScene& s) { s.camera_x = 2047; }, true},
      {"camera_x 2048", [](PreviewScene& s) { s.camera_x = 2048; }, false},
      {"camera_y 2048", [](PreviewScene& s) { s.camera_y = 2048; }, false},
      {"entity_count 32",
       [&](PreviewScene& s) {
         s.entity_count = 32;
         for (uint32_t i = 0; i < 32; ++i) valid_entity(s, i);
       },
       true},
      {"entity_count 33", [](PreviewScene& s) { s.entity_count = 33; }, false},
      {"tile code 15", [](PreviewScene& s) { s.tiles[1023] = 15; }, true},
      {"tile code 16", [](PreviewScene& s) { s.tiles[1023] = 16; }, false},
      {"entity texture 15", [](PreviewScene& s) { s.entities[1].texture = 15; }, true},
      {"entity texture 16", [](PreviewScene& s) { s.entities[1].texture = 16; }, false},
      {"entity x -1", [](PreviewScene& s) { s.entities[0].x = -1; }, false},
      {"entity y 2048", [](PreviewScene& s) { s.entities[1].y = 2048; }, false},
      {"entity scale 16.0", [](PreviewScene& s) { s.entities[0].scale = 0x100000; }, true},
      {"entity scale above 16.0", [](PreviewScene& s) { s.entities[0].scale = 0x100001; }, false},
      {"entity scale negative", [](PreviewScene& s) { s.entities[0].scale = -0x10000; }, false},
      {"light_count 13",
       [&](PreviewScene& s) {
         s.light_count = 13;
         for (uint32_t i = 0; i < 13; ++i) valid_light(s, i);
       },
       true},
      {"light_count 14", [](PreviewScene& s) { s.light_count = 14; }, false},
      {"light_mode 3", [](PreviewScene& s) { s.light_mode = 3; }, false},
      {"flashlight_cone 0", [](PreviewScene& s) { s.flashlight_cone = 0; }, false},
      {"flashlight_range 2049", [](PreviewScene& s) { s.flashlight_range = 2049; }, false},
      {"light of type 2", [](PreviewScene& s) { s.lights[2].type = 2; }, false},
      {"unused light of type 2", [](PreviewScene& s) { s.lights[3].type = 2; }, true},
      {"lightmap 0xFFFFFF", [](PreviewScene& s) { s.lightmap[1023] = 0xFFFFFF; }, true},
      {"lightmap 0x1000000", [](PreviewScene& s) { s.lightmap[1023] = 0x1000000; }, false},
      {"fade 16 with the overlay",
       [](PreviewScene& s) {
         s.scene_overlay = 1;
         s.scene_fade = 16;
       },
       true},
      {"fade 17 with the overlay",
       [](PreviewScene& s) {
         s.scene_overlay = 1;
         s.scene_fade = 17;
       },
       false},
      {"fade 200 without the overlay", [](PreviewScene& s) { s.scene_fade = 200; }, true},
  };
  for (const Case& c : cases) {
    Server server;
    PreviewScene scene = sample_scene();
    c.edit(scene);
    ASSERT_TRUE(preview_host_write_scene(server.host, scene));
    uint32_t* frame = reinterpret_cast<uint32_t*>(server.host.block + PREVIEW_AT_FRAME);
    for (uint32_t i = 0; i < PREVIEW_FRAME_PIXELS; ++i) frame[i] = SENTINEL;
    const int rendered = preview_host_render(server.host, WAIT_MS);
    EXPECT_EQ(rendered, c.served ? 1 : 0) << c.what;
    if (c.served) {
      EXPECT_NE(frame[160 * 320 + 160], SENTINEL) << c.what;
      continue;
    }
    EXPECT_EQ(server.host.error, PREVIEW_HOST_SERVER_ENDED) << c.what;
    EXPECT_EQ(server.host.exit_code, 2) << c.what;
    EXPECT_EQ(server.status(), PREVIEW_STATUS_REQUEST) << c.what;
    size_t touched = 0;
    for (uint32_t i = 0; i < PREVIEW_FRAME_PIXELS; ++i) touched += frame[i] != SENTINEL;
    EXPECT_EQ(touched, 0u) << c.what;
  }
}

TEST(PreviewRequest, CameraAngleUsesItsLowNineBits) {
  Server server;
  PreviewScene scene = sample_scene();
  scene.camera_angle = 1;
  const Frame one = server.render(scene);
  scene.camera_angle = 513;
  const Frame wrapped = server.render(scene);
  scene.camera_angle = 0;
  const Frame zero = server.render(scene);
  EXPECT_EQ(wrapped, one);
  EXPECT_NE(zero, one);
  scene.camera_angle = 1;
  EXPECT_EQ(one, game_frame(scene));
}

TEST(PreviewRequest, EntityRecordsBeyondTheCountAreIgnored) {
  Server server;
  PreviewScene scene = sample_scene();
  PreviewScene garbage = scene;
  garbage.entity_count = 1;
  garbage.entities[1] = {5000, -3, 99, -5, 0xFFFFFFFF, 0xFFFFFFFF};
  for (uint32_t i = 2; i < PREVIEW_ENTITY_RECORDS; ++i) garbage.entities[i] = garbage.entities[1];
  PreviewScene clean = scene;
  clean.entity_count = 1;
  const Frame one_sprite = server.render(garbage);
  EXPECT_EQ(one_sprite, game_frame(clean));
  EXPECT_NE(one_sprite, server.render(scene));  // the second sprite shows when counted

  garbage.entity_count = 0;
  garbage.entities[0] = garbage.entities[1];
  clean.entity_count = 0;
  EXPECT_EQ(server.render(garbage), game_frame(clean));
}

TEST(PreviewRequest, TexturesChangeOnlyWithTheGeneration) {
  Server server;
  const PreviewScene scene = sample_scene();
  // The block's texels are all 0 and the generation is the start value: the server keeps
  // its procedural textures.
  const Frame procedural = server.render(scene);
  EXPECT_EQ(procedural, game_frame(scene));

  const std::vector<uint32_t> red = bank_of(0xFF0000);
  const std::vector<uint32_t> blue = bank_of(0x0000FF);
  ASSERT_TRUE(preview_host_write_textures(server.host, red.data()));
  const Frame red_frame = server.render(scene);
  EXPECT_EQ(red_frame, game_frame(scene, red.data()));
  EXPECT_NE(red_frame, procedural);

  // New texels under the same generation are not taken.
  std::memcpy(server.host.block + PREVIEW_AT_TEXELS, blue.data(), PREVIEW_TEXEL_BYTES);
  EXPECT_EQ(server.render(scene), red_frame);

  ASSERT_TRUE(preview_host_write_textures(server.host, blue.data()));
  EXPECT_EQ(server.render(scene), game_frame(scene, blue.data()));
}

TEST(PreviewRequest, SceneOverlaySubtitleAndFade) {
  Server server;
  PreviewScene scene = sample_scene();
  const Frame plain = server.render(scene);
  ASSERT_EQ(plain.size(), PREVIEW_FRAME_PIXELS);
  auto at = [](const Frame& f, int x, int y) { return f[y * 320 + x]; };
  auto in_box = [](int x, int y, int x0, int y0, int x1, int y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
  };

  // Bars of 52 black rows with the grey hint "[Tab] Skip" (ten glyphs at (232, 10), their
  // shadows one pixel right and down); no subtitle backdrop.
  scene.scene_overlay = 1;
  const Frame bars = server.render(scene);
  ASSERT_EQ(bars.size(), PREVIEW_FRAME_PIXELS);
  int grey = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint32_t p = at(bars, x, y);
      if (y >= 52 && y < 188) {
        EXPECT_EQ(p, at(plain, x, y)) << x << "," << y;
      } else if (in_box(x, y, 232, 10, 313, 19)) {
        EXPECT_TRUE(p == 0 || p == 0x808080) << x << "," << y;
        grey += p == 0x808080;
      } else {
        EXPECT_EQ(p, 0u) << x << "," << y;
      }
    }
  }
  EXPECT_GT(grey, 20);

  // A two-letter subtitle: rows 158..187 at half brightness, the white letters centred at
  // x 152..167 on row 160 and down.
  std::strcpy(scene.subtitle, "AB");
  const Frame subtitled = server.render(scene);
  ASSERT_EQ(subtitled.size(), PREVIEW_FRAME_PIXELS);
  int white = 0;
  for (int y = 52; y < 188; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint32_t p = at(subtitled, x, y);
      if (y < 158) {
        EXPECT_EQ(p, at(plain, x, y)) << x << "," << y;
      } else if (in_box(x, y, 152, 160, 169, 169)) {
        EXPECT_TRUE(p == halve(at(plain, x, y)) || p == 0xFFFFFF || p == 0) << x << "," << y;
        white += p == 0xFFFFFF;
      } else {
        EXPECT_EQ(p, halve(at(plain, x, y))) << x << "," << y;
      }
    }
  }
  EXPECT_GT(white, 10);

  // A subtitle that fills all 96 bytes without a NUL is cut to 95 characters.
  std::memset(scene.subtitle, 'A', sizeof scene.subtitle);
  const Frame full = server.render(scene);
  std::memset(scene.subtitle, 0, sizeof scene.subtitle);
  std::memset(scene.subtitle, 'A', 95);
  EXPECT_EQ(full, server.render(scene));

  // Fade 8 halves each channel of the overlaid frame, 16 is black; without the overlay
  // the fade word is not read at all.
  scene.subtitle[0] = 0;
  scene.scene_fade = 8;
  const Frame half = server.render(scene);
  ASSERT_EQ(half.size(), PREVIEW_FRAME_PIXELS);
  for (size_t i = 0; i < half.size(); ++i) {
    const uint32_t c = bars[i];
    const uint32_t expected = ((((c >> 16) & 0xFF) * 8) >> 4) << 16 |
                              ((((c >> 8) & 0xFF) * 8) >> 4) << 8 | (((c & 0xFF) * 8) >> 4);
    ASSERT_EQ(half[i], expected) << i;
  }
  scene.scene_fade = 16;
  EXPECT_EQ(server.render(scene), Frame(PREVIEW_FRAME_PIXELS, 0));
  scene.scene_overlay = 0;
  scene.scene_fade = 200;
  EXPECT_EQ(server.render(scene), plain);
}

// A stand-in host: a process of its own, known by its id, that runs until it is killed.
// On Windows it is a preview server idling on a block of this test's.
struct StandIn {
#if defined(_WIN32)
  PreviewHost idle;
  PROCESS_INFORMATION process = {};
  StandIn() {
    EXPECT_TRUE(preview_host_create(idle, nullptr));
    std::string line = std::string("murov --preview:") + idle.name;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    EXPECT_TRUE(CreateProcessA(MUROV_BINARY, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    CloseHandle(process.hThread);
  }
  uint32_t pid() const { return process.dwProcessId; }
  void kill() { TerminateProcess(process.hProcess, 1); }
  ~StandIn() {
    kill();
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    preview_host_close(idle);
  }
#else
  pid_t child = fork();
  StandIn() {
    if (child == 0) {
      pause();
      _exit(0);
    }
    EXPECT_GT(child, 0);
  }
  uint32_t pid() const { return static_cast<uint32_t>(child); }
  void kill() { ::kill(child, SIGKILL); }
  ~StandIn() {
    kill();
    waitpid(child, nullptr, 0);
  }
#endif
};

// A quit or the host's end gives 0, a block cut short 2, and a killing signal 128 plus it.
TEST(PreviewLifetime, QuitAndTheHostsEndGiveCode0ACutBlockCode2) {
  struct Case {
    const char* what;
    bool host_is_stand_in;
    std::function<void(Server&, StandIn*)> act;
    int32_t code = 0;
  };
  // clang-format off
  const Case cases[] = {
      {"quit before any request", false, [](Server& s, StandIn*) {
         platform_atomic_exchange(s.host.block + PREVIEW_AT_STATUS, PREVIEW_STATUS_QUIT);
       }},
      {"quit after a frame", false, [](Server& s, StandIn*) {
         s.render(sample_scene());
         platform_atomic_exchange(s.host.block + PREVIEW_AT_STATUS, PREVIEW_STATUS_QUIT);
       }},
      {"other status values are idle", false, [](Server& s, StandIn*) {
         s.render(sample_scene());
         for (uint32_t idle : {0u, 4u, 0xFFFFFFFFu}) {
           platform_atomic_exchange(s.host.block + PREVIEW_AT_STATUS, idle);
           platform_wait_ms(20);
           EXPECT_EQ(s.status(), idle);
           EXPECT_FALSE(preview_host_wait_exit(s.host, 0));
         }
         platform_atomic_exchange(s.host.block + PREVIEW_AT_STATUS, PREVIEW_STATUS_QUIT);
       }},
      {"host ends while idle", true, [](Server&, StandIn* stand_in) { stand_in->kill(); }},
      {"host ends after a frame", true, [](Server& s, StandIn* stand_in) {
         s.render(sample_scene());
         stand_in->kill();
       }},
      // The server may draw the frame or see the host gone first; either way it ends well.
      {"host ends with a request pending", true, [](Server& s, StandIn* stand_in) {
         s.render(sample_scene());
         EXPECT_TRUE(preview_host_write_scene(s.host, sample_scene()));
         platform_atomic_exchange(s.host.block + PREVIEW_AT_STATUS, PREVIEW_STATUS_REQUEST);
         stand_in->kill();
       }},
      // Killed from outside, the server reports 128 plus the signal (9), as a shell would.
      {"server killed", false, [](Server& s, StandIn*) {
         s.render(sample_scene());
         platform_process_kill(s.host.server);
       }, 128 + 9},
#if !defined(_WIN32)
      // A host that cuts the block short under the server (a Windows section cannot
      // shrink): the next request touches memory the server's view no longer has, which
      // ends it with code 2, not a crash.
      {"host cuts the block short", false, [](Server& s, StandIn*) {
         s.render(sample_scene());
         const int fd = shm_open(("/" + std::string(s.host.name)).c_str(), O_RDWR, 0);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(ftruncate(fd, 4096), 0);
         close(fd);
         platform_atomic_exchange(s.host.block + PREVIEW_AT_STATUS, PREVIEW_STATUS_REQUEST);
       }, 2},
#endif
  };
  // clang-format on
  for (const Case& c : cases) {
    std::unique_ptr<StandIn> stand_in;
    if (c.host_is_stand_in) stand_in = std::make_unique<StandIn>();
    Server server([&](PreviewHost& h) {
      if (stand_in) preview_put_u32(h.block, PREVIEW_AT_HOST_PID, stand_in->pid());
    });
    c.act(server, stand_in.get());
    ASSERT_TRUE(preview_host_wait_exit(server.host, WAIT_MS)) << c.what;
    EXPECT_EQ(server.host.exit_code, c.code) << c.what;
  }
}

TEST(PreviewRequest, FramesEqualTheGamesRenderInEachLightMode) {
  Server server;
  PreviewScene scene = sample_scene();
  std::vector<Frame> frames;
  for (uint32_t mode : {0u, 1u, 2u}) {
    scene.light_mode = mode;
    frames.push_back(server.render(scene));
    EXPECT_EQ(frames.back(), game_frame(scene)) << "light mode " << mode;
  }
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[1], frames[2]);
  // The host picks the light animation's frame: half a pulse later the lights differ.
  scene.light_frame = 37 + 64;
  const Frame later = server.render(scene);
  EXPECT_EQ(later, game_frame(scene));
  EXPECT_NE(later, frames[2]);
  // The flashlight words reach the dynamic mode.
  scene.flashlight_on = 0;
  const Frame dark = server.render(scene);
  EXPECT_EQ(dark, game_frame(scene));
  EXPECT_NE(dark, later);
}

TEST(PreviewHostLibrary, WaitsEndInTimeAndARaisedRequestKeepsTheBlockBusy) {
  PreviewHost host;
  ASSERT_TRUE(preview_host_create(host, nullptr));
  // No server: the request is raised and nobody answers.
  const uint64_t start = platform_real_time_us();
  EXPECT_FALSE(preview_host_render(host, 50));
  const uint64_t waited_ms = (platform_real_time_us() - start) / 1000;
  EXPECT_EQ(host.error, PREVIEW_HOST_TIMEOUT);
  EXPECT_GE(waited_ms, 50u);
  EXPECT_LT(waited_ms, 2000u);
  EXPECT_FALSE(preview_host_write_scene(host, PreviewScene{}));
  EXPECT_EQ(host.error, PREVIEW_HOST_BUSY);
  EXPECT_FALSE(preview_host_write_textures(host, bank_of(0).data()));
  EXPECT_EQ(host.error, PREVIEW_HOST_BUSY);

  EXPECT_FALSE(preview_host_start(host, "/nonexistent/murov"));
  EXPECT_EQ(host.error, PREVIEW_HOST_START_FAILED);

  // The name is taken while the block exists, and free again once it is closed; closing
  // the host that failed to take it leaves the other's block alone.
  const std::string name = host.name;
  PreviewHost second;
  EXPECT_FALSE(preview_host_create(second, name.c_str()));
  EXPECT_EQ(second.error, PREVIEW_HOST_CREATE_FAILED);
  preview_host_close(second);
  const int32_t still_there = platform_shared_open(name.c_str(), PREVIEW_BLOCK_SIZE);
  EXPECT_NE(still_there, PLATFORM_NO_HANDLE);
  platform_shared_close(still_there);
  preview_host_close(host);
  EXPECT_TRUE(preview_host_create(second, name.c_str()));
  preview_host_close(second);
}

}  // namespace
