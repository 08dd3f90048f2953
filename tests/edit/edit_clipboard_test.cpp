// The editor's copy, cut and paste of cells, its edits of several selected things at once
// and its quick fixes, on the model without a window: what each puts where (positions
// worked out by hand from the level's source), what is refused with the level unchanged,
// and that each is one undo step that undo takes back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "murov_edit/model/edit_session.h"
#include "murov_edit/model/level_source_file.h"
#include "support/temp_dir.h"

namespace {

const std::string LEVEL2 = std::string(MUROV_SOURCE_DIR) + "/content/levels/level2.txt";

std::vector<uint8_t> bytes_of(const EditSession& s) { return encode_level(s.level().level); }

void run_ok(EditSession& s, const std::string& line) {
  std::string out, error;
  ASSERT_TRUE(s.run(line, out, error)) << line << ": " << error;
}

std::string run_error(EditSession& s, const std::string& line) {
  std::string out, error;
  return s.run(line, out, error) ? "" : error;
}

uint8_t tile(const EditSession& s, int c, int r) {
  return s.level().level.tiles[static_cast<size_t>(r * 32 + c)];
}

// Runs line, checks it made exactly one undo step that undo takes back to the bytes and
// source text before it and redo forward again.
void one_undoable_step(EditSession& s, const std::string& line) {
  const std::vector<uint8_t> before = bytes_of(s);
  const std::string before_text = write_level_source(s.level());
  const size_t steps = s.undo_steps().size();
  run_ok(s, line);
  ASSERT_EQ(s.undo_steps().size(), steps + 1) << line;
  EXPECT_EQ(s.undo_steps().back().text.substr(0, line.size()), line);
  const std::vector<uint8_t> after = bytes_of(s);
  const std::string after_text = write_level_source(s.level());
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(bytes_of(s), before) << line;
  EXPECT_EQ(write_level_source(s.level()), before_text) << line;
  ASSERT_TRUE(s.redo());
  EXPECT_EQ(bytes_of(s), after) << line;
  EXPECT_EQ(write_level_source(s.level()), after_text) << line;
}

void open_level2(EditSession& s) {
  std::string error;
  ASSERT_TRUE(s.open(LEVEL2, error)) << error;
}

LevelData level2_data() {
  EditLevel level;
  std::string error;
  EXPECT_TRUE(open_level(LEVEL2, level, error)) << error;
  return level.level;
}

// The lab in the north-west of level2 (columns 5..13, rows 1..12) holds a switch at (12, 2),
// ammunition at (6, 2), an enemy at (10, 9), a lamp at (9, 3) and the wall row 5..10 of
// code 4 in row 5. Copied and pasted with its corner at (15, 19), everything keeps its
// place relative to the corner.
TEST(EditClipboard, APasteKeepsWhatTheCellsHoldWhereItWas) {
  EditSession s;
  open_level2(s);
  run_ok(s, "copy 5 1 13 12");
  const LevelClip& clip = s.clipboard();
  EXPECT_EQ(clip.columns, 9);
  EXPECT_EQ(clip.rows, 12);
  EXPECT_EQ(clip.entities.size(), 4u);
  EXPECT_TRUE(s.undo_steps().empty());  // a copy changes nothing
  const size_t entities = s.level().level.entities.size();
  one_undoable_step(s, "paste 15 19");
  const LevelData& l = s.level().level;
  // The wall of code 4 at (6..11, 5) lands at (16..21, 23), over the lab's floor there;
  // the floor at (12, 6) goes over the wall of code 4 at (22, 24).
  for (int c = 16; c <= 21; ++c) EXPECT_EQ(tile(s, c, 23), 4) << c;
  EXPECT_EQ(tile(s, 15, 23), 0);
  EXPECT_EQ(tile(s, 22, 24), 0);
  ASSERT_EQ(l.entities.size(), entities + 4 - 2);  // the pasted four, less the two it covered
  // The switch at (12, 2) is now at (22, 20): map units 22 * 64 + 32, 20 * 64 + 32.
  bool switch_found = false;
  for (const EntityRecord& e : l.entities) {
    if (e.x == 22 * 64 + 32 && e.y == 20 * 64 + 32 && e.texture == 12) switch_found = true;
  }
  EXPECT_TRUE(switch_found);
  // The lab's Lightmap colour came along.
  const LevelData& source = level2_data();
  EXPECT_EQ(l.lightmap[20 * 32 + 22], source.lightmap[2 * 32 + 12]);
}

// The clip lasts across levels of one session: copied in level2, pasted into a new one.
TEST(EditClipboard, TheClipboardOutlivesTheLevel) {
  EditSession s;
  open_level2(s);
  run_ok(s, "copy 28 28 30 29");  // the portal to the catacombs at (30, 29) and its niche
  run_ok(s, "new");
  one_undoable_step(s, "paste 10 10");
  const LevelData& l = s.level().level;
  ASSERT_EQ(l.portals.size(), 1u);
  EXPECT_EQ(l.portals[0].cell_x, 12);
  EXPECT_EQ(l.portals[0].cell_y, 11);
  EXPECT_EQ(tile(s, 12, 11), 10);  // the portal's tile came with it
  EXPECT_EQ(loader_verdict(s.level()), "");
}

TEST(EditClipboard, ACutEmptiesTheCellsAndRenumbersTheEventsOfLaterPortals) {
  EditSession s;
  open_level2(s);
  // The west portal (0) in its niche: the scene names no portal, so add an event that
  // names portal 1, which becomes 0 when portal 0 goes.
  run_ok(s, "event 420 enter_portal portal 1");
  run_ok(s, "delete event 13");  // the end_scene before it: enter_portal ends the scene
  one_undoable_step(s, "cut 1 14 2 16");
  const LevelData& l = s.level().level;
  ASSERT_EQ(l.portals.size(), 1u);
  EXPECT_EQ(l.portals[0].cell_x, 30);
  EXPECT_EQ(l.events.back().arg1, 0);
  for (int r = 14; r <= 16; ++r) {
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(tile(s, c, r), 0);
      EXPECT_EQ(l.lightmap[static_cast<size_t>(r * 32 + c)], LIGHTMAP_DEFAULT);
    }
  }
  // Pasted back where it was, the level is as before the cut, but for the events' order.
  run_ok(s, "paste 1 14");
  EXPECT_EQ(tile(s, 1, 15), 10);
}

TEST(EditClipboard, APasteOffTheMapOrOnTheOuterWallIsRefused) {
  EditSession s;
  open_level2(s);
  EXPECT_EQ(run_error(s, "paste 3 3"), "nothing to paste: copy or cut cells first");
  run_ok(s, "copy 5 1 13 12");
  const std::vector<uint8_t> before = bytes_of(s);
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"paste 0 5",
       "the 9x12 cells at (0, 5) would reach the outer wall; cells 1..30 take a paste"},
      {"paste 23 5",
       "the 9x12 cells at (23, 5) would reach the outer wall; cells 1..30 take a paste"},
      {"paste 25 25",
       "the 9x12 cells at (25, 25) would reach off the map; cells 1..30 take a paste"},
      {"paste -1 4", "the 9x12 cells at (-1, 4) would reach off the map; cells 1..30 take a paste"},
      {"paste 1", "usage: paste C R (the cell of the paste's top-left corner)"},
      {"copy 5 1 13 40", "usage: copy C0 R0 C1 R1 (columns and rows 0..31)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_error(s, c.line), c.error) << c.line;
    EXPECT_EQ(bytes_of(s), before) << c.line;
  }
  EXPECT_TRUE(s.undo_steps().empty());
  // 32 entities at most: a row of eight pasted three times fills the table.
  run_ok(s, "new");
  for (int c = 2; c <= 9; ++c) run_ok(s, "entity cell " + std::to_string(c) + " 2 texture 13");
  run_ok(s, "copy 2 2 9 2");
  for (const char* at : {"paste 2 4", "paste 2 6", "paste 2 8"}) run_ok(s, at);
  const std::vector<uint8_t> full = bytes_of(s);
  EXPECT_EQ(run_error(s, "paste 2 10"), "the paste would make 40 entities (at most 32)");
  EXPECT_EQ(bytes_of(s), full);
}

TEST(EditSelection, SeveralThingsMoveDeleteAndChangeAsOneStep) {
  EditSession s;
  open_level2(s);
  // The box of the lab north-west: the switch (0), the ammunition (1), the enemy (2), the
  // lamp (3) and its light (0).
  run_ok(s, "select rect 5 1 13 12");
  ASSERT_EQ(s.selection().size(), 5u);
  const EntityRecord enemy = s.level().level.entities[2];
  const LightSource lamp = s.level().level.lights[0];
  one_undoable_step(s, "move_selected 64 -32");
  EXPECT_EQ(s.level().level.entities[2].x, enemy.x + 64);
  EXPECT_EQ(s.level().level.entities[2].y, enemy.y - 32);
  EXPECT_EQ(s.level().level.lights[0].x, lamp.x + 64);
  // A field only entities have is set on them and passes the light by.
  one_undoable_step(s, "set_selected health 77");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((s.level().level.entities[static_cast<size_t>(i)].behaviour >> 8) & 0xFF, 77u) << i;
  }
  EXPECT_NE((s.level().level.entities[4].behaviour >> 8) & 0xFF, 77u);
  // A portal moves with its tile; the old cell is floor again.
  run_ok(s, "select portal 1");
  one_undoable_step(s, "move_selected -64 0");
  EXPECT_EQ(tile(s, 29, 29), 10);
  EXPECT_EQ(tile(s, 30, 29), 0);
  EXPECT_EQ(loader_verdict(s.level()), "");
  // Deleting several: the highest index first, so each takes the thing it named.
  run_ok(s, "select entity 1 entity 3 light 0");
  const size_t entities = s.level().level.entities.size(), lights = s.level().level.lights.size();
  one_undoable_step(s, "delete_selected");
  EXPECT_EQ(s.level().level.entities.size(), entities - 2);
  EXPECT_EQ(s.level().level.lights.size(), lights - 1);
  EXPECT_EQ(s.level().level.entities[1].x, level2_data().entities[2].x + 64);
  EXPECT_TRUE(s.selection().empty());
}

TEST(EditSelection, WhatCannotBeDoneToTheSelectionIsRefused) {
  EditSession s;
  open_level2(s);
  EXPECT_EQ(run_error(s, "move_selected 1 1"), "move_selected: nothing is selected");
  EXPECT_EQ(run_error(s, "select entity 40"), "no entity 40 (the level has 20)");
  run_ok(s, "select entity 0 light 0");
  const std::vector<uint8_t> before = bytes_of(s);
  EXPECT_EQ(run_error(s, "move_selected 0 -3000"), "move_selected: entity 0 would leave the map");
  EXPECT_EQ(
      run_error(s, "set_selected fade 1").rfind("set_selected: no selected thing takes it", 0), 0u);
  EXPECT_EQ(bytes_of(s), before);
  // Undo that takes a selected thing away takes it out of the selection.
  run_ok(s, "light cell 3 3 radius 64 intensity 9");
  run_ok(s, "select all");
  const size_t all = s.selection().size();
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.selection().size(), all - 1);
}

// Each fixture has one problem with a clear fix; the fix mends it as one undo step.
TEST(EditQuickFixes, EachFixMendsItsProblem) {
  const struct {
    const char* setup;  // commands on a new level
    const char* problem;
    const char* fix;
  } cases[] = {
      {"rect 5 5 7 7 2\nentity cell 6 6 texture 13 kind enemy",
       "entity 0: inside a wall at cell (6, 6)", "move it to the nearest free cell (6, 4)"},
      {"rect 5 5 7 7 2\nlight cell 6 6 radius 100 intensity 100",
       "light 0: inside a wall at cell (6, 6)", "move it to the nearest free cell (6, 4)"},
      {"text 0 \"hello\"\nevent 0 show_subtitle text 0 frames 10\nevent 10 end_scene\n"
       "set event 0 text 3",
       "event 0 (show_subtitle at 0): names text 3, which the level lacks", "remove the event"},
      {"tile 9 9 10",
       "tiles at cell (9, 9): tiles.portal_cell: every cell of code 10 must carry a portal",
       "paint the cell floor (no portal record is there)"},
      {"tile 9 9 2\nportal cell 9 9 level_name \"a.dat\" dest 2 2",
       "portal 0: portal.cell: a portal's cell must have tile code 0, 6 or 10",
       "paint the portal's cell (9, 9) with the portal code"},
  };
  for (const auto& c : cases) {
    EditSession s;
    std::string setup = c.setup;
    for (size_t start = 0; start < setup.size();) {
      const size_t end = setup.find('\n', start);
      run_ok(s, setup.substr(start, end == std::string::npos ? std::string::npos : end - start));
      start = end == std::string::npos ? setup.size() : end + 1;
    }
    const std::vector<Finding>& problems = s.problems();
    size_t at = problems.size();
    for (size_t i = 0; i < problems.size(); ++i) {
      if (problems[i].text.rfind(c.problem, 0) == 0) at = i;
    }
    ASSERT_LT(at, problems.size())
        << c.problem << " among " << problems.size() << " problems, the first "
        << (problems.empty() ? "" : problems[0].text);
    EXPECT_EQ(problems[at].fix_label, c.fix) << c.problem;
    one_undoable_step(s, "fix " + std::to_string(at));
    for (const Finding& f : s.problems()) EXPECT_NE(f.text.rfind(c.problem, 0), 0u) << c.problem;
  }
  EditSession s;
  run_ok(s, "text 0 \"unused\"");
  ASSERT_EQ(s.problems().size(), 1u);
  EXPECT_EQ(run_error(s, "fix 0"), "fix 0: no quick fix for 'text 0: no event shows or plays it'");
  EXPECT_EQ(run_error(s, "fix 1"), "fix 1: the level has 1 problem");
}

}  // namespace
