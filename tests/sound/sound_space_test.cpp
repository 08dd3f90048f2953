// Where a sound is heard from: the distance rule's numbers and the pan of sources around a
// listener, worked out by hand (the pan is the sine of the bearing, in hundredths).
#include <gtest/gtest.h>

#include "math/angle_tables.h"
#include "sound/sound_space.h"

namespace {

TEST(SoundSpace, VolumeIsFullWithin64SilentFrom1536AndLinearBetween) {
  struct Case {
    uint32_t distance;
    int32_t volume;
  };
  const Case cases[] = {
      {0, 100},  {64, 100}, {65, 99},  // (1536 - 65) * 100 / 1472 = 99.93
      {800, 50},                       // 736 * 100 / 1472
      {1462, 5}, {1535, 0}, {1536, 0}, {5000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sound_distance_volume(c.distance), c.volume) << c.distance;
  }
}

TEST(SoundSpace, DistanceIsTheRoundedDownLength) {
  EXPECT_EQ(sound_distance(3, 4), 5u);
  EXPECT_EQ(sound_distance(-3, 4), 5u);
  EXPECT_EQ(sound_distance(1, 1), 1u);  // 1.41
  EXPECT_EQ(sound_distance(1000, 1000), 1414u);
  EXPECT_EQ(sound_distance(INT32_MIN, 0), 2147483648u);
}

TEST(SoundSpace, PanFollowsTheBearingFromTheViewDirection) {
  build_angle_tables();
  struct Case {
    int32_t dx, dy, angle;
    int32_t pan;
  };
  // Angle 0 looks along +x, 128 along +y; turning right adds, so +y is on the right of a
  // listener looking along +x.
  const Case cases[] = {
      {100, 0, 0, 0},                             // straight ahead
      {0, 100, 0, 100},                           // 90 degrees right
      {0, -100, 0, -100},                         // 90 degrees left
      {-100, 0, 0, 0},                            // behind: back in the middle
      {100, 100, 0, 70},                          // 45 degrees right: sin 45 = 0.707
      {-100, -100, 0, -70}, {100, 0, 128, -100},  // looking along +y, +x is on the left
      {100, 0, 384, 100},                         // looking along -y, +x is on the right
      {0, 0, 0, 0},                               // on the listener
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sound_pan(c.dx, c.dy, c.angle), c.pan) << c.dx << "," << c.dy << " at " << c.angle;
  }
}

}  // namespace
