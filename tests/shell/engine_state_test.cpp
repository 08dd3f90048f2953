// The one reset: after a busy run (a scene with a sound and a fade into a second level,
// enemies, pickups, a barrel, a switch, lights, walking, shooting, the toggles, a toast, a
// screenshot, the preview's state touched), reset_engine_state leaves every state block
// byte for byte as a fresh process holds it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "level/entity_kinds.h"
#include "preview/preview_request.h"
#include "shell/engine_state.h"
#include "shell/key_source.h"
#include "shell/main_loop.h"
#include "shell/pad_keys.h"
#include "support/engine_reset.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

// name -> bytes, from engine_state_fresh's file.
std::map<std::string, std::string> read_fresh_blocks(const std::string& bytes) {
  std::map<std::string, std::string> blocks;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t nul = bytes.find('\0', at);
    if (nul == std::string::npos || nul + 5 > bytes.size()) break;
    const std::string name = bytes.substr(at, nul - at);
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) {
      size |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[nul + 1 + i])) << (8 * i);
    }
    blocks[name] = bytes.substr(nul + 5, size);
    at = nul + 5 + size;
  }
  return blocks;
}

// The first differing byte of a block, for the failure message.
std::string first_difference(const std::string& fresh, const StateBlock& b) {
  const auto* now = static_cast<const char*>(b.data);
  for (uint32_t i = 0; i < b.size; ++i) {
    if (now[i] != fresh[i]) {
      return "byte " + std::to_string(i) + " is " + std::to_string(static_cast<uint8_t>(now[i]));
    }
  }
  return "";
}

// Two small levels in assets/: the first one's scene plays a sound, shows a subtitle,
// moves the camera, fades out and enters its portal into the second, where an enemy, a
// medkit, ammunition, a barrel and a switch stand near the arrival cell, with a door, glass
// and a shadowed light.
void write_busy_levels() {
  LevelBuilder first;
  LevelBuilder second;
  for (LevelBuilder* b : {&first, &second}) {
    for (int i = 0; i < 32; ++i) b->tile(i, 0, 1).tile(i, 31, 1).tile(0, i, 1).tile(31, i, 1);
  }
  first.tile(6, 2, TILE_PORTAL).portal(6, 2, "second.dat", 10, 10, 0, 1);
  first.text("hum.wav").text("\xCF\xF0\xE8\xE2\xE5\xF2");
  first.event(0, SCENE_PLAY_SOUND, 0, 0, 0, 1)
      .event(0, SCENE_SHOW_SUBTITLE, 1, 30)
      .event(0, SCENE_MOVE_CAMERA, 200, 160, 20)
      .event(20, SCENE_SET_FADE, 16, 10)
      .event(30, SCENE_ENTER_PORTAL, 0)
      .event(30, SCENE_END);
  first.light_config.light_mode = LIGHT_MODE_DYNAMIC;
  first.light(300, 300, 200, 200, LIGHT_PULSING, LIGHT_ON | LIGHT_FLICKER, 0xFF8040);
  second.tile(14, 8, TILE_DOOR_CLOSED).tile(8, 14, TILE_GLASS);
  second.entity(800, 656, TEXTURE_SLOT_ENEMY)
      .entity(720, 660, TEXTURE_SLOT_MEDKIT)
      .entity(660, 720, TEXTURE_SLOT_AMMO_PACK)
      .entity(900, 700, TEXTURE_SLOT_BARREL)
      .entity(600, 600, 12, 0x10000, KIND_SWITCH);
  second.light(700, 700, 300, 180, LIGHT_DYNAMIC, LIGHT_ON | LIGHT_SHADOWS);
  std::filesystem::create_directories("assets/sounds");
  write_file("assets/first.dat", first.bytes());
  write_file("assets/second.dat", second.bytes());
  write_file("assets/sounds/hum.wav", wave_file(8, 1, 8000, sample_bytes(8000)));
  // The same files are an episode too, which the busy run plays.
  write_file("assets/episode.ini", "name=Busy\nauthor=Tests\nversion=1\nstart=first.dat\n");
}

TEST(EngineState, AResetAfterABusyRunEqualsAFreshProcessByteForByte) {
  TempDir dir;
  write_busy_levels();
  const CommandRun run = run_binary(MUROV_STATE_FRESH_BINARY, "fresh.bin");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  const auto fresh = read_fresh_blocks(read_file("fresh.bin"));
  uint32_t count = 0;
  const StateBlock* blocks = engine_state_blocks(&count);
  ASSERT_EQ(fresh.size(), count);
  // The blocks that differ from the fresh process, each with its first differing byte.
  auto differing = [&] {
    std::string names;
    for (uint32_t i = 0; i < count; ++i) {
      const StateBlock& b = blocks[i];
      const auto it = fresh.find(b.name);
      if (it == fresh.end() || it->second.size() != b.size) return std::string("bad ") + b.name;
      if (std::memcmp(it->second.data(), b.data, b.size) != 0) {
        names += (names.empty() ? "" : " ") + std::string(b.name) + " (" +
                 first_difference(it->second, b) + ")";
      }
    }
    return names;
  };

  // With fewer flashes, a lower volume and no mouse turning, C starts the scene; in the
  // second level the player walks, turns with the mouse, shoots, takes the items, opens
  // the door, toggles the light mode, the minimap and the debug HUD, takes a screenshot,
  // saves and loads.
  write_file(
      "busy.txt",
      "SET fewer_flashes=1 volume=50\n"
      "C\n80: -\n40: W\n10: E\n20: W LEFT TURN=3\n20: CTRL\n-\n20: SPACE\n10: 3\n10: CTRL\nL\n"
      "-\nM\n-\nF1\n-\nF12\nF5\nF9\n40: S RIGHT\n10: 1\n5: CTRL\n");
  const char* args[] = {"murov",      "--episode", "assets", "action",     "nomouse",
                        "--headless", "--frames",  "600",    "--playdemo", "busy.txt"};
  reset_engine_for_test();
  ASSERT_EQ(process_entry(10, const_cast<char**>(args)), 0);
  ASSERT_GT(shell.frames_run, 250u);
  ASSERT_EQ(world.entity_count, 5);  // the second level
  preview.last_texture_generation = 7;
  preview.request.camera_x = 100;
  // A window's mouse and controllers, which a headless run has not.
  mouse_turning.remainder = 40;
  pad_keys.buttons = 1;
  // The run reached every block, so the comparison below proves the reset of each.
  const std::string dirty = differing();
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_NE(dirty.find(std::string(blocks[i].name) + " ("), std::string::npos)
        << blocks[i].name << " was not changed by the run";
  }

  reset_engine_state();
  EXPECT_EQ(differing(), "");
}

}  // namespace
