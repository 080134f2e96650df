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
const MonitorArea kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 984}};
const MonitorArea kRight{{1280, 0, 3200, 1080}, {1280, 40, 3200, 1080}};
const MonitorArea kAboveLeft{{-1600, -1200, 0, 0}, {-1600, -1200, 0, -40}};

ScreenRect At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

std::string Trace(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(ViewBounds, TheVirtualScreenAndAQuarterOfItsShorterSideAround) {
  const struct {
    const char* layout;
    std::vector<MonitorArea> monitors;
    ScreenRect screen, bounds;
  } cases[] = {
      {"one 1024 x 768", {kSmall}, {0, 0, 1024, 768}, {-192, -192, 1216, 960}},
      {"side by side, unequal heights", {kLeft, kRight}, {0, 0, 3200, 1080}, {-270, -270, 3470, 1350}},
      {"one above and left, negative", {kAboveLeft, kLeft}, {-1600, -1200, 1280, 1024},
       {-2156, -1756, 1836, 1580}},
      {"none", {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(Trace(VirtualScreen(c.monitors)), Trace(c.screen));
    EXPECT_EQ(Trace(ViewBounds(c.monitors)), Trace(c.bounds));
    const ScreenRect b = ViewBounds(c.monitors), s = c.screen;
    // What is held for showing stays within a small multiple of the screen.
    EXPECT_LE(std::int64_t{b.right - b.left} * (b.bottom - b.top),
              std::int64_t{s.right - s.left} * (s.bottom - s.top) * 9 / 4);
  }
}

TEST(VisiblePart, TheWholePhotoWithinTheBoundsElseThePartInsideThem) {
  const std::vector<MonitorArea> one{kSmall};
  const std::vector<MonitorArea> both{kLeft, kRight};
  const std::vector<MonitorArea> negative{kAboveLeft, kLeft};
  const struct {
    const char* what;
    ScreenRect photo;
    std::vector<MonitorArea> monitors;
    std::optional<ScreenRect> want;
  } cases[] = {
      {"on screen", At(100, 100, 640, 480), one, std::nullopt},
      {"just within the margin", At(-192, -192, 1408, 1152), one, std::nullopt},
      {"a pixel past it", At(-193, -192, 1408, 1152), one, ScreenRect{-192, -192, 1215, 960}},
      {"4000 x 3000 at 400 %, larger all round", At(-5000, -4000, 16000, 12000), one,
       ScreenRect{-192, -192, 1216, 960}},
      {"hanging off the bottom right", At(500, 400, 4000, 3000), one, ScreenRect{500, 400, 1216, 960}},
      {"across the edge of two monitors", At(1000, 200, 3000, 2000), both, ScreenRect{1000, 200, 3470, 1350}},
      {"across the edge into negative coordinates", At(-3000, -2500, 4000, 3000), negative,
       ScreenRect{-2156, -1756, 1000, 500}},
      {"wholly right of the bounds: its left column", At(5000, 100, 2000, 300), one,
       ScreenRect{5000, 100, 5001, 400}},
      {"wholly above and left: its corner pixel", At(-9000, -9000, 3000, 3000), one,
       ScreenRect{-6001, -6001, -6000, -6000}},
      {"no monitors: the whole photo", At(-5000, -4000, 16000, 12000), {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ScreenRect> got = VisiblePart(c.photo, c.monitors);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(Trace(*got), Trace(*c.want));
    }
  }
}

}  // namespace
}  // namespace fenwisp
