// The SDL back end's presentation rules without a window: where the picture goes in a
// client area of any size, the nearest-neighbour copy into a surface, the rows that must
// be sent again, and which path a renderer calls for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/picture_scale.h"
#include "platform/sdl/present_choice.h"

namespace {

TEST(PicturePlacement, LargestWholeScaleCentredOrShrunkToFit) {
  struct Case {
    int32_t client_w, client_h;
    PictureRect want;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      // the window as opened: 4x, no bars
      {1000, 700, {180, 110, 640, 480}},   // 3x would be 720 high: 2x with bars all round
      {1600, 1200, {0, 0, 1600, 1200}},    // fullscreen on a 4:3 screen
      {1920, 1080, {320, 60, 1280, 960}},  // a wide screen: 4x with bars at the sides
      {320, 240, {0, 0, 320, 240}},
      {639, 479, {159, 119, 320, 240}},  // just short of 2x
      {2000, 240, {840, 0, 320, 240}},   // a flat strip holds it once
      {160, 240, {0, 60, 160, 120}},     // narrower than the picture: shrunk, same aspect
      {320, 100, {93, 0, 133, 100}},     // lower than the picture
      {1, 1, {0, 0, 0, 0}},              // nothing of the same aspect fits
      {0, 0, {0, 0, 0, 0}},              // minimised
  };
  for (const Case& c : cases) {
    PictureRect r = fit_picture(c.client_w, c.client_h, 320, 240);
    EXPECT_EQ(r.x, c.want.x) << c.client_w << "x" << c.client_h;
    EXPECT_EQ(r.y, c.want.y) << c.client_w << "x" << c.client_h;
    EXPECT_EQ(r.w, c.want.w) << c.client_w << "x" << c.client_h;
    EXPECT_EQ(r.h, c.want.h) << c.client_w << "x" << c.client_h;
  }
}

// A surface of w x h pixels with rows padded to pitch_pixels, filled with a guard value
// that the copy must leave alone outside its rectangle.
struct Surface {
  int32_t w, h, pitch_pixels;
  std::vector<uint32_t> pixels;
  Surface(int32_t w_, int32_t h_, int32_t pitch_)
      : w(w_), h(h_), pitch_pixels(pitch_), pixels(static_cast<size_t>(pitch_) * h_, GUARD) {}
  uint32_t at(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * pitch_pixels + x];
  }
  static constexpr uint32_t GUARD = 0x5A5A5A5Au;
};

TEST(PictureCopy, WholeScaleRepeatsEachPixelIntoASquareAndTouchesNothingElse) {
  // 3x2 picture; every pixel distinct, top bytes set to show they are not passed on.
  const uint32_t picture[] = {0x11000001, 0x22000002, 0x33000003,
                              0x44000004, 0x55000005, 0x66000006};
  for (int32_t scale : {1, 2, 3, 4, 5}) {
    Surface s(3 * scale + 7, 2 * scale + 5, 3 * scale + 9);
    PictureRect rect{4, 3, 3 * scale, 2 * scale};
    scale_picture(picture, 3, 2, s.pixels.data(), s.pitch_pixels * 4, rect);
    for (int32_t y = 0; y < s.h; ++y) {
      for (int32_t x = 0; x < s.pitch_pixels; ++x) {
        bool inside = x >= 4 && x < 4 + 3 * scale && y >= 3 && y < 3 + 2 * scale;
        uint32_t want =
            inside ? 0xFF000000u | (picture[((y - 3) / scale) * 3 + (x - 4) / scale] & 0xFFFFFF)
                   : Surface::GUARD;
        ASSERT_EQ(s.at(x, y), want) << "scale " << scale << " at " << x << "," << y;
      }
    }
  }
}

TEST(PictureCopy, RowsAloneMatchTheWholeCopy) {
  std::vector<uint32_t> picture(320 * 240);
  for (size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
  PictureRect rect{180, 110, 640, 480};
  Surface whole(1000, 700, 1000);
  scale_picture(picture.data(), 320, 240, whole.pixels.data(), 4000, rect);
  Surface parts(1000, 700, 1000);
  scale_picture_rows(picture.data(), 320, 240, parts.pixels.data(), 4000, rect, 0, 100);
  scale_picture_rows(picture.data(), 320, 240, parts.pixels.data(), 4000, rect, 100,
                     500);  // clipped at 240
  EXPECT_EQ(parts.pixels, whole.pixels);

  // Rows beyond the picture and a rectangle that is no whole multiple draw nothing.
  Surface untouched(1000, 700, 1000);
  scale_picture_rows(picture.data(), 320, 240, untouched.pixels.data(), 4000, rect, 240, 5);
  scale_picture_rows(picture.data(), 320, 240, untouched.pixels.data(), 4000, {0, 0, 641, 480}, 0,
                     240);
  EXPECT_EQ(untouched.pixels, Surface(1000, 700, 1000).pixels);
}

TEST(PictureCopy, ShrinkingTakesThePixelUnderEachCentre) {
  // 4x2 picture into 2x1: destination x 0 and 1 sit over source x 1 and 3, and the row
  // over source row 1.
  const uint32_t picture[] = {0x000001, 0x000002, 0x000003, 0x000004,
                              0x000005, 0x000006, 0x000007, 0x000008};
  Surface s(2, 1, 2);
  scale_picture(picture, 4, 2, s.pixels.data(), 8, PictureRect{0, 0, 2, 1});
  EXPECT_EQ(s.at(0, 0), 0xFF000006u);
  EXPECT_EQ(s.at(1, 0), 0xFF000008u);
}

TEST(ChangedRows, OnlyRowsThatDifferAreTakenAndRemembered) {
  constexpr int32_t W = 3;
  constexpr int32_t H = 8;
  std::vector<uint32_t> shown(W * H, 0);
  std::vector<uint32_t> frame(W * H, 0);
  RowRun runs[4];

  EXPECT_EQ(take_changed_rows(frame.data(), shown.data(), W, H, runs, 4), 0);

  // Rows 1, 2 and 6 change (one pixel is enough).
  frame[1 * W + 2] = 7;
  frame[2 * W + 0] = 7;
  frame[6 * W + 1] = 7;
  ASSERT_EQ(take_changed_rows(frame.data(), shown.data(), W, H, runs, 4), 2);
  EXPECT_EQ(runs[0].first, 1);
  EXPECT_EQ(runs[0].count, 2);
  EXPECT_EQ(runs[1].first, 6);
  EXPECT_EQ(runs[1].count, 1);
  EXPECT_EQ(shown, frame);  // remembered: the same frame again sends nothing
  EXPECT_EQ(take_changed_rows(frame.data(), shown.data(), W, H, runs, 4), 0);

  // Rows 0, 3, 5 and 7 change with room for two runs: the second grows over 3..7.
  for (int32_t y : {0, 3, 5, 7}) frame[y * W] += 1;
  ASSERT_EQ(take_changed_rows(frame.data(), shown.data(), W, H, runs, 2), 2);
  EXPECT_EQ(runs[0].first, 0);
  EXPECT_EQ(runs[0].count, 1);
  EXPECT_EQ(runs[1].first, 3);
  EXPECT_EQ(runs[1].count, 5);
  EXPECT_EQ(shown, frame);
}

TEST(PresentationPath, CpuRasterisersAndMissingRenderersTakeTheSurface) {
  struct Case {
    const char* renderer;
    int accelerated;
    const char* gl;
    PresentPath want;
  };
  const Case cases[] = {
      {"opengl", 1, "llvmpipe (LLVM 15.0.6, 256 bits)", PRESENT_SURFACE},
      {"opengl", 1, "softpipe", PRESENT_SURFACE},
      {"opengles2", 1, "Mesa OffScreen SWRAST", PRESENT_SURFACE},
      {"opengl", 1, "Software Rasterizer", PRESENT_SURFACE},
      {"software", 1, nullptr, PRESENT_SURFACE},
      {"opengl", 0, "AMD Radeon RX 6600", PRESENT_SURFACE},  // not accelerated after all
      {nullptr, 0, nullptr, PRESENT_SURFACE},                // no accelerated renderer
      {"opengl", 1, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PRESENT_TEXTURE},
      {"opengl", 1, "NVIDIA GeForce GTX 1060/PCIe/SSE2", PRESENT_TEXTURE},
      {"opengles2", 1, "Mali-G52", PRESENT_TEXTURE},
      {"opengl", 1, nullptr, PRESENT_TEXTURE},  // the string could not be had
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_present_path(c.renderer, c.accelerated, c.gl), c.want)
        << (c.renderer ? c.renderer : "none") << " / " << (c.gl ? c.gl : "none");
  }
}

TEST(PresentationPath, TheOverrideNamesAPathOrNothing) {
  EXPECT_EQ(present_override("surface"), PRESENT_SURFACE);
  EXPECT_EQ(present_override("texture"), PRESENT_TEXTURE);
  EXPECT_EQ(present_override("xrender"), PRESENT_XRENDER);
  EXPECT_EQ(present_override(nullptr), PRESENT_OVERRIDE_NONE);
  EXPECT_EQ(present_override(""), PRESENT_OVERRIDE_NONE);
  EXPECT_EQ(present_override("auto"), PRESENT_OVERRIDE_NONE);
  EXPECT_EQ(present_override("Surface"), PRESENT_OVERRIDE_INVALID);
  EXPECT_EQ(present_override("gpu"), PRESENT_OVERRIDE_INVALID);
}

}  // namespace
