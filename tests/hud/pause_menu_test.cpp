// The pause menu in a running game: Esc opens it, the world stands still under it, and
// its five entries act; the screenshot holds the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/cp1251.h"
#include "support/run_binary.h"
#include "support/screen_pixels.h"
#include "support/temp_dir.h"

namespace {

// One expected number from the dumped state: the JSON field called key has to read back through
// json_number as value. A case lists just the fields its entry affects.
struct Expect {
  const char* key;
  long long value;
};

TEST(PauseMenuRun, EachEntryActsInARunningLevel) {
  TempDir dir;  // no assets: the default level, the player at (160, 160) facing east
  struct Case {
    const char* what;
    // A line lasts one frame unless a count precedes it, and "-" is a frame with no key. ESC and
    // then "10: W" therefore end at frame 11. W moves the player 3 units a frame, so 13 unpaused
    // frames take x from 160 to 199, while a paused frame adds nothing.
    const char* demo;
    int exit_code;
    std::vector<Expect> expect;
    // Compared as the literal stands, without the cp1251 conversion that the screenshot test
    // applies to its texts.
    const char* toast;  // nullptr: not looked at
  };
  // clang-format off
  const Case cases[] = {
      {"walking is held while paused", "ESC\n10: W\n", 0,
       {{"frame", 11}, {"paused", 1}, {"x", 160}}, nullptr},
      {"[1] resumes (and, weapons shown, key 1 takes the knife)", "ESC\n1\n5: W\n", 0,
       {{"paused", 0}, {"current_weapon", 0}, {"x", 175}}, nullptr},
      {"[2] switches the weapons off, the menu stays", "ESC\n2\n", 0,
       {{"paused", 1}, {"weapons_shown", 0}, {"weapons_enabled", 0}, {"current_weapon", -1},
        {"crosshair_on", 0}, {"toast_colour", 0x00FF00}, {"toast_timer", 80 - 1}},
       "РЕЖИМ: БЕЗ ОРУЖИЯ (КВЕСТ)"},
      {"[2] twice switches them on again with the pistol", "ESC\n2\n-\n2\n", 0,
       {{"paused", 1}, {"weapons_shown", 1}, {"weapons_enabled", 1}, {"current_weapon", 1},
        {"crosshair_on", 1}, {"toast_colour", 0xFFFF00}},
       "РЕЖИМ: ОРУЖИЕ ВКЛЮЧЕНО"},
      {"holding 2 acts once", "ESC\n5: 2\n", 0, {{"weapons_shown", 0}}, nullptr},
      {"[3] switches the HUD mode (and key 3 takes the shotgun)", "ESC\n3\n", 0,
       {{"paused", 1}, {"hud_debug", 1}, {"current_weapon", 2}, {"toast_colour", 0x00FFFF}},
       "ИНТЕРФЕЙС: РЕЖИМ ОТЛАДКИ"},
      {"[4] closes the menu; a living player is not restarted", "10: W\nESC\n4\n3: W\n", 0,
       {{"paused", 0}, {"x", 199}, {"health", 100}}, nullptr},
      {"[5] ends the run after its frame", "ESC\n5\n20: W\n", 0,
       {{"frame", 2}, {"running", 0}, {"x", 160}}, nullptr},
      {"the toast counts down while paused", "H\nESC\n10: -\n", 0,
       {{"paused", 1}, {"hud_debug", 1}, {"toast_timer", 60 - 12}}, nullptr},
      {"Esc again closes it", "ESC\n-\nESC\n2: W\n", 0, {{"paused", 0}, {"x", 166}}, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The same two file names serve every case, so a run's state is read back before the next run
    // starts.
    write_file("run.demo", c.demo);
    const CommandRun run = run_murov("--headless --playdemo run.demo --dump-state s.json");
    // A wrong exit code is reported with the program's output but does not leave the loop, so the
    // remaining cases still run.
    EXPECT_EQ(run.exit_code, c.exit_code) << c.what << "\n" << run.all();
    const std::string json = read_file("s.json");
    for (const Expect& e : c.expect) {
      EXPECT_EQ(json_number(json, e.key), e.value) << c.what << ": " << e.key;
    }
    if (c.toast != nullptr) {
      EXPECT_EQ(json_string(json, "toast_text"), c.toast) << c.what;
    }
  }
}

TEST(PauseMenuRun, TheScreenshotHoldsTheMenu) {
  TempDir dir;
  // F12 comes one frame after Esc, when the menu is already open.
  write_file("run.demo", "ESC\nF12\n");
  ASSERT_EQ(run_murov("--headless --playdemo run.demo").exit_code, 0);
  const std::vector<uint32_t> shot = screenshot_pixels();
  ASSERT_EQ(shot.size(), static_cast<size_t>(FB_PIXELS));
  // This is pixel (50, 64), as the index is row * FB_WIDTH + column. The size has to be asserted
  // first, or a short picture would be read past its end.
  EXPECT_EQ(shot[64 * FB_WIDTH + 50], 0x00FFFFu);
  EXPECT_TRUE(text_drawn_at(shot.data(), 112, 72, cp1251("== ПАУЗА =="), 0xFFFF00));
  EXPECT_TRUE(text_drawn_at(shot.data(), 64, 146, cp1251("[5] ВЫХОД В WINDOWS"), 0xFF4444));
}

}  // namespace
