#include "photo_window/zoom_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace fenwisp {
namespace {

// Halves go up: 61 at 50 % is 30.5 and gives 31, while 61 at 25 % is 15.25 and gives 15.
TEST(ScaledSize, OddSizesRoundToTheNearestPixelAtEveryStep) {
  const struct {
    int percent;
    int width;
    int height;
  } cases[] = {
      {10, 6, 5},     {15, 9, 7},     {20, 12, 9},    {25, 15, 12},
      {33, 20, 16},   {50, 31, 24},   {67, 41, 31},   {75, 46, 35},
      {100, 61, 47},  {125, 76, 59},  {150, 92, 71},  {200, 122, 94},
      {300, 183, 141}, {400, 244, 188}, {600, 366, 282}, {800, 488, 376},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    const ShownSize s = ScaledSize(61, 47, c.percent);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
  }
}

TEST(ScaledSize, IsAtLeastOnePixel) {
  // 0.1 and 0.4 would both round to 0; a side that has pixels is held at 1.
  const ShownSize s = ScaledSize(1, 4, 10);
  EXPECT_EQ(s.width, 1);
  EXPECT_EQ(s.height, 1);
  EXPECT_EQ(ScaledSide(0, 800), 0);  // an empty picture stays empty
}

// Only the part that can be seen is drawn: the ladder's top is the limit
// for every photo the readers take; the side limit keeps places in an int.
TEST(ScaleFits, EveryPhotoUpTheWholeLadderOnlyAbsurdSidesStop) {
  const struct {
    int width;
    int height;
    int percent;
    bool fits;
  } cases[] = {
      {2049, 1, 800, true},
      {4000, 3000, 800, true},    // 32000 x 24000
      {12000, 9000, 800, true},   // 96000 x 72000
      {65535, 65535, 800, true},  // the largest a reader takes, on a side
      {2097152, 1, 800, true},    // 1 << 24 wide
      {2097153, 1, 800, false},
      {1, 2097153, 800, false},
      {20000, 20000, 100, true},  // the photo itself is always shown
      // Sizes whose products overflow 32 bits.
      {1 << 30, 1, 800, false},
      {2147483647, 2147483647, 800, false},
      {2147483647, 2147483647, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                 std::to_string(c.percent));
    EXPECT_EQ(ScaleFits(c.width, c.height, c.percent), c.fits);
  }
}

TEST(SteppedScale, ClimbsTheLadderOneStepPerNotch) {
  const struct {
    int from;
    int notches;
    int want;
  } cases[] = {
      {100, 1, 125}, {125, 1, 150}, {150, 1, 200}, {400, 1, 600}, {600, 1, 800},
      {100, -1, 75}, {75, -1, 67}, {67, -1, 50}, {33, -1, 25}, {15, -1, 10},
      {100, 3, 200}, {100, -4, 33},
      {800, 1, 800}, {10, -1, 10},        // the ends
      {37, 1, 50}, {37, -1, 33},          // off the ladder: the next step that way
      {99, 1, 100}, {101, -1, 100}, {12, -1, 10}, {700, 1, 800},
      {100, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.notches));
    // 61 x 47 is 488 x 376 even at 800 %, so the limits play no part in these cases.
    EXPECT_EQ(SteppedScale(c.from, c.notches, 61, 47), c.want);
  }
}

TEST(SteppedScale, ALargerStepPastTheLimitIsNotTakenASmallerOneIsPassedOver) {
  EXPECT_EQ(SteppedScale(600, 1, 2049, 1), 800);
  EXPECT_EQ(SteppedScale(200, 3, 4000, 3000), 600);
  EXPECT_EQ(SteppedScale(100, 8, 12000, 9000), 800);
  EXPECT_EQ(SteppedScale(600, 1, 2097152, 1), 800);
  EXPECT_EQ(SteppedScale(600, 1, 2097153, 1), 600);  // stops at the last that fits
  EXPECT_EQ(SteppedScale(100, 5, 8000000, 1), 200);
  EXPECT_EQ(SteppedScale(100, -1, 20000, 20000), 75);
  EXPECT_EQ(SteppedScale(100, -1, 24000000, 1), 67);  // 75 % past the limit is passed over
}

TEST(FittingScale, TheAskedScaleOrTheNearestSmallerStepThatFits) {
  EXPECT_EQ(FittingScale(800, 48, 48), 800);
  EXPECT_EQ(FittingScale(800, 4000, 3000), 800);
  EXPECT_EQ(FittingScale(800, 12000, 9000), 800);
  EXPECT_EQ(FittingScale(800, 3000000, 1), 400);
  EXPECT_EQ(FittingScale(250, 8000000, 1), 200);
  EXPECT_EQ(FittingScale(25, 4000, 3000), 25);
  EXPECT_EQ(FittingScale(800, 10000000, 1), 150);
  EXPECT_EQ(FittingScale(800, 1000000000, 1), 100);
}

// The place of the photo under the pointer before a step lands within one
// screen pixel of the pointer after it, for every pointer place and every
// pair of steps.
TEST(AnchoredEdge, KeepsThePhotoPixelUnderThePointer) {
  const int photo = 61;
  for (const int from : kScaleLadder) {
    for (const int to : kScaleLadder) {
      const int old_size = static_cast<int>(ScaledSide(photo, from));
      const int new_size = static_cast<int>(ScaledSide(photo, to));
      for (int pointer = 0; pointer < old_size; ++pointer) {
        // The old edge is negative so that a picture partly off the screen is covered too.
        const int edge = AnchoredEdge(-37, pointer, old_size, new_size);
        const int screen = -37 + pointer;
        const int into = screen - edge;
        SCOPED_TRACE(std::to_string(from) + "->" + std::to_string(to) + " at " +
                     std::to_string(pointer));
        ASSERT_GE(into, 0);
        ASSERT_LT(into, new_size);
        // Measured from pixel centres: pixel 10 of 100 has its centre at 10.5, which is 21.0 of
        // 200.
        const double place = (pointer + 0.5) * new_size / old_size;  // in the new picture
        ASSERT_LE(std::abs(into + 0.5 - place), 1.0);
      }
    }
  }
}

TEST(AnchoredEdge, ExactCases) {
  // The edge moves by the pointer's old offset less its new one: 500 + 10 - 21.
  EXPECT_EQ(AnchoredEdge(500, 10, 100, 200), 489);  // pixel 10 becomes 21 of 200
  EXPECT_EQ(AnchoredEdge(500, 0, 100, 50), 500);
  EXPECT_EQ(AnchoredEdge(500, 99, 100, 50), 500 + 99 - 49);
}

TEST(CentredEdge, KeepsTheCentre) {
  EXPECT_EQ(CentredEdge(100, 4000, 1000), 1600);
  EXPECT_EQ(CentredEdge(1600, 1000, 4000), 100);
  EXPECT_EQ(CentredEdge(0, 61, 20), 20);    // 41 / 2 rounded down
  // Plain integer division would cut -20.5 to -20, so a negative difference needs its own
  // rounding.
  EXPECT_EQ(CentredEdge(0, 20, 61), -21);   // -41 / 2 rounded down too
}

// A notch is 120 units and the remainder is carried: 180 gives 1 and leaves 60, and the next 60
// completes another. On a turn the remainder is dropped: after 60, the first -60 counts from zero
// and the second reaches -120. Had the 60 been kept, the last result would be 0.
TEST(WheelNotches, PartsOfANotchAddUpAndATurnBackStartsAfresh) {
  const struct {
    const char* name;
    std::initializer_list<int> deltas;
    std::initializer_list<int> want;
  } cases[] = {
      {"whole notches", {120, -120, 240}, {1, -1, 2}},
      {"halves", {60, 60, 60, 60}, {0, 1, 0, 1}},
      {"eighths", {15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"a notch and a half", {180, 60}, {1, 1}},
      {"turned back", {60, -60, -60}, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WheelNotches wheel;
    auto want = c.want.begin();
    // Each case needs as many wanted values as deltas, as the iterator advances unchecked.
    for (const int delta : c.deltas) EXPECT_EQ(wheel.Add(delta), *want++);
  }
}

}  // namespace
}  // namespace fenwisp
