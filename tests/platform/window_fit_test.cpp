// Where the game window opens: a size that was not saved gives way to a screen too small
// for it (whole multiples of the picture), a position that was not saved to the centre of
// such a screen, and a saved position is taken only while it lies on a screen.
#include <gtest/gtest.h>

#include "platform/window_fit.h"

namespace {

PlatformWindowRequest request(int32_t x, int32_t y, int32_t w, int32_t h, int32_t position_saved,
                              int32_t size_saved) {
  PlatformWindowRequest r;
  r.x = x;
  r.y = y;
  r.client_w = w;
  r.client_h = h;
  r.position_saved = position_saved;
  r.size_saved = size_saved;
  return r;
}

TEST(WindowFit, TheWindowOpensWhereTheScreensLetIt) {
  // A laptop's screen with a panel of 28 rows at the top, a large one, and a second screen
  // to the right of the large one.
  const ScreenArea laptop{{0, 0, 1366, 768}, {0, 28, 1366, 740}};
  const ScreenArea large{{0, 0, 1600, 1200}, {0, 0, 1600, 1200}};
  const ScreenArea second{{1600, 0, 1024, 768}, {1600, 0, 1024, 768}};
  const ScreenArea tiny{{0, 0, 300, 200}, {0, 0, 300, 200}};
  const FrameMargins frame{4, 24, 4, 4};
  struct Case {
    const char* what;
    PlatformWindowRequest request;
    ScreenArea screens[2];
    int32_t count;
    FrameMargins frame;
    ScreenRect expected;  // outer position, client size
  };
  // clang-format off
  const Case cases[] = {
      {"defaults on a large screen: the Parts' place", request(100, 50, 1280, 960, 0, 0),
       {large}, 1, frame, {100, 50, 1280, 960}},
      {"defaults on a laptop: twice the picture with its frame, centred in the work area",
       request(100, 50, 1280, 960, 0, 0), {laptop}, 1, frame, {359, 144, 640, 480}},
      {"no frame on the laptop: three times", request(100, 50, 1280, 960, 0, 0), {laptop}, 1,
       FrameMargins{}, {203, 38, 960, 720}},
      {"a saved size stays, too large or not", request(100, 50, 1280, 960, 0, 1), {laptop}, 1,
       frame, {39, 28, 1280, 960}},
      {"a saved position on the screen stays, with the fitted size",
       request(300, 40, 1280, 960, 1, 0), {laptop}, 1, frame, {300, 40, 640, 480}},
      {"a saved position on the second screen stays", request(1700, 100, 800, 600, 1, 1),
       {large, second}, 2, frame, {1700, 100, 800, 600}},
      {"a saved position on a screen that is gone: centred on the first",
       request(1700, 100, 800, 600, 1, 1), {large}, 1, frame, {396, 286, 800, 600}},
      {"a caption just off the left edge is still on the screen",
       request(-10, 5, 800, 600, 1, 1), {large}, 1, frame, {-10, 5, 800, 600}},
      {"the default place does not hold a fitting window: centred",
       request(100, 50, 1280, 960, 0, 0), {{{0, 0, 1400, 1000}, {0, 0, 1400, 1000}}}, 1, frame,
       {56, 6, 1280, 960}},
      {"nothing fits: the picture once, at the work area's corner",
       request(100, 50, 1280, 960, 0, 0), {tiny}, 1, frame, {0, 0, 320, 240}},
      {"no screen known: the request as it stands", request(100, 50, 1280, 960, 0, 0), {}, 0,
       frame, {100, 50, 1280, 960}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ScreenRect got = fit_window(c.request, c.screens, c.count, c.frame);
    EXPECT_EQ(got.x, c.expected.x) << c.what;
    EXPECT_EQ(got.y, c.expected.y) << c.what;
    EXPECT_EQ(got.w, c.expected.w) << c.what;
    EXPECT_EQ(got.h, c.expected.h) << c.what;
  }
}

}  // namespace
