#include "photo_window/snap_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace fenwisp {
namespace {

// A 1280 x 1024 monitor whose work area ends at a 40-pixel taskbar.
const ScreenRect kWork{0, 0, 1280, 984};

ScreenRect At(int left, int top, int width = 100, int height = 80) {
  return {left, top, left + width, top + height};
}

TEST(SnapDistance, TenPixelsAt96ScaledByTheDpi) {
  const struct {
    int dpi;
    int want;
  } cases[] = {{96, 10}, {120, 13}, {144, 15}, {192, 20}, {72, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(SnapDistance(c.dpi), c.want);
  }
}

TEST(SnappedPlace, WorkAreaEdges) {
  const struct {
    const char* what;
    ScreenRect window;
    ScreenPoint want;
  } cases[] = {
      {"left edge 10 px in", At(10, 300), {0, 300}},
      {"left edge 10 px out", At(-10, 300), {0, 300}},
      {"left edge 11 px in: free", At(11, 300), {11, 300}},
      {"right edge 10 px short", At(1170, 300), {1180, 300}},
      {"right edge 7 px past", At(1187, 300), {1180, 300}},
      {"top edge 4 px in", At(500, 4), {500, 0}},
      {"bottom edge on the taskbar's top", At(500, 898), {500, 904}},
      {"bottom edge 11 px short: free", At(500, 893), {500, 893}},
      {"both axes at once: a corner", At(-3, 899), {0, 904}},
      {"met from inside only: the left edge by the right one is free", At(1275, 300), {1275, 300}},
      {"one pixel from the middle moves one pixel", At(501, 401), {501, 401}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SnappedPlace({c.window, kWork, {}, 96, false}), c.want);
  }
}

TEST(SnappedPlace, OtherPhotosEdgesItOverlapsAlongTheOtherAxis) {
  const ScreenRect other = At(400, 300, 200, 200);  // 400..600 x 300..500
  const struct {
    const char* what;
    ScreenRect window;
    ScreenPoint want;
  } cases[] = {
      {"left edge 5 px right of its right edge", At(605, 350), {600, 350}},
      {"left edge 5 px into it", At(595, 350), {600, 350}},
      {"right edge 5 px left of its left edge", At(295, 350), {300, 350}},
      {"left edges aligned", At(408, 350), {400, 350}},
      {"top edge 6 px below its bottom", At(450, 506), {450, 500}},
      {"bottom edge 9 px above its top", At(450, 211), {450, 220}},
      {"11 px from its right edge: free", At(611, 350), {611, 350}},
      {"beside it but not overlapping in height: free", At(605, 100), {605, 100}},
      {"just touching its bottom row is no overlap", At(605, 500), {605, 500}},
      {"one row of overlap is enough", At(605, 499), {600, 499}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SnappedPlace({c.window, kWork, {other}, 96, false}), c.want);
  }
}

TEST(SnappedPlace, TheNearerEdgeWinsOneMovePerAxis) {
  const struct {
    const char* what;
    ScreenRect window;
    std::vector<ScreenRect> others;
    ScreenPoint want;
  } cases[] = {
      // Left edge 8 from one photo's right, right edge 3 from another's left.
      {"right edge nearer", At(208, 300), {At(100, 250, 100, 200), At(311, 250, 100, 200)}, {211, 300}},
      {"left edge nearer", At(202, 300), {At(100, 250, 100, 200), At(311, 250, 100, 200)}, {200, 300}},
      {"a photo nearer than the work area", At(6, 300), {At(-100, 250, 104, 200)}, {4, 300}},
      {"the work area nearer than a photo", At(3, 300), {At(-100, 250, 108, 200)}, {0, 300}},
      {"equals: the first found, the work area", At(5, 300), {At(-100, 250, 110, 200)}, {0, 300}},
      {"a narrow gap: both edges near, the nearer one", At(304, 300, 100, 80), {At(200, 300, 100, 80), At(410, 300, 100, 80)}, {300, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SnappedPlace({c.window, kWork, c.others, 96, false}), c.want);
  }
}

TEST(SnappedPlace, DistanceFollowsTheDpi) {
  const struct {
    int dpi;
    int gap;
    bool snaps;
  } cases[] = {{96, 10, true},  {96, 11, false},  {120, 13, true}, {120, 14, false},
               {144, 15, true}, {144, 16, false}, {192, 20, true}, {192, 21, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + std::to_string(c.gap) + " px");
    const ScreenPoint from{500 + c.gap, 400};
    const ScreenPoint got = SnappedPlace({At(from.x, from.y), kWork, {At(300, 380, 200, 100)}, c.dpi, false});
    EXPECT_EQ(got, (c.snaps ? ScreenPoint{500, 400} : from));
  }
}

TEST(SnappedPlace, AltTurnsItOff) {
  EXPECT_EQ(SnappedPlace({At(3, 4), kWork, {}, 96, false}), (ScreenPoint{0, 0}));
  EXPECT_EQ(SnappedPlace({At(3, 4), kWork, {}, 96, true}), (ScreenPoint{3, 4}));
  EXPECT_EQ(SnappedPlace({At(205, 300), kWork, {At(100, 300)}, 96, false}), (ScreenPoint{200, 300}));
  EXPECT_EQ(SnappedPlace({At(205, 300), kWork, {At(100, 300)}, 96, true}), (ScreenPoint{205, 300}));
}

}  // namespace
}  // namespace fenwisp
