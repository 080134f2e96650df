/*
 * Checks two calculations on monitor rectangles: the rectangle that bounds all monitors, and the
 * part of a photo left once one too large for that rectangle is cut to it. Both tests run tables
 * over the same few monitors, some at negative coordinates. Rectangles are compared as text made
 * by one helper, so a failure prints all four edges.
 */
#include "photo_window/viewport_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace fenwisp {
namespace {

// A 1024 x 768 display; a 1280 x 1024 one with a 1920 x 1080 one to its
// right; and one of 1600 x 1200 left of and above the primary, in negative
// coordinates.
const MonitorArea kSmall{{0, 0, 1024, 768}, {0, 0, 1024, 768}};
// The second rectangle is 40 pixels shorter than the first, here at the bottom. The expected
// screens below follow the first one: kAboveLeft with kLeft reaches down to 1024, not 984.
const MonitorArea kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 984}};
const MonitorArea kRight{{1280, 0, 3200, 1080}, {1280, 40, 3200, 1080}};
const MonitorArea kAboveLeft{{-1600, -1200, 0, 0}, {-1600, -1200, 0, -40}};

// Right and bottom lie one past the last pixel: At(500, 400, 4000, 3000) runs from 500,400 to
// 4500,3400.
ScreenRect At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

std::string Trace(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The result may take in places that no monitor covers: side by side, the strip below kLeft from
// 1024 to 1080 belongs to it.
TEST(VirtualScreen, TheSmallestRectangleHoldingEveryMonitor) {
  const struct {
    const char* layout;
    std::vector<MonitorArea> monitors;
    ScreenRect screen;
  } cases[] = {
      {"one 1024 x 768", {kSmall}, {0, 0, 1024, 768}},
      {"side by side, unequal heights", {kLeft, kRight}, {0, 0, 3200, 1080}},
      {"one above and left, negative", {kAboveLeft, kLeft}, {-1600, -1200, 1280, 1024}},
      {"none", {}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(Trace(VirtualScreen(c.monitors)), Trace(c.screen));
  }
}

TEST(VisiblePart, TheWholePhotoWhileItFitsTheScreenElseThePartOnIt) {
  const std::vector<MonitorArea> one{kSmall};
  const std::vector<MonitorArea> both{kLeft, kRight};
  const std::vector<MonitorArea> negative{kAboveLeft, kLeft};
  const struct {
    const char* what;
    ScreenRect photo;
    std::vector<MonitorArea> monitors;
    // No value means the photo is to be used whole. Size decides that, not place: a photo no
    // larger than the screen gives none even when far off it. A larger one is cut edge by edge, so
    // -3000,-2500 to 1000,500 becomes -1600,-1200 to 1000,500. With no overlap one pixel remains
    // along that direction, the nearest to the screen: a photo ending at -6000 keeps -6001 to
    // -6000, never an empty rectangle.
    std::optional<ScreenRect> want;
  } cases[] = {
      {"on screen", At(100, 100, 640, 480), one, std::nullopt},
      {"as large as the screen, half off it", At(-500, 300, 1024, 768), one, std::nullopt},
      {"smaller, far off it", At(9000, -9000, 300, 200), one, std::nullopt},
      {"a pixel wider than the screen", At(0, 0, 1025, 768), one, ScreenRect{0, 0, 1024, 768}},
      {"4000 x 3000 at 400 %, larger all round", At(-5000, -4000, 16000, 12000), one,
       ScreenRect{0, 0, 1024, 768}},
      {"hanging off the bottom right", At(500, 400, 4000, 3000), one, ScreenRect{500, 400, 1024, 768}},
      {"across the edge of two monitors", At(1000, 200, 3000, 2000), both, ScreenRect{1000, 200, 3200, 1080}},
      {"across the edge into negative coordinates", At(-3000, -2500, 4000, 3000), negative,
       ScreenRect{-1600, -1200, 1000, 500}},
      {"wholly right of the screen: its left column", At(5000, 100, 2000, 300), one,
       ScreenRect{5000, 100, 5001, 400}},
      {"wholly above and left: its corner pixel", At(-9000, -9000, 3000, 3000), one,
       ScreenRect{-6001, -6001, -6000, -6000}},
      {"no monitors: the whole photo", At(-5000, -4000, 16000, 12000), {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ScreenRect> got = VisiblePart(c.photo, c.monitors);
    // Must come before the comparison, which reads both values: past this line either both are
    // there or neither is.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(Trace(*got), Trace(*c.want));
    }
  }
}

}  // namespace
}  // namespace fenwisp
