// The lights in the running game: each frame animates them unless the pause menu is open,
// and the state dump shows the light configuration and all sixteen slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lighting/light_state.h"
#include "support/level_builder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

// A level with a pulsing light in slot 1 and a flickering one in slot 2; its light
// configuration differs from the defaults in every field.
void write_lit_level() {
  LevelBuilder level;
  level.light_config = {1, 77, 0, 500, 200, 30, 1, 0};
  level.light(100, 200, 300, 200, LIGHT_PULSING, LIGHT_ON | LIGHT_SHADOWS, 0x123456);
  level.light(400, 500, 256, 100, LIGHT_DYNAMIC, LIGHT_ON | LIGHT_FLICKER, 0xABCDEF);
  std::filesystem::create_directories("assets");
  write_file("assets/lit.dat", level.bytes());
}

// Pulse of intensity 200 in slot 1: 162 at clock 5, 174 at clock 10. Flicker of slot 2
// around 100: -1 at clock 5, +5 at clock 10.
TEST(LightFrame, EveryFrameAnimatesTheLightsAndTheDumpShowsThem) {
  TempDir dir;
  write_lit_level();
  const CommandRun run = run_murov("lit.dat --headless --frames 10 --dump-state s.json");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  const std::string lights = json_value(read_file("s.json"), "lights");
  EXPECT_EQ(json_number(lights, "light_mode"), 1);
  EXPECT_EQ(json_number(lights, "ambient_level"), 77);
  EXPECT_EQ(json_number(lights, "flashlight_on"), 0);
  EXPECT_EQ(json_number(lights, "flashlight_range"), 500);
  EXPECT_EQ(json_number(lights, "flashlight_intensity"), 200);
  EXPECT_EQ(json_number(lights, "flashlight_cone"), 30);
  EXPECT_EQ(json_number(lights, "light_clock"), 10);

  const std::string slots = json_value(lights, "light_slots");
  ASSERT_EQ(json_count(slots), 16u) << lights;
  EXPECT_EQ(json_item(slots, 0),
            "{\"x\": 0, \"y\": 0, \"radius\": 0, \"intensity\": 0, \"current_intensity\": 0, "
            "\"type\": 0, \"flags\": 0, \"color\": 0, \"decay\": 0}");
  EXPECT_EQ(json_item(slots, 1),
            "{\"x\": 100, \"y\": 200, \"radius\": 300, \"intensity\": 200, "
            "\"current_intensity\": 174, \"type\": 4, \"flags\": 3, \"color\": 1193046, "
            "\"decay\": 0}");
  EXPECT_EQ(json_number(json_item(slots, 2), "current_intensity"), 105);
  EXPECT_EQ(json_number(json_item(slots, 2), "color"), 0xABCDEF);
  EXPECT_EQ(json_number(json_item(slots, 15), "radius"), 0);
}

// Esc in frame 6 opens the pause menu: frames 6..10 draw but leave the lights alone.
TEST(LightFrame, ThePauseMenuStopsTheLightAnimation) {
  TempDir dir;
  write_lit_level();
  write_file("pause.demo", "5: -\nESC\n4: -\n");
  const CommandRun run = run_murov("lit.dat --headless --playdemo pause.demo --dump-state s.json");
  ASSERT_EQ(run.exit_code, 0) << run.all();
  const std::string json = read_file("s.json");
  EXPECT_EQ(json_number(json, "paused"), 1);
  const std::string lights = json_value(json, "lights");
  EXPECT_EQ(json_number(lights, "light_clock"), 5);
  const std::string slots = json_value(lights, "light_slots");
  EXPECT_EQ(json_number(json_item(slots, 1), "current_intensity"), 162);
  EXPECT_EQ(json_number(json_item(slots, 2), "current_intensity"), 99);
}

}  // namespace
