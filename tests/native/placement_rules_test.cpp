/*
 * Checks the rules that decide where a photo window stands on a desktop of one or more monitors.
 * The functions under test take rectangles and a list of monitors as plain values, so no real
 * window or display is needed. The tests go from single questions, such as whether enough of a
 * photo is in view or which monitor is nearest, to whole decisions: rescuing a lost photo, placing
 * and shrinking a new one, and choosing the spot for a menu. Tables of worked positions sit on
 * both sides of each limit, and an empty monitor list is tried for the decisions that take one.
 */
#include "photo_window/placement_rules.h"

#include <gtest/gtest.h>

#include <climits>

namespace fenwisp {
namespace {

// A 1280 x 1024 monitor with a 40-pixel taskbar at the bottom, and one of
// 1920 x 1080 to its right, taskbar at the top.
const MonitorArea kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 984}};
// Right and bottom edges are one past the last pixel, so this monitor begins exactly where kLeft
// ends, with no gap and no shared column. It also reaches 56 rows lower, 1080 against 1024.
const MonitorArea kRight{{1280, 0, 3200, 1080}, {1280, 40, 3200, 1080}};

// Turns a corner and a size into edges: Photo(100, 100, 200, 150) is {100, 100, 300, 250}. The
// sums must stay within int.
ScreenRect Photo(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

std::string Trace(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// The square has to lie on a single work area; parts on two monitors are not added up. A photo
// narrower than 32 pixels needs its full width there instead.
TEST(EnoughInView, NeedsA32PixelSquareOnOneWorkArea) {
  const std::vector<MonitorArea> both{kLeft, kRight};
  // At 1248 the left area shows 1280 - 1248 = 32 columns, just enough. The 20-pixel photo at 1270
  // has 10 columns on each monitor and fails, while at 1260 all 20 are on the left one. At top 0
  // and 40 high, a photo on the right monitor ends where the work area begins, so none of its rows
  // count.
  const struct {
    ScreenRect photo;
    bool enough;
  } cases[] = {
      {Photo(100, 100, 200, 150), true},
      {Photo(1248, 500, 200, 150), true},    // exactly 32 columns on the left one
      {Photo(1249, 500, 200, 150), true},    // 31 there, but 169 on the right one
      {Photo(-168, 500, 200, 150), true},    // 32 columns in view at the left edge
      {Photo(-169, 500, 200, 150), false},   // 31
      {Photo(100, 952, 200, 150), true},     // 32 rows above the taskbar
      {Photo(100, 953, 200, 150), false},    // 31: the rest is behind the taskbar
      {Photo(3168, 1048, 200, 150), true},   // a 32 x 32 corner
      {Photo(3169, 1048, 200, 150), false},
      {Photo(1300, 0, 200, 40), false},      // all above the right work area's top
      {Photo(1300, 0, 200, 72), true},
      {Photo(5000, 5000, 200, 150), false},
      {Photo(1270, 500, 20, 150), false},    // a narrow photo split over two monitors
      {Photo(1260, 500, 20, 150), true},     // ...whole on one: enough, at 20 wide
      {Photo(1261, 500, 20, 150), false},
      {Photo(500, 500, 0, 0), false},        // no pixels to see
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Trace(c.photo));
    EXPECT_EQ(EnoughInView(c.photo, both), c.enough);
  }
}

TEST(NearestMonitor, MostOverlapElseShortestDistance) {
  // The order matters for ties: with equal overlap the monitor listed first wins, here kLeft.
  const std::vector<MonitorArea> both{kLeft, kRight};
  // The photo at (1000, 1050) touches neither monitor. It is 1050 - 1024 = 26 below the left one
  // and 1280 - 1200 = 80 from the right one, so the left one wins. At 1250 it covers 30 rows of
  // the right monitor, and any overlap beats a distance.
  const struct {
    ScreenRect photo;
    const MonitorArea* want;
  } cases[] = {
      {Photo(100, 100, 200, 150), &kLeft},
      {Photo(1200, 100, 200, 150), &kRight},  // 80 on the left, 120 on the right
      {Photo(1180, 100, 200, 150), &kLeft},   // 100 each: the first
      {Photo(5000, 500, 200, 150), &kRight},
      {Photo(-5000, 500, 200, 150), &kLeft},
      {Photo(1000, 1050, 200, 150), &kLeft},  // 26 below the left one, 80 left of the right one
      {Photo(1250, 1050, 200, 150), &kRight}, // below the left one, on the right one's bottom
      {Photo(100, 5000, 200, 150), &kLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Trace(c.photo));
    // The left edge is enough to tell the two monitors apart: 0 or 1280.
    EXPECT_EQ(NearestMonitor(c.photo, both).monitor.left, c.want->monitor.left);
  }
}

// Each axis is settled on its own, so a photo that is too wide still keeps a fitting top: (300,
// 200) at 1500 x 150 becomes (0, 200).
TEST(PlacedWhollyOn, ShortestMoveOrTopLeftWhenLarger) {
  const ScreenRect work{0, 0, 1280, 984};
  // The furthest allowed corner is the area's edge less the photo's size: 1280 - 200 = 1080 and
  // 984 - 150 = 834. The last row starts at INT_MAX - 200 so that adding the width gives exactly
  // INT_MAX and does not overflow in Photo.
  const struct {
    ScreenRect photo;
    ScreenPoint want;
  } cases[] = {
      {Photo(100, 100, 200, 150), {100, 100}},   // already there
      {Photo(5000, 5000, 200, 150), {1080, 834}},
      {Photo(-300, 400, 200, 150), {0, 400}},
      {Photo(400, -900, 200, 150), {400, 0}},
      {Photo(1200, 900, 200, 150), {1080, 834}},
      {Photo(300, 200, 1500, 150), {0, 200}},    // wider than the area
      {Photo(300, 200, 200, 1200), {300, 0}},    // taller
      {Photo(-50, -50, 2000, 2000), {0, 0}},
      {Photo(0, 0, 1280, 984), {0, 0}},          // exactly as large
      {Photo(INT_MAX - 200, INT_MIN, 200, 150), {1080, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Trace(c.photo));
    EXPECT_EQ(PlacedWhollyOn(c.photo, work), c.want);
  }
}

TEST(RescuedPlace, OnlyAPhotoOutOfReachMoves) {
  EXPECT_FALSE(RescuedPlace(Photo(100, 100, 200, 150), {kLeft}).has_value());
  // With no monitors there is nowhere to move to, so even a photo far away gets no new place.
  EXPECT_FALSE(RescuedPlace(Photo(5000, 5000, 200, 150), {}).has_value());
  // Only kLeft is listed, so x = 2000 is out of view. x comes back to 1280 - 200 = 1080, while y
  // already fits and stays.
  EXPECT_EQ(RescuedPlace(Photo(2000, 300, 200, 150), {kLeft}), (ScreenPoint{1080, 300}));
}

TEST(BroughtBackPlace, WholeOntoTheNearestWorkArea) {
  // Partly in view is not enough for the command: the photo comes whole.
  EXPECT_EQ(BroughtBackPlace(Photo(1200, 900, 200, 150), {kLeft}), (ScreenPoint{1080, 834}));
  // The nearest monitor is the right one: x is held to 3200 - 200 = 3000, and y drops from -20 to
  // 40, below the taskbar at the top.
  EXPECT_EQ(BroughtBackPlace(Photo(3100, -20, 200, 150), {kLeft, kRight}), (ScreenPoint{3000, 40}));
  // The result is a plain point and not an optional, so without monitors the photo's own corner
  // comes back.
  EXPECT_EQ(BroughtBackPlace(Photo(5000, 5000, 200, 150), {}), (ScreenPoint{5000, 5000}));
}

TEST(AddedPhotoPlace, BesideTheOtherAndWhollyOnItsMonitor) {
  const std::vector<MonitorArea> both{kLeft, kRight};
  // The start is the other photo's corner plus 32 each way, then held to the work area. Beside
  // (100, 800) that is (132, 832), and a height of 200 limits y to 984 - 200 = 784. Without
  // monitors the offset still applies but nothing limits it: -500 + 32 = -468.
  const struct {
    const char* what;
    ScreenRect beside;
    int width, height;
    std::vector<MonitorArea> monitors;
    ScreenPoint want;
  } cases[] = {
      {"room enough", Photo(100, 100, 200, 150), 300, 200, both, {132, 132}},
      {"past the taskbar", Photo(100, 800, 200, 150), 300, 200, both, {132, 784}},
      {"past the right edge of the left monitor", Photo(1000, 100, 200, 150), 300, 200, both, {980, 132}},
      {"larger than the work area", Photo(100, 100, 200, 150), 1500, 1200, both, {0, 0}},
      {"beside one on the right monitor", Photo(3000, 900, 100, 100), 150, 150, both, {3032, 930}},
      {"beside one off every monitor", Photo(-500, -500, 100, 100), 100, 100, both, {0, 0}},
      {"no monitors", Photo(-500, -500, 100, 100), 100, 100, {}, {-468, -468}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenPoint at = AddedPhotoPlace(c.beside, c.width, c.height, c.monitors);
    EXPECT_EQ(at.x, c.want.x);
    EXPECT_EQ(at.y, c.want.y);
  }
}

// Photos already standing where a new one would go: it steps on by the
// offset, wrapping to the work area's corner when it would leave it, so it
// never lands exactly on another.
TEST(AddedPhotoPlace, StepsPastPhotosStandingExactlyThere) {
  const std::vector<MonitorArea> both{kLeft, kRight};
  // A taken place means a step of 32 both ways. If the step leaves the area on either axis, both
  // axes start over at 32 in from the corner: (980, 132) would go to x = 1012, past the limit of
  // 980, so it becomes (32, 32). On the right monitor that spot is (1280 + 32, 40 + 32). A photo
  // as large as the area fits only at (0, 0), so the search has to end there even though the place
  // is taken.
  const struct {
    const char* what;
    ScreenRect beside;
    int width, height;
    // Corners of the photos already standing; one hinders only if both coordinates match exactly.
    std::vector<ScreenPoint> taken;
    std::vector<MonitorArea> monitors;
    ScreenPoint want;
  } cases[] = {
      {"one there", Photo(100, 100, 200, 150), 300, 200, {{132, 132}}, both, {164, 164}},
      {"two in a row", Photo(100, 100, 200, 150), 300, 200, {{132, 132}, {164, 164}}, both, {196, 196}},
      {"the beside photo's own corner is no hindrance", Photo(100, 100, 200, 150), 300, 200, {{100, 100}}, both,
       {132, 132}},
      {"one near but not exactly there", Photo(100, 100, 200, 150), 300, 200, {{133, 132}}, both, {132, 132}},
      {"a step would leave the work area: back to its corner", Photo(950, 750, 200, 150), 300, 200,
       {{980, 782}}, both, {32, 32}},
      {"moved onto the area, and one stands there", Photo(1000, 100, 200, 150), 300, 200, {{980, 132}}, both,
       {32, 32}},
      {"on the right monitor, wrapping to its corner", Photo(2800, 850, 100, 100), 300, 200, {{2832, 880}}, both,
       {1312, 72}},
      {"every place taken: the last one tried", Photo(100, 100, 200, 150), 1280, 984, {{0, 0}}, both, {0, 0}},
      {"no monitors", Photo(-500, -500, 100, 100), 100, 100, {{-468, -468}}, {}, {-436, -436}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenPoint at = AddedPhotoPlace(c.beside, c.width, c.height, c.monitors, c.taken);
    EXPECT_EQ(at.x, c.want.x);
    EXPECT_EQ(at.y, c.want.y);
  }
}

// A new photo comes up whole on the monitor it lands on: the left one's
// work area is 1280 x 984, the right one's 1920 x 1040; a 1024 x 768
// display without a taskbar is the small one.
TEST(FitNewPhoto, TheLargestStepThatFitsTheMonitorItLandsOn) {
  const std::vector<MonitorArea> both{kLeft, kRight};
  const MonitorArea small{{0, 0, 1024, 768}, {0, 0, 1024, 768}};
  // Lies wholly at negative coordinates; its work area is 1600 x 1160 and ends at y = -40.
  const MonitorArea above_left{{-1600, -1200, 0, 0}, {-1600, -1200, 0, -40}};
  // The percentage applies to the photo's full size. For 4000 x 3000 on the small display, 33 %
  // would be 1320 wide, so 25 % is taken: 1000 x 750, moved to (1024 - 1000, 768 - 750) = (24,
  // 18). A photo that already fits keeps its place even when it hangs off the edge. If 10 % is
  // still too wide, as for 30000 x 500, that step is used and x goes to the left edge.
  const struct {
    const char* what;
    int width, height, percent;
    ScreenPoint at;
    // Picks the monitor, while the point above is only the wished corner. The two can disagree: a
    // corner at (1200, 900) with this on the left monitor is fitted to the left one.
    ScreenRect lands_near;
    std::vector<MonitorArea> monitors;
    NewPhotoView want;
  } cases[] = {
      {"fits: as it is", 640, 480, 100, {100, 100}, Photo(100, 100, 200, 150), both, {100, {100, 100}}},
      {"fits, though off the edge: as it is", 1200, 900, 100, {700, 500}, Photo(700, 500, 200, 150), both,
       {100, {700, 500}}},
      {"exactly the work area", 1280, 984, 100, {0, 0}, Photo(0, 0, 10, 10), both, {100, {0, 0}}},
      {"one pixel too tall", 1280, 985, 100, {0, 0}, Photo(0, 0, 10, 10), both, {75, {0, 0}}},
      {"phone photo on 1024 x 768", 4000, 3000, 100, {300, 200}, Photo(300, 200, 449, 397), {small},
       {25, {24, 18}}},
      {"phone photo beside one on the right monitor", 4000, 3000, 100, {1500, 100},
       Photo(1500, 100, 100, 100), both, {33, {1500, 90}}},
      {"the monitor it replaces a photo on, not the one its corner is on", 4000, 3000, 100, {1200, 900},
       Photo(1000, 800, 200, 150), both, {25, {280, 234}}},
      {"negative coordinates", 4000, 3000, 100, {-300, -300}, Photo(-500, -500, 100, 100),
       {kLeft, above_left}, {33, {-1320, -1030}}},
      {"at 200 % already too large: a step below", 900, 700, 200, {0, 0}, Photo(0, 0, 10, 10), both,
       {125, {0, 0}}},
      {"at 50 % it fits", 2400, 1800, 50, {10, 10}, Photo(10, 10, 10, 10), both, {50, {10, 10}}},
      {"too large even at the smallest step", 30000, 500, 100, {50, 50}, Photo(0, 0, 10, 10), both,
       {10, {0, 50}}},
      {"past the zoom limits first", 3000, 2000, 800, {0, 0}, Photo(0, 0, 10, 10), both, {33, {0, 0}}},
      {"no monitors", 4000, 3000, 100, {-500, 70}, Photo(0, 0, 10, 10), {}, {100, {-500, 70}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const NewPhotoView got = FitNewPhoto(c.width, c.height, c.percent, c.at, c.lands_near, c.monitors);
    EXPECT_EQ(got.percent, c.want.percent);
    EXPECT_EQ(got.place.x, c.want.place.x);
    EXPECT_EQ(got.place.y, c.want.place.y);
  }
}

TEST(PhotoMenuPlace, CentreWhenDrawnThereOnAMonitorElseThePointer) {
  const std::vector<MonitorArea> both{kLeft, kRight};
  // Differs from every centre expected below, so a result equal to it can only be the fallback.
  const ScreenPoint pointer{12, 31};
  // The centre is the corner plus half the size, rounded down: 100 + 201 / 2 = 200. It must lie
  // inside a monitor, whose right edge is not part of it, so 3100 + 100 = 3200 already falls back
  // to the pointer.
  const struct {
    const char* what;
    ScreenRect window;
    bool drawn;
    ScreenPoint want;
  } cases[] = {
      {"drawn, on the left monitor", Photo(100, 100, 201, 150), true, {200, 175}},
      {"drawn, on the right monitor", Photo(2000, 500, 100, 100), true, {2050, 550}},
      {"centre behind a taskbar still counts", Photo(100, 960, 100, 40), true, {150, 980}},
      {"see-through or click-through there", Photo(100, 100, 200, 150), false, pointer},
      {"0 x 0", Photo(100, 100, 0, 0), true, pointer},
      {"0 wide", Photo(100, 100, 0, 50), true, pointer},
      {"centre off every monitor", Photo(-400, 100, 300, 100), true, pointer},
      {"centre just past the right edge", Photo(3100, 0, 200, 100), true, pointer},
      {"centre below the shorter right one", Photo(2000, 1060, 100, 60), true, pointer},
      {"half on screen, centre on it", Photo(-100, 100, 300, 100), true, {50, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PhotoMenuPlace(c.window, c.drawn, both, pointer), c.want);
  }
  // With no monitors no centre can be on one, so the pointer is used even for a drawn window.
  EXPECT_EQ(PhotoMenuPlace(Photo(100, 100, 50, 50), true, {}, pointer), pointer);
}

}  // namespace
}  // namespace fenwisp
