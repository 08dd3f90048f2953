// Golden frames of a small lit level in each light mode: walls, both sprite passes, the
// glass between them and the shading, drawn whole and compared byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/frame_buffer.h"
#include "render/lit_room_level.h"
#include "render/view_test_support.h"
#include "render/wall_caster.h"

namespace {

std::string golden_path(int32_t mode) {
  return std::string(MUROV_SOURCE_DIR) + "/tests/render/golden/lit_room_mode" +
         std::to_string(mode) + ".bmp";
}

using LitGoldenTest = ViewTest;

// The three frames were written by save_screenshot from this render and accepted after
// three checks. They match, pixel for pixel, a separate model of the view and the light
// written apart from the engine (render/model/lit_room_model.py, run as its own test; it
// reads the level from lit_room_level.h, builds the textures from their rules, and its
// --write option regenerates the files). The numbers below were worked by hand and
// matched both. And the pictures were looked at: the pillar in front of the window
// stands over the glass unblended, the barrel and the posts behind it show through tinted,
// mode 1 is dark in the tinted Lightmap, mode 2 lit by the lamps, the flash and the
// flashlight.
TEST_F(LitGoldenTest, EachLightModeMatchesItsGoldenFrame) {
  struct HandWorked {
    int32_t x, y;
    uint32_t colour[3];  // light modes 0, 1, 2
  };
  const HandWorked worked[] = {
      // The barrel (slot 11, texel 0x6A401E) 576 units away behind the pane at depth 288,
      // through a plain pane texel 0x403020: halve(sprite) + 0x201810. Mode 0 halves the
      // sprite for depth; mode 1 shades it by the cell's 0x203050 with fog 106 (13, 19, 33);
      // mode 2 adds the pulsing blue lamp, 179 of 0x80A0FF (50, 66, 106).
      {160, 120, {0x3A2817, 0x221A11, 0x2A2016}},
      // The pillar's ball (0x9A9A9A) at depth 192 in front of the glass, not blended: mode 1
      // takes 0x504030 (80, 64, 48); in mode 2 the warm lamp, the muzzle flash at 180 and
      // the flashlight fill red and green past 256 and blue to 231.
      {82, 97, {0x9A9A9A, 0x30261C, 0x9A9A8A}},
      // The pillar's foot (0x606060) in a column without glass, drawn by pass 1.
      {70, 151, {0x606060, 0x1E1812, 0x606056}},
  };
  for (int32_t mode = 0; mode < 3; ++mode) {
    build_lit_room(mode);
    render_view();

    int32_t first = -1;
    EXPECT_EQ(pixels_differing_from(golden_path(mode), &first), 0)
        << "light mode " << mode << ": first at column " << first % FB_WIDTH << ", row "
        << first / FB_WIDTH;
    for (const HandWorked& w : worked) {
      EXPECT_EQ(pixel(w.x, w.y), w.colour[mode])
          << "light mode " << mode << " at (" << w.x << ", " << w.y << ")";
    }
  }
}

}  // namespace
